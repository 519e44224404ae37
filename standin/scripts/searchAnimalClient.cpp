// "searchAnimalClient.php": the joined client-and-animal rows of the account
// that "search" matches (names of the client and the animal, the breed, the
// e-mail address, the phones), one per animal, ordered by client and animal. A
// search without words (empty or blanks only) gives every row.
#include "salonRecords.h"
#include "searchText.h"

#include <QJsonArray>

void registerSearchAnimalClient(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchAnimalClient.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("prenomClient"), QStringLiteral("nomClient"), QStringLiteral("nomAnimal"),
                QStringLiteral("nomRace"),      QStringLiteral("courriel"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(
                store,
                QStringLiteral("SELECT * FROM animalClient WHERE accountId = ?"
                               " ORDER BY prenomClient COLLATE NOCASE, nomClient COLLATE NOCASE,"
                               " nomAnimal COLLATE NOCASE, idClient, idAnimal"),
                {*request.accountId});
            return StandinResponse::records(search.filter(all, texts, kClientPhones));
        });
}
