// "updateFicheRDV_V4b.php": saves one appointment with its client and animal.
// "idCaseHoraire" "0" books a new appointment (status "1"), another id changes
// that appointment, moving it to the day, times and groomer sent; "idClient" "0"
// records a new client and "idAnimal" "0" a new animal of the client, else their
// records take the texts sent. A new client whose phone is already a client's is
// refused with "doublon". Answers "succes~" + the id of a waiting-list entry of
// the client ("0" when none) + "~" + the appointment's day + "~" + its id + "~" +
// its groomer's id; or a text without "succes" that says why nothing was saved.
#include "appointmentEditorRecords.h"
#include "salonRecords.h"
#include "slotWrites.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace AppointmentEditorRecords;

void registerUpdateFicheRDV_V4b(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateFicheRDV_V4b.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            // Every lookup and write below is limited to this account.
            const qint64 account = *request.accountId;
            auto field = [&](const char *name) { return request.field(QString::fromLatin1(name)); };

            // Everything up to the transaction only reads, so a refusal in this part leaves the
            // store untouched.
            const std::optional<QDate> day = serviceDate(field("dateJour"));
            if (!day)
                return StandinResponse::text(QStringLiteral("erreur: date invalide"));
            const std::optional<double> start = SlotWrites::hoursField(field("hreDebut"));
            const std::optional<double> end = SlotWrites::hoursField(field("hreFin"));
            // The start must be below 24 and the end must not come before the start. An end equal
            // to the start passes, so "9.5" and "9.5" are accepted, while "10" and "9" are
            // refused.
            if (!start || *start >= 24 || !end || *end < *start)
                return StandinResponse::text(QStringLiteral("erreur: heures invalides"));
            // The groomer's id goes into the answer, and its prenom is handed to saveClient.
            const std::optional<SlotWrites::Groomer> groomer =
                SlotWrites::groomerOf(store, account, field("idToiletteur"));
            if (!groomer)
                return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
            // The service supplies the species used to check the breed and the codes later copied
            // into the appointment.
            const std::optional<QJsonObject> soins = soinsOf(store, account, field("idSoins"));
            if (!soins)
                return StandinResponse::text(QStringLiteral("erreur: soins inconnu"));

            // "0" books a new appointment. Any other text must be a positive id of the account's
            // typeCase '1' slot, so an unavailability slot cannot be edited here as an
            // appointment.
            const bool newAppointment = field("idCaseHoraire") == QLatin1String("0");
            const std::optional<qint64> appointment = positiveId(field("idCaseHoraire"));
            if (!newAppointment
                && (!appointment
                    || !store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE accountId = ?"
                                                       " AND idCaseHoraire = ? AND typeCase = '1'"),
                                        {account, *appointment})))
                return StandinResponse::text(QStringLiteral("erreur: RDV introuvable"));

            const bool newClient = field("idClient") == QLatin1String("0");
            std::optional<qint64> client = positiveId(field("idClient"));
            // For a new client, the home and cell numbers sent are compared with the existing
            // clients. A match answers plain "doublon", which carries no "erreur" prefix.
            if (newClient) {
                if (hasPhoneOfAClient(store, account, {field("telMaison"), field("telCell")}))
                    return StandinResponse::text(QStringLiteral("doublon"));
            } else if (!isClientOf(store, account, client)) {
                return StandinResponse::text(QStringLiteral("erreur: client introuvable"));
            }

            const bool newAnimal = field("idAnimal") == QLatin1String("0");
            std::optional<qint64> animal = positiveId(field("idAnimal"));
            // A new client has no animals yet, so an existing animal id together with idClient "0"
            // is refused. Otherwise the animal must belong to the client sent.
            if (!newAnimal && (newClient || !isAnimalOf(store, account, animal, *client)))
                return StandinResponse::text(QStringLiteral("erreur: animal introuvable"));

            // The breed is checked against the service's species. The stored idRace, nomRace and
            // idEspece come from breedOf's result, not from the raw fields.
            const std::optional<SavedBreed> breed =
                breedOf(store, account, field("idRace"), soins->value(QStringLiteral("idEspece")).toString());
            if (!breed)
                return StandinResponse::text(QStringLiteral("erreur: race inconnue"));
            const QString &idRace = breed->idRace;
            const QString &nomRace = breed->nomRace;
            const QString &idEspece = breed->idEspece;

            // The client, animal and slot writes below share one transaction, committed only after
            // the last updateRow succeeds. Every failure from here on returns through refused with
            // the store.
            store.transaction();
            // The client record's note columns are "note" to "note4", while the form sends
            // "noteClient" to "noteClient4".
            const Assignments clientTexts{
                {QStringLiteral("prenomClient"), field("prenomClient")},
                {QStringLiteral("nomClient"), field("nomClient")},
                {QStringLiteral("telMaison"), field("telMaison")},
                {QStringLiteral("telCell"), field("telCell")},
                {QStringLiteral("note"), field("noteClient")},
                {QStringLiteral("note2"), field("noteClient2")},
                {QStringLiteral("note3"), field("noteClient3")},
                {QStringLiteral("note4"), field("noteClient4")},
                {QStringLiteral("courriel"), field("courriel")},
                {QStringLiteral("adresseDep"), field("adresseDep")},
            };
            // nullopt asks saveClient to create a client; otherwise the checked id is updated. The
            // returned id replaces client, so a new client's id is the one used from here on.
            client = saveClient(store, account, newClient ? std::nullopt : client, clientTexts, groomer->prenom);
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
                {QStringLiteral("toiletteurPref"), field("toiletteurPref")},
            };
            // The form's codeDeg is stored as codeDegriffe, and dateRappel is written empty.
            animal = saveAnimal(store, account, *client, newAnimal ? std::nullopt : animal, animalTexts,
                                {{QStringLiteral("codeDifficulte"), field("codeDifficulte")},
                                 {QStringLiteral("codeDegriffe"), field("codeDeg")},
                                 {QStringLiteral("dateRappel"), QString()}});
            if (!animal)
                return refused(store, QStringLiteral("erreur: animal non enregistré"));
            // Both refreshes run after the animal has been saved, so they work on the texts just
            // written.
            refreshAnimalEstimate(store, account, *animal);
            refreshClientAnimals(store, account, *client);

            // For an existing appointment, id is its checked id. For a new one, it starts at 0 and
            // is replaced by the id that insertSlot returns.
            qint64 id = appointment.value_or(0);
            if (newAppointment) {
                id = SlotWrites::insertSlot(store, account, QStringLiteral("1"), *day, *groomer, *start, *end,
                                            field("noteRDV"));
                // The account's status "1" colours the new slot. When the account has no status
                // "1", couleur and descCouleur are written empty.
                const auto booked = store.selectOne(QStringLiteral("SELECT couleur, descCouleur FROM statut"
                                                                   " WHERE accountId = ? AND idStatut = '1'"),
                                                    {account});
                // A zero id from insertSlot counts as a failure before updateRow is tried.
                if (!id
                    || !updateRow(store, QStringLiteral("caseHoraire"), QStringLiteral("idCaseHoraire"), account, id,
                                  {{QStringLiteral("idStatut"), QStringLiteral("1")},
                                   {QStringLiteral("couleur"),
                                    booked ? booked->value(QStringLiteral("couleur")).toString() : QString()},
                                   {QStringLiteral("descCouleur"),
                                    booked ? booked->value(QStringLiteral("descCouleur")).toString() : QString()}}))
                    return refused(store, QStringLiteral("erreur: RDV non enregistré"));
            } else {
                // An existing appointment is moved to the day, hours and groomer sent. The account
                // and id are appended for the WHERE clause. Its status and colour are left as they
                // were.
                QVariantList values = SlotWrites::placeValues(*day, *start, *end, *groomer);
                values << account << id;
                if (!store.exec(QStringLiteral("UPDATE caseHoraire SET ") + SlotWrites::kPlaceAssignments
                                    + QStringLiteral(" WHERE accountId = ? AND idCaseHoraire = ?"),
                                values))
                    return refused(store, QStringLiteral("erreur: RDV non enregistré"));
            }
            // "tel" takes the cell number, or the home number when no cell number was sent.
            const QString cell = field("telCell");
            // The client, animal, breed and service data are copied onto the slot itself. The
            // breed's name is stored under "nomFr".
            const Assignments appointmentTexts{
                {QStringLiteral("idClient"), clientId},
                {QStringLiteral("prenomClient"), field("prenomClient")},
                {QStringLiteral("nomClient"), field("nomClient")},
                {QStringLiteral("idAnimal"), QString::number(*animal)},
                {QStringLiteral("nomAnimal"), field("nomAnimal")},
                {QStringLiteral("nomFr"), nomRace},
                {QStringLiteral("idEspece"), idEspece},
                {QStringLiteral("idSoins"), field("idSoins")},
                {QStringLiteral("codeSoins"), soins->value(QStringLiteral("codeSoins")).toString()},
                {QStringLiteral("codeDisplay"), soins->value(QStringLiteral("codeDisplay")).toString()},
                {QStringLiteral("descSoins"), soins->value(QStringLiteral("descSoins")).toString()},
                {QStringLiteral("tel"), cell.isEmpty() ? field("telMaison") : cell},
                {QStringLiteral("telCell"), cell},
                {QStringLiteral("telMaison"), field("telMaison")},
                {QStringLiteral("tarifExtra"), field("tarifExtra")},
                {QStringLiteral("soinsTempsExtra"), field("soinsTempsExtra")},
                {QStringLiteral("noteClient"), field("noteClient")},
                {QStringLiteral("noteClient2"), field("noteClient2")},
                {QStringLiteral("noteClient3"), field("noteClient3")},
                {QStringLiteral("noteClient4"), field("noteClient4")},
                {QStringLiteral("noteRDV"), field("noteRDV")},
                {QStringLiteral("prixFinal"), field("prixFinal")},
                {QStringLiteral("prixAvTx"), field("prixAvTx")},
                {QStringLiteral("tauxTPS"), field("tauxTPS")},
                {QStringLiteral("tauxTVQ"), field("tauxTVQ")},
                {QStringLiteral("adresseDep"), field("adresseDep")},
                {QStringLiteral("courriel"), field("courriel")},
                {QStringLiteral("noteAnimal"), field("noteAnimal")},
                {QStringLiteral("proprioPresent"), field("proprioPresent")},
                {QStringLiteral("codeDifficulte"), field("codeDifficulte")},
            };
            // This write of the copied texts applies to new and moved appointments alike.
            if (!updateRow(store, QStringLiteral("caseHoraire"), QStringLiteral("idCaseHoraire"), account, id,
                           appointmentTexts))
                return refused(store, QStringLiteral("erreur: RDV non enregistré"));
            store.commit();

            // The waiting list is read after the commit, and the lowest idAttente of the client is
            // chosen. For example, entries 12 and 7 give "7".
            const auto waiting = store.selectOne(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ?"
                                                                " AND idClient = ? ORDER BY idAttente LIMIT 1"),
                                                 {account, clientId});
            const QString idAttente = waiting ? waiting->value(QStringLiteral("idAttente")).toString()
                                              : QStringLiteral("0");
            // For example, waiting entry 7, appointment 154 and groomer 3 give "succes~7~" + the
            // formatted day + "~154~3".
            return StandinResponse::text(QStringLiteral("succes~") + idAttente + QLatin1Char('~')
                                         + serviceDateText(*day) + QLatin1Char('~') + QString::number(id)
                                         + QLatin1Char('~') + groomer->id);
        });
}
