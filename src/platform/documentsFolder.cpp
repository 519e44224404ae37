/*
 * Finds the user's documents folder and turns a bare file name into a path inside it. Files are
 * written there through QSaveFile, so a failed write leaves any earlier file as it was.
 */
#include "platform/documentsFolder.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

QString localPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        return {};
    // mkpath's result is not checked; a folder that cannot be created shows up later, when the
    // file fails to open.
    QDir().mkpath(path);
    return path;
}

QString documentsFilePath(const QString &fileName)
{
    // Rejects any name that could point outside the folder: separators of either kind, "." and
    // "..", and an embedded NUL.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QChar(0)))
        return {};
    const QString folder = localPath();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(fileName);
}

DocumentsWrite writeDocumentsFile(const QString &fileName, const QByteArray &bytes)
{
    const QString path = documentsFilePath(fileName);
    if (path.isEmpty()) {
        // localPath is asked again only to tell which of the two reasons left the path empty.
        if (localPath().isEmpty())
            return {QString(), QStringLiteral("no documents folder")};
        return {QString(), QStringLiteral("not a plain file name: ") + fileName};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {QString(), file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        // cancelWriting drops the temporary file, so commit is never reached and the old file
        // stays.
        file.cancelWriting();
        return {QString(), error};
    }
    if (!file.commit())
        return {QString(), file.errorString()};
    return {path, QString()};
}
