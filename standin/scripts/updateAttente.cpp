// "updateAttente.php": saves one waiting-list entry with its client and animal.
// "idAttente" "0" puts a new entry on the list, another id changes that entry;
// "idClient" "0" records a new client and "idAnimal" "0" a new animal of the
// client, else their records take the texts sent. "idToiletteur" is a groomer of
// the account or "1001" (all groomers). A new client whose phone is already a
// client's is refused with "doublon client", a new entry of a client who is on
// the list already with "doublon attente". Answers "succes~" + the entry's id,
// or a text without "succes" that says why nothing was saved.
#include "appointmentEditorRecords.h"
#include "salonRecords.h"
#include "slotWrites.h"

#include <QDate>

using namespace AppointmentEditorRecords;

void registerUpdateAttente(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateAttente.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            auto field = [&](const char *name) { return request.field(QString::fromLatin1(name)); };

            // "1001" is kept as the id with the name "Tous"; any other id must be a groomer of the
            // account, and the stored id and first name replace what was sent.
            QString groomerId = field("idToiletteur");
            QString groomerName = QStringLiteral("Tous");
            if (groomerId != QLatin1String("1001")) {
                const std::optional<SlotWrites::Groomer> groomer = SlotWrites::groomerOf(store, account, groomerId);
                if (!groomer)
                    return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
                groomerId = groomer->id;
                groomerName = groomer->prenom;
            }
            // The care is resolved first: its species is what the breed is checked against, and
            // its display code, code and description are copied into the entry.
            const std::optional<QJsonObject> soins = soinsOf(store, account, field("idSoins"));
            if (!soins)
                return StandinResponse::text(QStringLiteral("erreur: soins inconnu"));

            // Only the exact text "0" creates an entry; anything else must be a positive id of an
            // entry of this account.
            const bool newEntry = field("idAttente") == QLatin1String("0");
            const std::optional<qint64> entry = positiveId(field("idAttente"));
            if (!newEntry
                && (!entry
                    || !store.selectOne(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ?"
                                                       " AND idAttente = ?"),
                                        {account, *entry})))
                return StandinResponse::text(QStringLiteral("erreur: entrée introuvable"));

            // Checks in this order: a new client is refused when either phone sent is already a
            // client's; an existing id must be a client of the account; and only a new entry is
            // refused when that client already has one, so changing an entry skips that check.
            const bool newClient = field("idClient") == QLatin1String("0");
            std::optional<qint64> client = positiveId(field("idClient"));
            if (newClient) {
                if (hasPhoneOfAClient(store, account, {field("telMaison"), field("telCell")}))
                    return StandinResponse::text(QStringLiteral("doublon client"));
            } else if (!isClientOf(store, account, client)) {
                return StandinResponse::text(QStringLiteral("erreur: client introuvable"));
            } else if (newEntry
                       && store.selectOne(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ?"
                                                         " AND idClient = ?"),
                                          {account, QString::number(*client)})) {
                return StandinResponse::text(QStringLiteral("doublon attente"));
            }

            const bool newAnimal = field("idAnimal") == QLatin1String("0");
            std::optional<qint64> animal = positiveId(field("idAnimal"));
            // An existing animal is accepted only with an existing client and must be that
            // client's; with a new client, "idAnimal" has to be "0".
            if (!newAnimal && (newClient || !isAnimalOf(store, account, animal, *client)))
                return StandinResponse::text(QStringLiteral("erreur: animal introuvable"));

            // The breed is checked against the care's species; breedOf giving nothing refuses the
            // save before anything is written.
            const std::optional<SavedBreed> breed =
                breedOf(store, account, field("idRace"), soins->value(QStringLiteral("idEspece")).toString());
            if (!breed)
                return StandinResponse::text(QStringLiteral("erreur: race inconnue"));
            const QString &idRace = breed->idRace;
            const QString &nomRace = breed->nomRace;
            const QString &idEspece = breed->idEspece;

            // Every check is done before this point; from here on the client, animal and entry
            // writes share the transaction, and each failure answers through refused with the
            // store instead of a plain text.
            store.transaction();
            const Assignments clientTexts{
                {QStringLiteral("prenomClient"), field("prenomClient")},
                {QStringLiteral("nomClient"), field("nomClient")},
                {QStringLiteral("telMaison"), field("telMaison")},
                {QStringLiteral("telCell"), field("telCell")},
                {QStringLiteral("note"), field("noteClient")},
                {QStringLiteral("courriel"), field("courriel")},
                {QStringLiteral("adresseDep"), field("adresseDep")},
            };
            // saveClient gets no id for a new client and the existing id otherwise; the id it
            // returns replaces client, so a new client's id is what the animal and the entry use
            // next.
            client = saveClient(store, account, newClient ? std::nullopt : client, clientTexts, groomerName);
            if (!client)
                return refused(store, QStringLiteral("erreur: client non enregistré"));
            const QString clientId = QString::number(*client);

            const Assignments animalTexts{
                {QStringLiteral("nomAnimal"), field("nomAnimal")},
                {QStringLiteral("idRace"), idRace},
                {QStringLiteral("nomRace"), nomRace},
                {QStringLiteral("idEspece"), idEspece},
                {QStringLiteral("note"), field("noteAnimal")},
                {QStringLiteral("tarifExtra"), field("tarifExtra")},
                {QStringLiteral("soinsTempsExtra"), field("soinsTempsExtra")},
            };
            // The animal is saved under the client id from the step above, which attaches a new
            // animal to a just-created client.
            animal = saveAnimal(store, account, *client, newAnimal ? std::nullopt : animal, animalTexts);
            if (!animal)
                return refused(store, QStringLiteral("erreur: animal non enregistré"));
            // Both refreshes run inside the transaction after the animal row is written, so they
            // see its new texts.
            refreshAnimalEstimate(store, account, *animal);
            refreshClientAnimals(store, account, *client);

            // "tel" takes the cell phone, or the home phone when the cell is empty: cell "" and
            // home "H" give "H".
            const QString cell = field("telCell");
            const Assignments entryTexts{
                {QStringLiteral("idToiletteur"), groomerId},
                {QStringLiteral("prenomToiletteur"), groomerName},
                {QStringLiteral("idAnimal"), QString::number(*animal)},
                {QStringLiteral("idClient"), clientId},
                {QStringLiteral("idSoins"), field("idSoins")},
                {QStringLiteral("noteDispo"), field("noteDispo")},
                {QStringLiteral("codeDisplay"), soins->value(QStringLiteral("codeDisplay")).toString()},
                {QStringLiteral("codeSoins"), soins->value(QStringLiteral("codeSoins")).toString()},
                {QStringLiteral("descSoins"), soins->value(QStringLiteral("descSoins")).toString()},
                {QStringLiteral("nomRace"), nomRace},
                {QStringLiteral("nomAnimal"), field("nomAnimal")},
                {QStringLiteral("prenomClient"), field("prenomClient")},
                {QStringLiteral("nomClient"), field("nomClient")},
                {QStringLiteral("telMaison"), field("telMaison")},
                {QStringLiteral("telCell"), cell},
                {QStringLiteral("courriel"), field("courriel")},
                {QStringLiteral("adresse"), field("adresseDep")},
                {QStringLiteral("noteClient1"), field("noteClient")},
                {QStringLiteral("tel"), cell.isEmpty() ? field("telMaison") : cell},
            };
            // Starts as the existing entry's id, 0 when there is none; a new entry replaces it
            // with the id insertRow returns.
            qint64 id = entry.value_or(0);
            if (newEntry) {
                // Only a new entry gets today's date by the server clock and status "1"; a change
                // keeps both as stored.
                Assignments created = entryTexts;
                created << std::pair(QStringLiteral("dateInscription"), serviceDateText(QDate::currentDate()))
                        << std::pair(QStringLiteral("statut"), QStringLiteral("1"));
                // insertRow gives 0 on failure, which is why 0 is tested here.
                id = insertRow(store, QStringLiteral("attente"), account, created);
                if (!id)
                    return refused(store, QStringLiteral("erreur: entrée non enregistrée"));
            } else if (!updateRow(store, QStringLiteral("attente"), QStringLiteral("idAttente"), account, id,
                                  entryTexts)) {
                return refused(store, QStringLiteral("erreur: entrée non enregistrée"));
            }
            // The answer carries the entry's id in both cases, new or changed.
            store.commit();
            return StandinResponse::text(QStringLiteral("succes~") + QString::number(id));
        });
}
