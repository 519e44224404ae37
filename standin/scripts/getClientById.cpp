// "getClientById.php": the account's client "idClient", as a one-record array; an empty
// array when the account has none of that id.
#include "appointmentEditorRecords.h"

void registerGetClientById(StandinServer &server)
{
    server.addScript(QStringLiteral("getClientById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return AppointmentEditorRecords::recordById(request, store, QStringLiteral("client"),
                                                                     QStringLiteral("idClient"));
                     });
}
