// "windows1252_encoder.exe", cross-compiled, run under Wine on files as the
// export leaves them: one path as its only argument, a Windows path, blanks and
// accents included.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// exitCode stays −1 when the process timed out or did not end normally, so a comparison with 0, 1,
// 2 or 3 then fails.
struct Run
{
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs the encoder with `arguments` (Windows paths) and waits for it to end.
Run runEncoder(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(VOSTREL_WINE_RUN));
    // The Wine runner, Wine, the prefix and the encoder come first, then the test's arguments;
    // each path is one list entry, so blanks in it do not split it.
    process.setArguments(QStringList{QStringLiteral(VOSTREL_WINE), QStringLiteral(VOSTREL_WINEPREFIX),
                                     QStringLiteral(VOSTREL_WINDOWS1252_ENCODER)}
                         + arguments);
    process.start();
    Run run;
    // Generous: a start of Wine takes seconds on a busy machine.
    if (!process.waitForFinished(240000)) {
        // On timeout the process is killed and waited for so that it does not outlive the test;
        // the returned Run has empty output and exitCode −1.
        process.kill();
        process.waitForFinished();
        return run;
    }
    // Nothing is read while the program runs, so all of its output is still buffered here.
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    // A crash is reported as exitCode −1, not as the exit code Qt reports.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// What the program receives on Windows: the drive, backslashes. Wine shows the
// host's root as Z:.
QString windowsPath(const QString &path)
{
    // A copy is made because replace works in place; for example "/tmp/d/a.csv" becomes
    // "Z:\tmp\d\a.csv".
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be read yields a marker that will not equal the expected bytes, so the
    // comparison fails and shows why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written; Truncate makes a reused name start
    // from empty contents.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestWindows1252Encoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void converts_data();
    void converts();
    void notUtf8LeftAsItIs_data();
    void notUtf8LeftAsItIs();
    void missingFile();
    void notOnePath_data();
    void notOnePath();

private:
    // The temporary directory and all files in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_folder; // with blanks and accents, as a documents folder may be
};

void TestWindows1252Encoder::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(VOSTREL_WINDOWS1252_ENCODER)).isFile());
    QVERIFY(m_dir.isValid());
    // The folder sits inside m_dir, so every file written by the rows is cleaned up with it.
    m_folder = m_dir.filePath(QStringLiteral("Mes documents d’été"));
    QVERIFY(QDir().mkpath(m_folder));
}

void TestWindows1252Encoder::converts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("replaced"); // characters written as "?"

    QTest::newRow("French letters and signs")
        << QStringLiteral("Clients.csv")
        << QByteArray("Nom;Prénom;Note\r\nCôté;Éloïse;l’œuf à 5 €\r\nMüller;Ça;«fin»\r\n")
        << QByteArray("Nom;Pr\xe9nom;Note\r\nC\xf4t\xe9;\xc9lo\xefse;l\x92\x9cuf \xe0 5 \x80\r\n"
                      "M\xfcller;\xc7""a;\xab""fin\xbb\r\n")
        << 0;
    QTest::newRow("characters outside Windows-1252")
        << QStringLiteral("Animaux.csv")
        << QByteArray("Ā;Жучка;\xf0\x9f\x90\xb6;é\n") << QByteArray("?;?????;?;\xe9\n") << 7;
    QTest::newRow("empty file") << QStringLiteral("Vide.csv") << QByteArray() << QByteArray() << 0;
    QTest::newRow("byte-order mark") << QStringLiteral("Marque.csv") << QByteArray("\xef\xbb\xbfnom;é\n")
                                     << QByteArray("nom;\xe9\n") << 0;
    QTest::newRow("path with blanks and accents")
        << QStringLiteral("Dépenses d’avril – Noël 2026.csv") << QByteArray("Reçu;12,50 €\n")
        << QByteArray("Re\xe7u;12,50 \x80\n") << 0;
    QTest::newRow("one character replaced") << QStringLiteral("Un.csv") << QByteArray("Ōtani\n")
                                            << QByteArray("?tani\n") << 1;
}

