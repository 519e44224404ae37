#include "standinServer.h"

// Main screen start-up and calendar load.
void registerGetParamV4(StandinServer &server);
void registerGetStatut(StandinServer &server);
void registerGetToiletteurBySessionV2(StandinServer &server);
void registerGetFactureNonPaye(StandinServer &server);
void registerGetLatestVersion(StandinServer &server);
void registerGetCaseHoraireByToiletteurV9(StandinServer &server);
void registerGetRappel(StandinServer &server);

// Sign-in and session check.
void registerSignin(StandinServer &server);

// Each area of the service registers its scripts here.
void registerStandinScripts(StandinServer &server)
{
    // Sign-in and session check.
    registerSignin(server);
    // Main screen start-up and calendar load.
    registerGetParamV4(server);
    registerGetStatut(server);
    registerGetToiletteurBySessionV2(server);
    registerGetFactureNonPaye(server);
    registerGetLatestVersion(server);
    registerGetCaseHoraireByToiletteurV9(server);
    registerGetRappel(server);
    Q_UNUSED(server);
}
