#pragma once

#include <QString>

// The user's documents folder (exported files, the receipt preview), created when it
// does not exist yet. Empty when the system names none.
QString localPath();

// The path of a file of that name in the documents folder; empty when the name is not a
// plain file name (a folder part, "." or "..") or there is no documents folder.
QString documentsFilePath(const QString &fileName);
