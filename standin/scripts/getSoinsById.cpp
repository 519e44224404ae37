// "getSoinsById.php": the account's care service "idSoins" in an array; an empty
// array for "0" or an id the account has not.
#include "catalogueWrites.h"
#include "salonRecords.h"

void registerGetSoinsById(StandinServer &server)
{
    server.addScript(QStringLiteral("getSoinsById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const auto id = CatalogueWrites::recordId(request.field(QStringLiteral("idSoins")));
                         if (!id)
                             return StandinResponse::records({});
                         return salonRecordList(
                             store, QStringLiteral("SELECT * FROM soins WHERE accountId = ? AND idSoins = ?"),
                             {*request.accountId, *id});
                     });
}
