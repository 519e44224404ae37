// The export files: their names, the Windows-1252 text, the documents folder, and
// what follows the write on each platform (opening, sharing, the outside program).
#include "expenses_exports/exportFile.h"
#include "platform/documentsFolder.h"
#include "platform/platform.h"
#include "platform/shareSheet.h"
#include "platform/urlLauncher.h"
#include "utils/launchers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the whole file for a byte-for-byte comparison. An absent or unreadable path yields the
// marker "<missing>" rather than an empty array, so the comparison fails visibly instead of
// matching an empty expectation.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Holds what an export reports through its completion callback: done records that the callback ran
// at all, and value keeps the outcome it was given.
struct Outcome
{
    bool done = false;
    ExportFileOutcome value;
    // The lambda captures this, so the Outcome must outlive every call of the callback. Each test
    // keeps it on its stack until its checks end, and the Windows cases first wait on done with
    // QTRY_VERIFY, since the outcome arrives later there.
    ExportFileOutput::Done callback()
    {
        return [this](const ExportFileOutcome &outcome) {
            done = true;
            value = outcome;
        };
    }
};

} // namespace

// Every test installs the recording launcher and share sheet as the global instances, so it can
// compare what would have been opened or shared. Each test picks its platform with
// Platform::setCurrent, and cleanup undoes that and the instances again.
class TestExportFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void windows1252Bytes();
    void characterOutsideTheCodePageBecomesQuestionMark();

    void linuxWritesWindows1252AndOpens();
    void sameExtractionTwiceReplacesTheFile();
    void macOsWritesUtf8AndOpens();
    void mobileSharesTheWindows1252File();
    void replacedCharactersAreReported();
    void windowsRunsTheEncoderWithThePathAsItsOneArgument();
    void windowsReportsAMissingEncoder();
    void windowsReadsHowTheEncoderEnded_data();
    void windowsReadsHowTheEncoderEnded();
    void fileThatNothingOpensIsNamed_data();
    void fileThatNothingOpensIsNamed();
    void failedWriteIsReportedAndOpensNothing();

private:
    // Every export in these tests lands here, in the folder that localPath() resolves to, which
    // initTestCase points at a name containing a blank.
    QString documents() const { return localPath(); }
    // Writes an executable shell script into m_tools and returns its path, or an empty string when
    // the file cannot be created.
    QString writeScript(const QString &name, const QString &body);

    // Holds the encoder scripts and their argument record; the directory and its files go when the
    // test object is destroyed.
    QTemporaryDir m_tools;
    RecordingUrlLauncher m_launcher;
    RecordingShareSheet m_sheet;
};

// The folder lookup is expected to read user-dirs.dirs under XDG_CONFIG_HOME, so that file is
// written before any test exports; the last check proves that the lookup honoured it.
void TestExportFile::initTestCase()
{
    // A documents folder whose path holds a blank, as "Mes documents" does.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Without the variable the file would land where the lookup never reads, so the run stops here
    // instead of writing into a real documents folder.
    QVERIFY(!config.isEmpty());
    QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
    dirs.close();
    QVERIFY2(documents().endsWith(QStringLiteral("/Mes documents")), qPrintable(documents()));
}

void TestExportFile::init()
{
    // The instances are set and their records cleared before each test, so every count or list
    // compared in a test covers only that test's calls.
    UrlLauncher::setInstance(&m_launcher);
    ShareSheet::setInstance(&m_sheet);
    m_launcher.launched.clear();
    m_sheet.requests.clear();
}

void TestExportFile::cleanup()
{
    // Undoes the setCurrent of the test; clearing both instances leaves no global pointer to this
    // object's members.
    Platform::reset();
    UrlLauncher::setInstance(nullptr);
    ShareSheet::setInstance(nullptr);
}

