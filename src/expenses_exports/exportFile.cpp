/*
 * Writes an export text to a file in the documents folder, then opens or shares it. File names are
 * cleaned first by cleanExportFileName. Outside macOS and Windows, and for every share, the text
 * is re-encoded to Windows-1252 in-process, replacing characters that have no form in it with "?".
 * macOS writes the UTF-8 text and opens it as is. Windows writes UTF-8 and then runs an external
 * encoder program on the written file. Every path ends with one call to done, holding the path, a
 * problem text and whether a file was written.
 */
#include "expenses_exports/exportFile.h"

#include "platform/documentsFolder.h"
#include "platform/platform.h"
#include "platform/windows1252Encoder.h"
#include "utils/launchers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>

namespace {

bool isForbiddenInName(QChar c)
{
    // Refuses C0 controls, DEL and C1 controls, plus the characters listed below.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
        return true;
    static const QString forbidden = QStringLiteral("'/\\<>:\"|?*");
    return forbidden.contains(c);
}

bool isDeviceName(const QString &name)
{
    // Only the part before the first dot counts, trimmed and upper-cased, so "con.txt" and " Nul
    // .csv" both match.
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
    };
    if (devices.contains(base))
        return true;
    // COM and LPT names count only when followed by one more character, a digit 0 to 9 or one of
    // the three other characters listed.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar digit = base.at(3);
        return (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) || digit == QChar(0xB9)
            || digit == QChar(0xB2) || digit == QChar(0xB3);
    }
    return false;
}

} // namespace

