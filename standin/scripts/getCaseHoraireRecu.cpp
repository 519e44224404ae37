// "getCaseHoraireRecu.php": the account's appointments that carry a receipt
// number, the latest receipt first, narrowed by "search" (receipt number, client,
// animal, date, care service, phones); an empty search gives every receipt.
#include "salonRecords.h"
#include "searchText.h"

#include <QJsonArray>

void registerGetCaseHoraireRecu(StandinServer &server)
{
    server.addScript(
        QStringLiteral("getCaseHoraireRecu.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("idRecu"),   QStringLiteral("prenomClient"), QStringLiteral("nomClient"),
                QStringLiteral("nomAnimal"), QStringLiteral("dateJour"),    QStringLiteral("descSoins"),
                QStringLiteral("courriel"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store,
                QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ? AND typeCase = '1'"
                               " AND COALESCE(idRecu, '') <> ''"
                               " ORDER BY CAST(idRecu AS INTEGER) DESC, idCaseHoraire DESC"),
                {*request.accountId});
            return StandinResponse::records(search.filter(all, texts, kClientPhones));
        });
}
