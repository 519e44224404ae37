/*
 * Registers the compiled-in resources, then adds each of the two Roboto files to the application's
 * font database, taking the system's copy when that file exists and loads, else the resource copy.
 * The family of the first file that loads is kept, and the static in calendarFontFamily computes
 * it once per process.
 */
#include "calendar/calendarFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

// The resources are in a static library: registering them here keeps the linker
// from dropping them. Outside any namespace, as Q_INIT_RESOURCE requires.
static void initAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace {
const char *const systemFolder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";
const char *const resourceFolder = ":/fonts/";
const char *const fontFiles[] = {"Roboto-Medium.ttf", "Roboto-MediumItalic.ttf"};

QString loadFamily()
{
    initAssetResources();
    QString family;
    for (const char *file : fontFiles) {
        int id = -1;
        const QString systemPath = QLatin1String(systemFolder) + QLatin1String(file);
        if (QFile::exists(systemPath))
            id = QFontDatabase::addApplicationFont(systemPath);
        if (id < 0)
            id = QFontDatabase::addApplicationFont(QLatin1String(resourceFolder) + QLatin1String(file));
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A file that fails to load is skipped, so the empty text comes back only when neither
        // file loads from either folder.
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family;
}
} // namespace

QString calendarFontFamily()
{
    static const QString family = loadFamily();
    return family;
}