QString TestExportFile::writeScript(const QString &name, const QString &body)
{
    const QString path = m_tools.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The shebang makes the file runnable as a program on its own; the body follows it unchanged,
    // and a final newline ends the last command.
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    // Owner read, write and execute; without the execute bit the encoder could not be started.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Each row gives a raw name and what cleanExportFileName must return: apostrophes, slashes,
// backslashes, reserved and control characters are dropped while accented letters stay. A bare
// device name gets a leading underscore whatever its case, but a longer word that starts with one
// ("CONSOLE") is left alone, and trailing dots and blanks are cut, so "rapport. . ." becomes
// "rapport".
void TestExportFile::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("apostrophe") << "Clients-d'une-ville.csv" << "Clients-dune-ville.csv";
    QTest::newRow("accents stay") << "Calcul-Kilométrage.csv" << "Calcul-Kilométrage.csv";
    // Only the separators go and the dots stay: "../../etc/passwd.csv" keeps its four dots and
    // becomes the single name "....etcpasswd.csv", with no separator left in it.
    QTest::newRow("path separators") << "../../etc/passwd.csv" << "....etcpasswd.csv";
    QTest::newRow("backslash and drive") << "C:\\Windows\\x.csv" << "CWindowsx.csv";
    QTest::newRow("reserved characters") << "a<b>c:d\"e|f?g*h.csv" << "abcdefgh.csv";
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x7F.csv") << "abc.csv";
    QTest::newRow("device name") << "CON.csv" << "_CON.csv";
    QTest::newRow("device name in lower case") << "lpt1.csv" << "_lpt1.csv";
    QTest::newRow("not a device") << "CONSOLE.csv" << "CONSOLE.csv";
    QTest::newRow("trailing dots") << "rapport. . ." << "rapport";
}

void TestExportFile::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanExportFileName(name), cleaned);
}

void TestExportFile::windows1252Bytes()
{
    // Six characters, some of them outside Latin-1, must each come out as one byte with the
    // semicolons and the line feed unchanged; replaced stays false because every one has a form in
    // the code page.
    const Windows1252Text text = encodeWindows1252(QStringLiteral("é;œ;’;€;à;ç\n"));
    QVERIFY(text.ok);
    QVERIFY(!text.replaced);
    QCOMPARE(text.bytes, QByteArray("\xE9;\x9C;\x92;\x80;\xE0;\xE7\n"));
}

void TestExportFile::characterOutsideTheCodePageBecomesQuestionMark()
{
    // Characters with no single-byte form become one '?' each. That includes the dog, which is a
    // surrogate pair in a QString yet gives one '?', not two; ok stays true while replaced turns
    // true.
    const Windows1252Text text = encodeWindows1252(QStringLiteral("Łódź é 🐕 ok"));
    QVERIFY(text.ok);
    QVERIFY(text.replaced);
    // The "" splits the literal so that the 'd' after the escape is not read as another hex digit
    // of it.
    QCOMPARE(text.bytes, QByteArray("?\xF3""d? \xE9 ? ok"));
}

