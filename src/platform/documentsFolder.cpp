#include "platform/documentsFolder.h"

#include <QDir>
#include <QStandardPaths>

QString localPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        return {};
    QDir().mkpath(path);
    return path;
}

QString documentsFilePath(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QChar(0)))
        return {};
    const QString folder = localPath();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(fileName);
}
