#pragma once

#include <QByteArray>
#include <QString>

// The user's documents folder (exported files, the receipt preview), created when it
// does not exist yet. Empty when the system names none.
QString localPath();

// The path of a file of that name in the documents folder; empty when the name is not a
// plain file name (a folder part, "." or "..") or there is no documents folder.
QString documentsFilePath(const QString &fileName);

// What a write into the documents folder gave: the file's path, or why it failed.
struct DocumentsWrite
{
    QString path;  // set when the file was written
    QString error; // set when it was not

    bool ok() const { return error.isEmpty(); }
};

// Writes `bytes` as the file `fileName` of the documents folder, replacing an earlier
// file of that name only once the new one is whole (an interrupted write leaves the
// old file as it was). The one file writer of the program's documents.
DocumentsWrite writeDocumentsFile(const QString &fileName, const QByteArray &bytes);
