// "getModeleHoraireItem.php": the slots of the account's template
// "idModeleHoraire" ("jourSemaine" "0" Sunday to "6" Saturday).
#include "scheduleTemplates.h"

void registerGetModeleHoraireItem(StandinServer &server)
{
    server.addScript(QStringLiteral("getModeleHoraireItem.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // The same guard as getModeleHoraireById: no value from positiveId means
                         // no query and an empty record list.
                         const auto id =
                             ScheduleTemplates::positiveId(request.field(QStringLiteral("idModeleHoraire")));
                         if (!id)
                             return StandinResponse::records({});
                         // itemRows gets the account along with the template id, and the rows it
                         // returns are sent unchanged as the records.
                         return StandinResponse::records(
                             ScheduleTemplates::itemRows(store, *request.accountId, *id));
                     });
}
