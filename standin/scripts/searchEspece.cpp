// "searchEspece.php": the account's species, narrowed by "search" (their name);
// an empty search gives every species.
#include "salonRecords.h"
#include "searchText.h"

void registerSearchEspece(StandinServer &server)
{
    server.addScript(QStringLiteral("searchEspece.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const SearchText search(request.field(QStringLiteral("search")));
                         const QJsonArray all = salonRecords(
                             store, QStringLiteral("SELECT * FROM espece WHERE accountId = ? ORDER BY idEspece"),
                             {*request.accountId});
                         return StandinResponse::records(search.filter(all, {QStringLiteral("nomEspece")}));
                     });
}
