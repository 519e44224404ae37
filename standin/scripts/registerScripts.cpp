#include "standinServer.h"

// Each area of the service registers its scripts here.
void registerStandinScripts(StandinServer &server)
{
    Q_UNUSED(server);
}
