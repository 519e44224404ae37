/*
 * Builds the full path of the encoder program in the running executable's folder.
 */
#include "platform/windows1252Encoder.h"

#include <QCoreApplication>
#include <QDir>

namespace windows1252Encoder {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kProgramName));
}

} // namespace windows1252Encoder
