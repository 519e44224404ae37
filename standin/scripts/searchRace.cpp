// "searchRace.php": the account's breeds by species and name, narrowed by
// "search" (French and English names, species, size and its code); an empty
// search gives every breed. The care-service editor sends a species name.
#include "salonRecords.h"
#include "searchText.h"

#include "utils/utils.h"

#include <QJsonArray>

#include <algorithm>

void registerSearchRace(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchRace.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("nomRaceFr"), QStringLiteral("nomRaceEn"), QStringLiteral("nomEspece"),
                QStringLiteral("nomTaille"), QStringLiteral("codeTaille"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store,
                QStringLiteral("SELECT * FROM race WHERE accountId = ? ORDER BY CAST(idEspece AS INTEGER), idRace"),
                {*request.accountId});
            QList<QJsonObject> found = search.matchingRows(all, texts);
            auto name = [](const QJsonObject &row) {
                return removeAccent(row.value(QLatin1String("nomRaceFr")).toString()).toCaseFolded();
            };
            std::stable_sort(found.begin(), found.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                const int sa = a.value(QLatin1String("idEspece")).toString().toInt();
                const int sb = b.value(QLatin1String("idEspece")).toString().toInt();
                return sa != sb ? sa < sb : name(a) < name(b);
            });
            QJsonArray rows;
            for (const QJsonObject &row : found)
                rows.append(row);
            return StandinResponse::records(rows);
        });
}