// On Linux the callback has already run when writeDataAndOpenFile returns, since done is checked
// without waiting. The file bears the given name in the documents folder, holds Windows-1252 bytes
// and is handed to the launcher once as a file URL.
void TestExportFile::linuxWritesWindows1252AndOpens()
{
    Platform::setCurrent(PlatformKind::Linux);
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("Calcul-dépenses.csv"), QStringLiteral("é;œ;’;€\n"), outcome.callback());
    QVERIFY(outcome.done);
    QVERIFY(outcome.value.written);
    QVERIFY(outcome.value.problem.isEmpty());
    const QString path = QDir(documents()).filePath(QStringLiteral("Calcul-dépenses.csv"));
    QCOMPARE(outcome.value.path, path);
    QCOMPARE(readAll(path), QByteArray("\xE9;\x9C;\x92;\x80\n"));
    QCOMPARE(m_launcher.launched, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// The longer text is written first, so a file that was only overwritten in place would keep its
// tail. The listing includes hidden files to show that no temporary or numbered copy is left
// beside the one name.
void TestExportFile::sameExtractionTwiceReplacesTheFile()
{
    Platform::setCurrent(PlatformKind::Linux);
    ExportFileOutput output;
    Outcome first, second;
    output.writeDataAndOpenFile(QStringLiteral("Liste-clients.csv"), QStringLiteral("premier, plus long\n"), first.callback());
    output.writeDataAndOpenFile(QStringLiteral("Liste-clients.csv"), QStringLiteral("second\n"), second.callback());
    QCOMPARE(readAll(second.value.path), QByteArray("second\n"));
    QCOMPARE(QDir(documents()).entryList({QStringLiteral("Liste-clients*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Liste-clients.csv")});
}

// macOS keeps UTF-8, so the expected bytes are the text's own UTF-8 encoding; the file is still
// opened once.
void TestExportFile::macOsWritesUtf8AndOpens()
{
    Platform::setCurrent(PlatformKind::MacOS);
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("Revenu-Service.csv"), QStringLiteral("é€\n"), outcome.callback());
    QCOMPARE(readAll(outcome.value.path), QStringLiteral("é€\n").toUtf8());
    QCOMPARE(m_launcher.launched.size(), 1);
}

// On Android, sharing writes the same Windows-1252 bytes under the cleaned name (the apostrophe
// goes) and passes that path, the subject and the body to the share sheet, launching nothing.
// Opening the same name afterwards rewrites equal bytes and hands the path to the launcher.
void TestExportFile::mobileSharesTheWindows1252File()
{
    Platform::setCurrent(PlatformKind::Android);
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndShareFile(QStringLiteral("Ventes par service'.csv"), QStringLiteral("é\n"),
                                 QStringLiteral("Export CSV (Excel) Ventes"), QStringLiteral("corps"),
                                 outcome.callback());
    const QString path = QDir(documents()).filePath(QStringLiteral("Ventes par service.csv"));
    QCOMPARE(outcome.value.path, path);
    QCOMPARE(readAll(path), QByteArray("\xE9\n"));
    QCOMPARE(m_sheet.requests.size(), 1);
    QCOMPARE(m_sheet.requests[0].path, path);
    QCOMPARE(m_sheet.requests[0].subject, QStringLiteral("Export CSV (Excel) Ventes"));
    QCOMPARE(m_sheet.requests[0].text, QStringLiteral("corps"));
    QVERIFY(m_launcher.launched.isEmpty());

    Outcome opened;
    output.writeDataAndOpenFile(QStringLiteral("Ventes par service'.csv"), QStringLiteral("é\n"), opened.callback());
    QCOMPARE(readAll(path), QByteArray("\xE9\n"));
    QCOMPARE(m_launcher.launched, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// A replaced character does not stop the write: written stays true, problem carries the
// replacement message, and the file holds '?' in the character's place.
void TestExportFile::replacedCharactersAreReported()
{
    Platform::setCurrent(PlatformKind::Linux);
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("x.csv"), QStringLiteral("Łukasz\n"), outcome.callback());
    QVERIFY(outcome.value.written);
    QCOMPARE(outcome.value.problem, QString::fromUtf8(kExportCharactersReplaced));
    QCOMPARE(readAll(outcome.value.path), QByteArray("?ukasz\n"));
}

// On Windows the file is written as UTF-8 and then handed to the encoder program. The script
// records its argument count and then each argument on its own line, so "1\n" plus the path proves
// a single argument holding the whole accented path; the callback comes only after the program
// ends.
void TestExportFile::windowsRunsTheEncoderWithThePathAsItsOneArgument()
{
    Platform::setCurrent(PlatformKind::Windows);
    const QString record = m_tools.filePath(QStringLiteral("arguments.txt"));
    const QString encoder = writeScript(QStringLiteral("encoder.sh"),
                                        QStringLiteral("printf '%s\\n' \"$#\" \"$@\" > '%1'").arg(record));
    ExportFileOutput output;
    output.setEncoderProgram(encoder);
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("Calcul-Kilométrage.csv"), QStringLiteral("é\n"), outcome.callback());
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.value.problem.isEmpty());
    const QString path = QDir(documents()).filePath(QStringLiteral("Calcul-Kilométrage.csv"));
    QCOMPARE(readAll(path), QStringLiteral("é\n").toUtf8()); // UTF-8 until the program converts it
    QCOMPARE(QString::fromUtf8(readAll(record)), QStringLiteral("1\n") + path + QLatin1Char('\n'));
    QVERIFY(m_launcher.launched.isEmpty()); // the file is not opened
}

void TestExportFile::windowsReportsAMissingEncoder()
{
    // Without setEncoderProgram the program is windows1252_encoder.exe in the application's
    // folder. A missing program still counts as written, because the UTF-8 file came first, and
    // problem names the missing encoder.
    Platform::setCurrent(PlatformKind::Windows);
    ExportFileOutput output;
    QCOMPARE(output.encoderProgram(),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("windows1252_encoder.exe")));
    output.setEncoderProgram(m_tools.filePath(QStringLiteral("absent.exe")));
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("a.csv"), QStringLiteral("é\n"), outcome.callback());
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.value.written);
    QCOMPARE(outcome.value.problem, QString::fromUtf8(kEncoderMissing));
}

