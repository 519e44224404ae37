// Answers of the service as large or as odd as it likes, each met as the user
// meets it: the calendar's load, an editor's load, a list, the places search
// and the distance. Each row says what the screen says; none freezes it (the
// longest pauses are recorded by bench_hostileAnswers, no test asserts a time).
#include "hostileAnswers.h"

#include <QTest>

using namespace HostileAnswers;

Q_DECLARE_METATYPE(HostileAnswers::Screen)

class TestHostileAnswers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_meeting.start()); }
    void init() { m_meeting.begin(); }
    void cleanup() { m_meeting.end(); }
    void whatTheScreenSays_data();
    void whatTheScreenSays();

private:
    Meeting m_meeting;
};

void TestHostileAnswers::whatTheScreenSays_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("says");
    for (const Row &row : rows())
        QTest::newRow(qPrintable(row.name)) << row.screen << row.answer << row.says;
}

void TestHostileAnswers::whatTheScreenSays()
{
    QFETCH(Screen, screen);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, says);
    QCOMPARE(m_meeting.meet(screen, answer), says);
}

QTEST_MAIN(TestHostileAnswers)
#include "tst_hostileAnswers.moc"