QString cleanExportFileName(const QString &fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (!isForbiddenInName(c))
            name.append(c);
    }
    // Trailing dots and blanks are stripped after the removal, so "rapport?. " becomes "rapport".
    // The device check runs on this stripped form.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // A device name gets a leading underscore, so "con.txt" becomes "_con.txt". An input made only
    // of forbidden characters comes out empty.
    if (isDeviceName(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

Windows1252Text encodeWindows1252(const QString &text)
{
    Windows1252Text result;
    QStringEncoder encoder("windows-1252", QStringEncoder::Flag::Stateless);
    // If the codec is unavailable, ok is false and no bytes are produced; callers then report a
    // failed write.
    if (!encoder.isValid()) {
        result.ok = false;
        return result;
    }
    result.bytes = encoder.encode(text);
    if (!encoder.hasError())
        return result;
    // Some character has no form in the code page: encode one character at a time
    // and write "?" for each that fails.
    result.bytes.clear();
    result.replaced = true;
    // A surrogate pair is encoded as one character, so a character outside the BMP costs a single
    // "?" rather than two.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  && text.at(i + 1).isLowSurrogate())
            ? 2
            : 1;
        // A fresh stateless encoder is used for each character so an earlier error does not mark
        // later characters as failed.
        QStringEncoder one("windows-1252", QStringEncoder::Flag::Stateless);
        const QByteArray bytes = one.encode(QStringView(text).mid(i, length));
        if (one.hasError() || bytes.isEmpty())
            result.bytes.append('?');
        else
            result.bytes.append(bytes);
        i += length;
    }
    return result;
}

ExportFileOutput::ExportFileOutput(QObject *parent) : QObject(parent) {}

QString ExportFileOutput::encoderProgram() const
{
    // An explicitly set program overrides the default path.
    if (!m_encoderProgram.isEmpty())
        return m_encoderProgram;
    return windows1252Encoder::programPath();
}

void ExportFileOutput::writeDataAndOpenFile(const QString &fileName, const QString &text, Done done)
{
    const QString name = cleanExportFileName(fileName);
    if (Platform::isMacOS() || Platform::isWindows()) {
        // These two platforms store the text as UTF-8 first. Only Windows then converts the file,
        // through the external encoder.
        const DocumentsWrite write = writeDocumentsFile(name, text.toUtf8());
        if (!write.ok()) {
            done({QString(), QString::fromUtf8(kFileWriteFailed), false});
            return;
        }
        if (Platform::isMacOS()) {
            done({write.path, openFile(write.path) ? QString() : fileOpenFailedText(write.path), true});
        } else {
            startWindows1252Encoder(write.path, std::move(done));
        }
        return;
    }
    // Other platforms encode in-process and then open the file.
    windows1252EncodeFile(name, text, ExportFileAction::Open, QString(), QString(), std::move(done));
}

void ExportFileOutput::writeDataAndShareFile(const QString &fileName, const QString &text, const QString &subject,
                                             const QString &body, Done done)
{
    windows1252EncodeFile(cleanExportFileName(fileName), text, ExportFileAction::Share, subject, body,
                          std::move(done));
}

void ExportFileOutput::windows1252EncodeFile(const QString &fileName, const QString &text, ExportFileAction action,
                                             const QString &subject, const QString &body, Done done)
{
    const Windows1252Text encoded = encodeWindows1252(text);
    if (!encoded.ok) {
        done({QString(), QString::fromUtf8(kFileWriteFailed), false});
        return;
    }
    writeDataAndAction(fileName, encoded.bytes, action, subject, body, encoded.replaced, std::move(done));
}

void ExportFileOutput::writeDataAndAction(const QString &fileName, const QByteArray &bytes, ExportFileAction action,
                                          const QString &subject, const QString &body, bool replaced, Done done)
{
    const DocumentsWrite write = writeDocumentsFile(fileName, bytes);
    if (!write.ok()) {
        done({QString(), QString::fromUtf8(kFileWriteFailed), false});
        return;
    }
    // A share failure below replaces this notice, whereas an open failure is appended on a new
    // line.
    QString problem = replaced ? QString::fromUtf8(kExportCharactersReplaced) : QString();
    if (action == ExportFileAction::Open) {
        if (!openFile(write.path)) {
            // The run still ended: say where its file is.
            const QString openFailed = fileOpenFailedText(write.path);
            problem = problem.isEmpty() ? openFailed : problem + QLatin1Char('\n') + openFailed;
        }
    } else if (action == ExportFileAction::Share) {
        if (!shareFile(write.path, subject, body))
            problem = QString::fromUtf8(kExportShareFailed);
    }
    done({write.path, problem, true});
}

void ExportFileOutput::startWindows1252Encoder(const QString &path, Done done)
{
    const QString program = encoderProgram();
    // The file is already written, so a missing encoder still reports the path with written true
    // and leaves the file in UTF-8.
    if (!QFileInfo(program).isFile()) {
        done({path, QString::fromUtf8(kEncoderMissing), true});
        return;
    }
    // The program by its full path, the file as its one argument: no shell reads either.
    auto *process = new QProcess(this);
    // errorOccurred and finished can both fire for one process. The shared flag makes done run
    // exactly once.
    auto shared = std::make_shared<Done>(std::move(done));
    auto reported = std::make_shared<bool>(false);
    const auto report = [shared, reported, path](const QString &problem) {
        if (*reported)
            return;
        *reported = true;
        (*shared)({path, problem, true});
    };
    connect(process, &QProcess::errorOccurred, this, [process, report](QProcess::ProcessError error) {
        // Only a failure to start is reported here; other errors also end in finished, which
        // reports them.
        if (error == QProcess::FailedToStart) {
            report(QString::fromUtf8(kEncoderMissing));
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, this, [process, report](int exitCode, QProcess::ExitStatus status) {
        // A crash is a failure whatever its exit code. Of the normal exits, only the two known
        // codes count as converted.
        if (status != QProcess::NormalExit)
            report(QString::fromUtf8(kEncoderFailed));
        else if (exitCode == windows1252Encoder::kConverted)
            report(QString());
        else if (exitCode == windows1252Encoder::kConvertedWithReplacements)
            report(QString::fromUtf8(kExportCharactersReplaced)); // as the encoding here says it
        else
            report(QString::fromUtf8(kEncoderFailed));
        process->deleteLater();
    });
    process->setProgram(program);
    process->setArguments({QDir::toNativeSeparators(path)});
    // Both output streams are discarded so the child never blocks on a full pipe.
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QIODevice::ReadOnly);
}
