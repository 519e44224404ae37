// The one writer of the program's documents: a whole file or none, in the
// documents folder only.
#include "platform/documentsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

} // namespace

class TestDocumentsFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAndReplaces();
    void refusesNamesThatLeaveTheFolder_data();
    void refusesNamesThatLeaveTheFolder();
    void failedWriteKeepsNothingHalfWritten();
};

void TestDocumentsFolder::writesAndReplaces()
{
    const DocumentsWrite first = writeDocumentsFile(QStringLiteral("Reçu.html"), QByteArray("<p>un</p>\xE9"));
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.path, QDir(localPath()).filePath(QStringLiteral("Reçu.html")));
    QCOMPARE(readAll(first.path), QByteArray("<p>un</p>\xE9"));
    const DocumentsWrite second = writeDocumentsFile(QStringLiteral("Reçu.html"), QByteArray());
    QVERIFY(second.ok());
    QCOMPARE(readAll(second.path), QByteArray());
    QCOMPARE(QDir(localPath()).entryList({QStringLiteral("Re*")}, QDir::Files | QDir::Hidden).size(), 1);
}

void TestDocumentsFolder::refusesNamesThatLeaveTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("parent") << "..";
    QTest::newRow("up and out") << "../x.csv";
    QTest::newRow("sub-folder") << "a/x.csv";
    QTest::newRow("backslash") << "a\\x.csv";
    QTest::newRow("absolute") << "/tmp/x.csv";
}

void TestDocumentsFolder::refusesNamesThatLeaveTheFolder()
{
    QFETCH(QString, name);
    const DocumentsWrite write = writeDocumentsFile(name, QByteArray("x"));
    QVERIFY(!write.ok());
    QVERIFY(write.path.isEmpty());
    QVERIFY(!QFile::exists(QDir(localPath()).filePath(QStringLiteral("../x.csv"))));
}

void TestDocumentsFolder::failedWriteKeepsNothingHalfWritten()
{
    // A folder of that name stands where the file would go.
    QVERIFY(QDir(localPath()).mkpath(QStringLiteral("taken.csv/inside")));
    const DocumentsWrite write = writeDocumentsFile(QStringLiteral("taken.csv"), QByteArray("x"));
    QVERIFY(!write.ok());
    QVERIFY(!write.error.isEmpty());
    QVERIFY(QFileInfo(QDir(localPath()).filePath(QStringLiteral("taken.csv/inside"))).isDir());
    QCOMPARE(QDir(localPath()).entryList({QStringLiteral("taken*")}, QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("taken.csv")});
}

QTEST_GUILESS_MAIN(TestDocumentsFolder)
#include "tst_documentsFolder.moc"
