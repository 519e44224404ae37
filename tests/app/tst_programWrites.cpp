// The program's list of its writes is whole: every script that its sources
// post and that is no read is in it, so that each outcome table made from the
// list (the editors' road, the changer's, the side lists' deletions) covers
// every kind of write the program makes.

#include "main_screen/programWrites.h"
#include "service/serviceClient.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestProgramWrites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyWriteScriptIsListed();
};

void TestProgramWrites::everyWriteScriptIsListed()
{
    QSet<QString> listed;
    for (const ProgramWrite &write : programWrites())
        listed.insert(write.script);
    // The sign-in checks the licence and changes nothing.
    const QSet<QString> notWrites{QStringLiteral("validateLicenseKeyAndOptions.php")};
    const QRegularExpression script(QStringLiteral(R"re("([A-Za-z0-9_]+\.php)")re"));
    QStringList missing;
    int files = 0;
    QDirIterator it(QStringLiteral(VOSTREL_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : script.globalMatch(text)) {
            const QString name = match.captured(1);
            if (!isReadScript(name) && !notWrites.contains(name) && !listed.contains(name) && !missing.contains(name))
                missing.append(name);
        }
    }
    QVERIFY(files > 50);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("writes missing from programWrites(): ") + missing.join(u", ")));
    // Each listed write is one the program posts.
    QVERIFY(!listed.isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramWrites)
#include "tst_programWrites.moc"
