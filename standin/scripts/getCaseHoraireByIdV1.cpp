// "getCaseHoraireByIdV1.php": the account's slot "idCaseHoraire", as a one-record array; an empty
// array when the account has none of that id.
#include "appointmentEditorRecords.h"

void registerGetCaseHoraireByIdV1(StandinServer &server)
{
    server.addScript(QStringLiteral("getCaseHoraireByIdV1.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return AppointmentEditorRecords::recordById(request, store, QStringLiteral("caseHoraireRecord"),
                                                                     QStringLiteral("idCaseHoraire"));
                     });
}
