// A program that returns from main while its workers convert (endDuringWorkProgram)
// ends cleanly every time: its conversions under way end before the program's
// static objects go, and the conversions not begun never begin.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestEndDuringWork : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void returnFromMainDuringConversions();
};

void TestEndDuringWork::returnFromMainDuringConversions()
{
    for (int run = 0; run < 8; ++run) {
        QProcess program;
        program.start(QStringLiteral(END_DURING_WORK_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForFinished(120000));
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, err.constData());
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("^started (\\d+), threads (\\d+), began (\\d+), ended (\\d+)\n$"))
                .match(QString::fromUtf8(out));
        QVERIFY2(said.hasMatch(), out.constData());
        const int started = said.captured(1).toInt();
        const int threads = said.captured(2).toInt();
        const int began = said.captured(3).toInt();
        const int ended = said.captured(4).toInt();
        // Every conversion that began had ended when the program's end came...
        QCOMPARE(ended, began);
        QVERIFY(began >= 1);
        // ...and those waiting for a thread never began.
        QVERIFY2(began <= threads && threads < started, out.constData());
    }
}

QTEST_GUILESS_MAIN(TestEndDuringWork)
#include "tst_endDuringWork.moc"