// The encoder's way of ending chooses the message: exit 0 means no problem, exit 3 means converted
// with replaced characters, and exit 1, exit 2 or a kill signal all give the failure message.
// Every row still expects written to be true.
void TestExportFile::windowsReadsHowTheEncoderEnded_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("problem");
    QTest::newRow("converted") << "exit 0" << "";
    QTest::newRow("converted, characters replaced") << "echo 'replaced 2'; exit 3"
                                                    << QString::fromUtf8(kExportCharactersReplaced);
    QTest::newRow("left as it is") << "echo 'not UTF-8' >&2; exit 1" << QString::fromUtf8(kEncoderFailed);
    QTest::newRow("not called with one path") << "exit 2" << QString::fromUtf8(kEncoderFailed);
    // The script kills its own shell, so the process ends on a signal with no exit code to read.
    QTest::newRow("killed") << "kill -9 $$" << QString::fromUtf8(kEncoderFailed);
}

void TestExportFile::windowsReadsHowTheEncoderEnded()
{
    QFETCH(QString, script);
    QFETCH(QString, problem);
    Platform::setCurrent(PlatformKind::Windows);
    ExportFileOutput output;
    output.setEncoderProgram(writeScript(QStringLiteral("encoder.sh"), script));
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("a.csv"), QStringLiteral("é\n"), outcome.callback());
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.value.written);
    QCOMPARE(outcome.value.problem, problem);
}

void TestExportFile::fileThatNothingOpensIsNamed_data()
{
    // On Linux and macOS, a launcher that finds no program turns into a problem that names the
    // file and the folder with native separators; on Linux a replacement message comes first,
    // followed by a newline.
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before"); // what the toast says before the file's place
    QTest::newRow("Linux") << int(PlatformKind::Linux) << "é\n" << "";
    QTest::newRow("Linux, characters replaced") << int(PlatformKind::Linux) << "Łukasz\n"
                                                << QString::fromUtf8(kExportCharactersReplaced) + u'\n';
    QTest::newRow("macOS") << int(PlatformKind::MacOS) << "é\n" << "";
}

void TestExportFile::fileThatNothingOpensIsNamed()
{
    QFETCH(int, platform);
    QFETCH(QString, text);
    QFETCH(QString, before);
    Platform::setCurrent(PlatformKind(platform));
    // Set back just after the call, since the launch is tried before the call returns on these
    // platforms; init clears the list of launched URLs but not this answer.
    m_launcher.answerLaunch = false; // no application for CSV files
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("Revenus-2026.csv"), text, outcome.callback());
    m_launcher.answerLaunch = true;
    QVERIFY(outcome.done);
    QVERIFY(outcome.value.written);
    const QString expected = before
        + QString::fromUtf8("Le fichier « Revenus-2026.csv » a été écrit dans le dossier %1, mais aucune "
                            "application n'a pu l'ouvrir.")
              .arg(QDir::toNativeSeparators(documents()));
    QCOMPARE(outcome.value.problem, expected);
}

void TestExportFile::failedWriteIsReportedAndOpensNothing()
{
    // mkpath makes "b.csv" a folder with a child, so no file can be written under that name. The
    // outcome is not written, reports the write failure and launches nothing, and the folder is
    // still there afterwards.
    Platform::setCurrent(PlatformKind::Linux);
    // A folder holds the file's name: the written file cannot take its place.
    QVERIFY(QDir(documents()).mkpath(QStringLiteral("b.csv/x")));
    ExportFileOutput output;
    Outcome outcome;
    output.writeDataAndOpenFile(QStringLiteral("b.csv"), QStringLiteral("x\n"), outcome.callback());
    QVERIFY(outcome.done);
    QVERIFY(!outcome.value.written);
    QCOMPARE(outcome.value.problem, QString::fromUtf8(kFileWriteFailed));
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(QFileInfo(QDir(documents()).filePath(QStringLiteral("b.csv/x"))).isDir());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough because no widget is shown here.
QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_exportFile.moc"
