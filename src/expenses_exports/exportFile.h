#pragma once

// The hand-off of an export file: written into the user's documents folder in the
// encoding the platform calls for, then opened, shared, or (on Windows) handed to the
// outside program that re-encodes it to Windows-1252.
//
//   macOS                    UTF-8, then opened
//   Windows                  UTF-8, then "windows1252_encoder.exe" beside the program
//   Android, iOS, Linux      Windows-1252, then opened or shared

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The step after a write of encoded bytes.
enum class ExportFileAction { Open = 11991, Share = 99999 };

// The texts the screen shows about the file.
inline constexpr auto kExportCharactersReplaced =
    "Des caractères que Windows-1252 ne peut pas représenter ont été remplacés par « ? ».";
inline constexpr auto kEncoderMissing =
    "Le programme windows1252_encoder.exe est introuvable : le fichier reste en UTF-8.";
inline constexpr auto kEncoderFailed = "La conversion en Windows-1252 a échoué : le fichier reste en UTF-8.";
inline constexpr auto kExportShareFailed = "Le fichier n'a pas pu être partagé.";
// A file that could not be written, and one that nothing could open, are said as
// every screen says them (kFileWriteFailed, fileOpenFailedText in utils/launchers.h).

// The file name with its apostrophes and every character that may not stand in a
// file name removed (path separators, control characters, < > : " | ? *), trailing
// dots and blanks dropped, and a device name of Windows (CON, NUL, COM1...) kept from
// naming the device by a leading "_".
QString cleanExportFileName(const QString &fileName);

// The text in Windows-1252; a character the code page cannot hold becomes "?".
struct Windows1252Text
{
    QByteArray bytes;
    bool replaced = false; // some character became "?"
    bool ok = true;        // false when the system has no Windows-1252 encoder
};
Windows1252Text encodeWindows1252(const QString &text);

// How a hand-off ended.
struct ExportFileOutcome
{
    QString path;    // the written file, when it was written
    QString problem; // a text for the user, or empty
    bool written = false;
};

// One hand-off at a time; its outcome comes through `done` (at once, or when the
// outside program has ended on Windows).
class ExportFileOutput : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const ExportFileOutcome &)>;

    explicit ExportFileOutput(QObject *parent = nullptr);

    // Writes and opens (Windows: writes and re-encodes).
    void writeDataAndOpenFile(const QString &fileName, const QString &text, Done done);
    // Writes in Windows-1252 and shares (Android and iOS).
    void writeDataAndShareFile(const QString &fileName, const QString &text, const QString &subject,
                               const QString &body, Done done);

    // The outside program (tests name their own); by default the one beside the
    // executable (windows1252Encoder::programPath()).
    void setEncoderProgram(const QString &path) { m_encoderProgram = path; }
    QString encoderProgram() const;

private:
    void windows1252EncodeFile(const QString &fileName, const QString &text, ExportFileAction action,
                               const QString &subject, const QString &body, Done done);
    void writeDataAndAction(const QString &fileName, const QByteArray &bytes, ExportFileAction action,
                            const QString &subject, const QString &body, bool replaced, Done done);
    void startWindows1252Encoder(const QString &path, Done done);

    QString m_encoderProgram;
};
