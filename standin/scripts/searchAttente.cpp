// "searchAttente.php": the account's waiting list, the longest waiting first,
// narrowed by "search" (names of the client, the animal, the breed and the
// groomer, the e-mail address, the availability note, the phones); an empty
// search gives the whole list.
#include "salonRecords.h"
#include "searchText.h"

#include <QJsonArray>

void registerSearchAttente(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchAttente.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("prenomClient"), QStringLiteral("nomClient"),   QStringLiteral("nomAnimal"),
                QStringLiteral("nomRace"),      QStringLiteral("prenomToiletteur"), QStringLiteral("courriel"),
                QStringLiteral("noteDispo"),    QStringLiteral("codeDisplay"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = salonRecords(store,
                                                QStringLiteral("SELECT * FROM attenteRecord WHERE accountId = ?"
                                                               " ORDER BY dateInscription, idAttente"),
                                                {*request.accountId});
            return StandinResponse::records(search.filter(all, texts, kClientPhones));
        });
}
