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

// Stacked-entry list, waiting-list dialog and client picker.
void registerGetCaseHoraireByIds(StandinServer &server);
void registerSearchAttente(StandinServer &server);
void registerDeleteAttente(StandinServer &server);
void registerSearchAnimalClient(StandinServer &server);

// Clipboard and slot actions of the calendar.
void registerCopyCaseHoraireRDV(StandinServer &server);
void registerCutCaseHoraireRDV(StandinServer &server);
void registerCopyCaseHoraireNA(StandinServer &server);
void registerCutCaseHoraireNA(StandinServer &server);
void registerInsertOuvertureFermeture(StandinServer &server);
void registerInsertJourneeConge(StandinServer &server);
void registerUpdateCaseNA_V3(StandinServer &server);
void registerCalculateDispo(StandinServer &server);

// Side lists of the main screen and their deletions.
void registerSearchClient(StandinServer &server);
void registerSearchRace(StandinServer &server);
void registerSearchSoins(StandinServer &server);
void registerSearchModeleHoraire(StandinServer &server);
void registerSearchDepense(StandinServer &server);
void registerGetCaseHoraireRecu(StandinServer &server);
void registerDeleteDepense(StandinServer &server);

// Status changes, text messages and reminders.
void registerUpdateCaseStatut(StandinServer &server);
void registerInsertSendSms(StandinServer &server);
void registerUpdateAnimalRappel(StandinServer &server);

// The appointment editor: its record, lists and save.
void registerGetCaseHoraireByIdV1(StandinServer &server);
void registerGetAttenteById(StandinServer &server);
void registerGetClientById(StandinServer &server);
void registerGetAnimalFromClientV1(StandinServer &server);
void registerGetRace(StandinServer &server);
void registerGetSoinsByRaceToiletteur(StandinServer &server);
void registerGetSoinsExtra(StandinServer &server);
void registerGetCaseHoraireByClientV1(StandinServer &server);
void registerUpdateFicheRDV_V4b(StandinServer &server);
// Expense editor; the maps services (distances, places) of the demo.
void registerGetCatDepense(StandinServer &server);
void registerGetDepenseById(StandinServer &server);
void registerUpdateDepense(StandinServer &server);
void registerMapsServices(StandinServer &server);
// Export screen: stored queries and extractions.
void registerGetRequete(StandinServer &server);
void registerGetStatsCaseHoraireV1(StandinServer &server);
void registerGetStatsCaseHoraireRevenus(StandinServer &server);
void registerGetStatsDepense(StandinServer &server);
void registerGetStatsCustom(StandinServer &server);
// Schedules: the unavailability-slot editor, the weekly templates and their application.
void registerGetTypeCaseNA(StandinServer &server);
void registerGetCaseHoraireById(StandinServer &server);
void registerUpdateCaseNA_V4(StandinServer &server);
void registerGetModeleHoraireById(StandinServer &server);
void registerGetModeleHoraireItem(StandinServer &server);
void registerUpdateModeleHoraireSemaine(StandinServer &server);
void registerGetModeleHoraire(StandinServer &server);
void registerInsertCaseNaFromModele(StandinServer &server);
void registerDeleteCaseNaByDates(StandinServer &server);

// Care services, breeds and salon parameters.
void registerSearchEspece(StandinServer &server);
void registerGetSoinsById(StandinServer &server);
void registerUpdateSoinsV1(StandinServer &server);
void registerGetTaille(StandinServer &server);
void registerGetRaceById(StandinServer &server);
void registerGetSoinsByIdEspece(StandinServer &server);
void registerInsertRace(StandinServer &server);
void registerUpdateParamV4(StandinServer &server);
// The animal editor: its record and save.
void registerGetAnimalById(StandinServer &server);
void registerUpdateAnimal_V3(StandinServer &server);
// The waiting-list entry editor's save.
void registerUpdateAttente(StandinServer &server);

// The client editor: its save, the animals' reminders and the client's appointments.
void registerInsertClientV2(StandinServer &server);
void registerUpdateClientV1(StandinServer &server);
void registerUpdateAnimalRappelToday(StandinServer &server);
void registerGetCaseHoraireByClient(StandinServer &server);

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
    // Stacked-entry list, waiting-list dialog and client picker.
    registerGetCaseHoraireByIds(server);
    registerSearchAttente(server);
    registerDeleteAttente(server);
    registerSearchAnimalClient(server);
    // Clipboard and slot actions of the calendar.
    registerCopyCaseHoraireRDV(server);
    registerCutCaseHoraireRDV(server);
    registerCopyCaseHoraireNA(server);
    registerCutCaseHoraireNA(server);
    registerInsertOuvertureFermeture(server);
    registerInsertJourneeConge(server);
    registerUpdateCaseNA_V3(server);
    registerCalculateDispo(server);
    // Side lists of the main screen and their deletions.
    registerSearchClient(server);
    registerSearchRace(server);
    registerSearchSoins(server);
    registerSearchModeleHoraire(server);
    registerSearchDepense(server);
    registerGetCaseHoraireRecu(server);
    registerDeleteDepense(server);
    // Status changes, text messages and reminders.
    registerUpdateCaseStatut(server);
    registerInsertSendSms(server);
    registerUpdateAnimalRappel(server);
    // The appointment editor: its record, lists and save.
    registerGetCaseHoraireByIdV1(server);
    registerGetAttenteById(server);
    registerGetClientById(server);
    registerGetAnimalFromClientV1(server);
    registerGetRace(server);
    registerGetSoinsByRaceToiletteur(server);
    registerGetSoinsExtra(server);
    registerGetCaseHoraireByClientV1(server);
    registerUpdateFicheRDV_V4b(server);
    // Expense editor; the maps services (distances, places) of the demo.
    registerGetCatDepense(server);
    registerGetDepenseById(server);
    registerUpdateDepense(server);
    registerMapsServices(server);
    // Export screen: stored queries and extractions.
    registerGetRequete(server);
    registerGetStatsCaseHoraireV1(server);
    registerGetStatsCaseHoraireRevenus(server);
    registerGetStatsDepense(server);
    registerGetStatsCustom(server);
    // Schedules: the unavailability-slot editor, the weekly templates and their application.
    registerGetTypeCaseNA(server);
    registerGetCaseHoraireById(server);
    registerUpdateCaseNA_V4(server);
    registerGetModeleHoraireById(server);
    registerGetModeleHoraireItem(server);
    registerUpdateModeleHoraireSemaine(server);
    registerGetModeleHoraire(server);
    registerInsertCaseNaFromModele(server);
    registerDeleteCaseNaByDates(server);
    // Care services, breeds and salon parameters.
    registerSearchEspece(server);
    registerGetSoinsById(server);
    registerUpdateSoinsV1(server);
    registerGetTaille(server);
    registerGetRaceById(server);
    registerGetSoinsByIdEspece(server);
    registerInsertRace(server);
    registerUpdateParamV4(server);
    // The animal editor: its record and save.
    registerGetAnimalById(server);
    registerUpdateAnimal_V3(server);
    // The waiting-list entry editor's save.
    registerUpdateAttente(server);
    Q_UNUSED(server);
    // The client editor: its save, the animals' reminders and the client's appointments.
    registerInsertClientV2(server);
    registerUpdateClientV1(server);
    registerUpdateAnimalRappelToday(server);
    registerGetCaseHoraireByClient(server);
}
