// "updateAnimal_V3.php": saves one animal of a client. "idAnimal" "0" records a
// new animal of "idClient", another id changes that animal of that client. The
// breed is the account's breed "idRace" (its name and species are written with
// it); "-1" or an id of no breed leaves the animal without a breed. Answers
// "succes~" + the animal's id, or a text without "succes" that says why nothing
// was saved. The animal's estimate and the client's list of animals follow the
// save.
#include "appointmentEditorRecords.h"

#include <QStringList>

namespace {

using Assignments = QList<std::pair<QString, QString>>;

// What follows a saved animal: its estimate, and its name among the client's animals.
void recordSaved(StandinStore &store, qint64 account, qint64 client, qint64 animal)
{
    // Called only after the INSERT or UPDATE has succeeded, so both refreshes read the animal row
    // as just saved, for new and changed animals alike.
    AppointmentEditorRecords::refreshAnimalEstimate(store, account, animal);
    AppointmentEditorRecords::refreshClientAnimals(store, account, client);
}

} // namespace

void registerUpdateAnimal_V3(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateAnimal_V3.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            using AppointmentEditorRecords::positiveId;
            const qint64 account = *request.accountId;
            auto field = [&](const char *name) { return request.field(QString::fromLatin1(name)); };

            // The client must be a positive id that exists in this account; its text form is then
            // what the animal's idClient column holds and is compared with.
            const std::optional<qint64> client = positiveId(field("idClient"));
            if (!client
                || !store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? AND idClient = ?"),
                                    {account, *client}))
                return StandinResponse::text(QStringLiteral("erreur: client introuvable"));
            const QString clientId = QString::number(*client);

            // A new animal only when the text is exactly "0"; any other text must pass positiveId
            // and name an animal of this very client, so an animal of another client of the same
            // account is refused.
            const bool newAnimal = field("idAnimal") == QLatin1String("0");
            const std::optional<qint64> animal = positiveId(field("idAnimal"));
            if (!newAnimal
                && (!animal
                    || !store.selectOne(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ?"
                                                       " AND idAnimal = ? AND idClient = ?"),
                                        {account, *animal, clientId})))
                return StandinResponse::text(QStringLiteral("erreur: animal introuvable"));

            // Defaults kept when "idRace" is not a positive id or names no breed of the account:
            // breed "-1" with empty names. A found breed sets all four from its race row, so breed
            // and species names never come from the client.
            QString idRace = QStringLiteral("-1");
            QString nomRace;
            QString idEspece;
            QString nomEspece;
            if (const std::optional<qint64> race = positiveId(field("idRace"))) {
                if (const auto row = store.selectOne(QStringLiteral("SELECT nomRaceFr, idEspece, nomEspece FROM race"
                                                                    " WHERE accountId = ? AND idRace = ?"),
                                                     {account, *race})) {
                    idRace = QString::number(*race);
                    nomRace = row->value(QStringLiteral("nomRaceFr")).toString();
                    idEspece = row->value(QStringLiteral("idEspece")).toString();
                    nomEspece = row->value(QStringLiteral("nomEspece")).toString();
                }
            }

            // Each value here is the client's text as sent, unchecked; an empty field is written
            // as empty text, which on a change clears that column. Only these column names reach
            // the SQL text, the values are bound.
            const Assignments texts{
                {QStringLiteral("actif"), field("actif")},
                {QStringLiteral("nomAnimal"), field("nomAnimal")},
                {QStringLiteral("idRace"), idRace},
                {QStringLiteral("nomRace"), nomRace},
                {QStringLiteral("idEspece"), idEspece},
                {QStringLiteral("nomEspece"), nomEspece},
                {QStringLiteral("tarifExtra"), field("tarifExtra")},
                {QStringLiteral("soinsTempsExtra"), field("soinsTempsExtra")},
                {QStringLiteral("note"), field("noteAnimal")},
                {QStringLiteral("rappelAutorise"), field("rappelAutorise")},
                {QStringLiteral("rappelAEnvoyer"), field("rappelAEnvoyer")},
                {QStringLiteral("dateRappel"), field("dateRappel")},
                {QStringLiteral("codeDegriffe"), field("codeDegriffe")},
                {QStringLiteral("codeDifficulte"), field("codeDifficulte")},
                {QStringLiteral("anniversaireAnimal"), field("anniversaireAnimal")},
                {QStringLiteral("toiletteurPref"), field("toiletteurPref")},
            };
            QStringList columns;
            QVariantList values;
            // Columns and values are appended in the same order, so the n-th placeholder binds the
            // n-th value.
            for (const auto &[column, value] : texts) {
                columns.append(column);
                values.append(value);
            }
            // Only an insert adds idClient and accountId, so a change never moves an animal to
            // another client; 16 texts plus these 2 give 18 columns and 18 "?" marks.
            if (newAnimal) {
                columns << QStringLiteral("idClient") << QStringLiteral("accountId");
                values << clientId << account;
                QStringList marks;
                for (qsizetype i = 0; i < columns.size(); ++i)
                    marks.append(QStringLiteral("?"));
                if (!store.exec(QStringLiteral("INSERT INTO animal (%1) VALUES (%2)")
                                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                values))
                    return StandinResponse::text(QStringLiteral("erreur: animal non enregistré"));
                // The id of the row just inserted is what the refreshes use and what the answer
                // returns.
                const qint64 id = store.lastInsertId();
                recordSaved(store, account, *client, id);
                return StandinResponse::text(QStringLiteral("succes~") + QString::number(id));
            }
            // columns.join(" = ?, ") plus the template's own trailing " = ?" gives "actif = ?,
            // nomAnimal = ?, …, toiletteurPref = ?"; account and animal are appended last because
            // they bind the WHERE's two marks after the 16 column values.
            values << account << *animal;
            if (!store.exec(QStringLiteral("UPDATE animal SET %1 = ? WHERE accountId = ? AND idAnimal = ?")
                                .arg(columns.join(QStringLiteral(" = ?, "))),
                            values))
                return StandinResponse::text(QStringLiteral("erreur: animal non enregistré"));
            recordSaved(store, account, *client, *animal);
            return StandinResponse::text(QStringLiteral("succes~") + QString::number(*animal));
        });
}
