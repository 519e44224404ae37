// "searchSoins.php": the account's care services by species, narrowed by
// "search" (description, codes, species); an empty search gives every service.
#include "salonRecords.h"
#include "searchText.h"

#include <QJsonArray>

void registerSearchSoins(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchSoins.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("descSoins"), QStringLiteral("codeSoins"), QStringLiteral("codeDisplay"),
                QStringLiteral("nomEspece"), QStringLiteral("descSoinsWeb"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store,
                QStringLiteral("SELECT * FROM soins WHERE accountId = ? ORDER BY CAST(idEspece AS INTEGER), idSoins"),
                {*request.accountId});
            return StandinResponse::records(search.filter(all, texts));
        });
}
