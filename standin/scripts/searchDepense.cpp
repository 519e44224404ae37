// "searchDepense.php": the account's expenses, the latest first, narrowed by
// "search" (description, date, reference number, addresses, total); an empty
// search gives every expense.
#include "salonRecords.h"
#include "searchText.h"

#include <QJsonArray>

void registerSearchDepense(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchDepense.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("descDepense"), QStringLiteral("dateDepense"), QStringLiteral("refNum"),
                QStringLiteral("adresseDep"),  QStringLiteral("adresseDest"), QStringLiteral("montantTotal"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store,
                QStringLiteral("SELECT * FROM depense WHERE accountId = ? ORDER BY dateDepense DESC, idDepense DESC"),
                {*request.accountId});
            return StandinResponse::records(search.filter(all, texts));
        });
}
