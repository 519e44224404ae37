// "getCaseHoraireById.php": the account's slot "idCaseHoraire", as a list of
// one record; an empty list when the account has no slot of that id.
#include "salonRecords.h"
#include "scheduleTemplates.h"

void registerGetCaseHoraireById(StandinServer &server)
{
    server.addScript(QStringLiteral("getCaseHoraireById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const auto id = ScheduleTemplates::positiveId(request.field(QStringLiteral("idCaseHoraire")));
                         if (!id)
                             return StandinResponse::records({});
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ?"
                                                               " AND idCaseHoraire = ?"),
                                                {*request.accountId, *id});
                     });
}
