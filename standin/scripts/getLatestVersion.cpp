// "getLatestVersion.php": the latest published version of the program (an
// empty form).
#include "standinServer.h"

void registerGetLatestVersion(StandinServer &server)
{
    server.addScript(QStringLiteral("getLatestVersion.php"), KeyPolicy::None,
                     [](const StandinRequest &, StandinStore &) {
                         return StandinResponse::text(QStringLiteral("3.2.9"));
                     });
}
