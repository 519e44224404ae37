// "searchClient.php": the account's clients by name, narrowed by "search" (first
// and last name, animals, e-mail address, address, phones); an empty search gives
// every client.
#include "salonRecords.h"
#include "searchText.h"

#include "utils/utils.h"

#include <QJsonArray>

#include <algorithm>

void registerSearchClient(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchClient.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("prenomClient"), QStringLiteral("nomClient"), QStringLiteral("animaux"),
                QStringLiteral("courriel"),     QStringLiteral("adresseDep"),
            };
            static const QStringList phones = {QStringLiteral("telCell"), QStringLiteral("telMaison")};
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store, QStringLiteral("SELECT * FROM client WHERE accountId = ? ORDER BY idClient"),
                {*request.accountId});
            QList<QJsonObject> found = search.matchingRows(all, texts, phones);
            // By last name, then first name, accents and letter case aside.
            auto key = [](const QJsonObject &row) {
                auto fold = [&](const char *name) {
                    return removeAccent(row.value(QLatin1String(name)).toString()).toCaseFolded();
                };
                return std::pair(fold("nomClient"), fold("prenomClient"));
            };
            std::stable_sort(found.begin(), found.end(),
                             [&](const QJsonObject &a, const QJsonObject &b) { return key(a) < key(b); });
            QJsonArray rows;
            for (const QJsonObject &row : found)
                rows.append(row);
            return StandinResponse::records(rows);
        });
}