void TestWindows1252Encoder::converts()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, expected);
    QFETCH(int, replaced);
    // Each row writes its own file and removes it at the end, so the folder listing after a run
    // holds only that row's file.
    const QString path = m_folder + QLatin1Char('/') + fileName;
    QVERIFY(writeFile(path, utf8));

    const Run run = runEncoder({windowsPath(path)});
    // Replacements are told: their own exit code and their count on standard output
    // (one line, which a Windows console program ends with CR LF).
    QCOMPARE(run.exitCode, replaced ? 3 : 0);
    QCOMPARE(run.standardOutput, replaced ? "replaced " + QByteArray::number(replaced) + "\r\n" : QByteArray());
    // Replacements are reported on standard output, not as errors, so standard error stays empty.
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(fileBytes(path), expected);
    // The temporary file beside it is gone.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{fileName});
    QVERIFY(QFile::remove(path));
}

void TestWindows1252Encoder::notUtf8LeftAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252 already") << QByteArray("Pr\xe9nom;C\xf4t\xe9\r\n");
    QTest::newRow("UTF-16") << QByteArray("\xff\xfen\0o\0m\0", 8);
}

void TestWindows1252Encoder::notUtf8LeftAsItIs()
{
    QFETCH(QByteArray, bytes);
    const QString fileName = QStringLiteral("Déjà converti.csv");
    const QString path = m_folder + QLatin1Char('/') + fileName;
    QVERIFY(writeFile(path, bytes));

    const Run run = runEncoder({windowsPath(path)});
    QCOMPARE(run.exitCode, 1);
    // The file is refused, not converted; the message is looked for on standard error.
    QVERIFY2(run.standardError.contains("is not UTF-8 text"), run.standardError.constData());
    // The path in the message, in UTF-8.
    QVERIFY2(run.standardError.contains(fileName.toUtf8()), run.standardError.constData());
    // A refused file is left byte for byte as it was, and no temporary file is left beside it.
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{fileName});
    QVERIFY(QFile::remove(path));
}

void TestWindows1252Encoder::missingFile()
{
    const Run run = runEncoder({windowsPath(m_folder + QStringLiteral("/Absent.csv"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains("cannot be read"), run.standardError.constData());
    // A path that cannot be read must not leave any file behind in the folder.
    QVERIFY(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

void TestWindows1252Encoder::notOnePath_data()
{
    QTest::addColumn<int>("pathCount");
    QTest::newRow("no path") << 0;
    QTest::newRow("two paths") << 2;
}

void TestWindows1252Encoder::notOnePath()
{
    QFETCH(int, pathCount);
    const QByteArray utf8("Prénom\n");
    QStringList paths;
    for (int i = 0; i < pathCount; ++i) {
        const QString path = m_folder + QStringLiteral("/Fichier %1.csv").arg(i);
        // The files exist and are valid UTF-8, so in the two-path case only the argument count can
        // cause the refusal.
        QVERIFY(writeFile(path, utf8));
        paths << windowsPath(path);
    }
    const Run run = runEncoder(paths);
    // Exit code 2 covers both no path and more than one path.
    QCOMPARE(run.exitCode, 2);
    // The usage text says what the exit codes mean.
    QVERIFY2(run.standardError.contains("3 when converted with characters replaced"), run.standardError.constData());
    for (int i = 0; i < pathCount; ++i) {
        const QString path = m_folder + QStringLiteral("/Fichier %1.csv").arg(i);
        // Neither file is converted when the arguments are refused.
        QCOMPARE(fileBytes(path), utf8);
        QVERIFY(QFile::remove(path));
    }
}

QTEST_GUILESS_MAIN(TestWindows1252Encoder)
#include "tst_windows1252Encoder.moc"
