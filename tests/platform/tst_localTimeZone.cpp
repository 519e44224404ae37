#include "platform/localTimeZone.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <ctime>

// Naming the system's zone must not move any local time, and must leave a zone
// that the environment names alone.
class TestLocalTimeZone : public QObject
{
    Q_OBJECT

private:
    // The local offsets of a few instants around the year's clock changes.
    static QList<int> offsets()
    {
        QList<int> result;
        for (const char *when : {"2024-01-15T12:00:00Z", "2024-03-10T07:30:00Z", "2024-07-01T12:00:00Z",
                                 "2024-11-03T05:30:00Z", "2024-11-03T06:30:00Z"})
            result.append(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate).toLocalTime().offsetFromUtc());
        return result;
    }

private slots:
    void keepsANamedZone()
    {
        qputenv("TZ", "America/Toronto");
        tzset();
        pinSystemTimeZone();
        QCOMPARE(qgetenv("TZ"), QByteArray("America/Toronto"));
        QCOMPARE(offsets(), (QList<int>{-5 * 3600, -4 * 3600, -4 * 3600, -4 * 3600, -5 * 3600}));
    }

    void systemZoneKeepsItsTimes()
    {
        qunsetenv("TZ");
        tzset();
        const QList<int> before = offsets();
        pinSystemTimeZone();
        if (!QFile::exists(QStringLiteral("/etc/localtime")))
            QSKIP("this system has no /etc/localtime");
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(offsets(), before);
    }
};

QTEST_GUILESS_MAIN(TestLocalTimeZone)
#include "tst_localTimeZone.moc"
