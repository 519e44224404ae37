// "getRaceById.php": the account's breed "idRace" in an array; an empty array for
// "0" or an id the account has not.
#include "catalogueWrites.h"
#include "salonRecords.h"

void registerGetRaceById(StandinServer &server)
{
    server.addScript(QStringLiteral("getRaceById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const auto id = CatalogueWrites::recordId(request.field(QStringLiteral("idRace")));
                         if (!id)
                             return StandinResponse::records({});
                         return salonRecordList(
                             store, QStringLiteral("SELECT * FROM race WHERE accountId = ? AND idRace = ?"),
                             {*request.accountId, *id});
                     });
}
