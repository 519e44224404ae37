// "getAttenteById.php": the account's waiting-list entry "idAttente", as a one-record array; an empty
// array when the account has none of that id.
#include "appointmentEditorRecords.h"

void registerGetAttenteById(StandinServer &server)
{
    server.addScript(QStringLiteral("getAttenteById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return AppointmentEditorRecords::recordById(request, store, QStringLiteral("attenteRecord"),
                                                                     QStringLiteral("idAttente"));
                     });
}
