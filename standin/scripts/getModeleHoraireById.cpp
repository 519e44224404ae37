// "getModeleHoraireById.php": the account's template "idModeleHoraire", as a
// list of one record; an empty list when there is none.
#include "salonRecords.h"
#include "scheduleTemplates.h"

void registerGetModeleHoraireById(StandinServer &server)
{
    server.addScript(QStringLiteral("getModeleHoraireById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // When positiveId yields no value for the idModeleHoraire field, no query
                         // runs and the answer is an empty record list.
                         const auto id =
                             ScheduleTemplates::positiveId(request.field(QStringLiteral("idModeleHoraire")));
                         if (!id)
                             return StandinResponse::records({});
                         // Both the account and the template id are bound, so an id that belongs
                         // to another account gives an empty list, not that account's template.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM modeleHoraire WHERE accountId = ?"
                                                               " AND idModeleHoraire = ?"),
                                                {*request.accountId, *id});
                     });
}
