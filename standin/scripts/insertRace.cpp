// "insertRace.php": creates ("idRace" "0") or changes one breed of the account,
// of the size "idTaille" of the species "idEspece", with its care services in
// "soins" ("[" + code + "]" each). A French name already given to another breed
// of the species answers "doublon"; a text with "error" says what was refused;
// "succes" when saved.
#include "appointmentEditorRecords.h"
#include "catalogueWrites.h"
#include "salonRecords.h"

#include <QRegularExpression>

using CatalogueWrites::refused;

// Registers the script with the account key required. Each refusal goes through refused(), and a
// duplicate French name answers "doublon".
void registerInsertRace(StandinServer &server)
{
    server.addScript(
        QStringLiteral("insertRace.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            // saveTarget turns "idRace" into the new-or-existing choice and the id; an unusable
            // value is refused before any other check.
            const auto target = CatalogueWrites::saveTarget(request.field(QStringLiteral("idRace")));
            if (!target)
                return refused(QStringLiteral("idRace invalide"));
            const bool isNew = target->isNew;
            const qint64 id = target->id;
            // A non-empty result names the field that was refused and is returned as the refusal
            // text.
            const QString invalid = CatalogueWrites::invalidField(
                request, {QStringLiteral("tarifExtra"), QStringLiteral("soinsTempsExtra")}, {QStringLiteral("actif")});
            if (!invalid.isEmpty())
                return refused(invalid);
            const QString actif = request.field(QStringLiteral("actif"));
            const QString name = request.field(QStringLiteral("nomRace"));
            if (name.trimmed().isEmpty())
                return refused(QStringLiteral("nomRace manquant"));
            const QString price = request.field(QStringLiteral("tarifExtra"));
            const QString hours = request.field(QStringLiteral("soinsTempsExtra"));
            // The size must belong to this account. The species is then taken from the size row
            // rather than trusted from the request.
            const auto size = store.selectOne(QStringLiteral("SELECT idTaille, taille, codeTaille, idEspece FROM taille"
                                                             " WHERE accountId = ? AND idTaille = ?"),
                                              {account, request.field(QStringLiteral("idTaille"))});
            if (!size)
                return refused(QStringLiteral("taille inconnue"));
            const QString idEspece = size->value(QStringLiteral("idEspece")).toString();
            // The request's "idEspece" must equal the size's species exactly as text, so a size of
            // another species is refused.
            if (request.field(QStringLiteral("idEspece")) != idEspece)
                return refused(QStringLiteral("la taille n'est pas de cette espèce"));
            // A missing species row is not refused; the breed is saved with an empty species name.
            const auto species = store.selectOne(QStringLiteral("SELECT nomEspece FROM espece"
                                                                " WHERE accountId = ? AND idEspece = ?"),
                                                 {account, idEspece});
            const QString soins = request.field(QStringLiteral("soins"));
            // "soins" must be zero or more bracketed codes with no brackets inside. For example,
            // "" and "[A][B2]" pass, while "A", "[A", "[]" and "[[A]]" fail.
            static const QRegularExpression codeList(QStringLiteral("^(\\[[^\\[\\]]+\\])*$"));
            if (!codeList.match(soins).hasMatch())
                return refused(QStringLiteral("soins invalide"));
            // An update needs the breed to exist in this account; a new breed skips this check.
            if (!isNew && !store.selectOne(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? AND idRace = ?"),
                                           {account, id}))
                return refused(QStringLiteral("race introuvable"));
            // Excluding the breed's own id lets a breed be re-saved under its own name. The name
            // is compared as sent, untrimmed.
            if (store.selectOne(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? AND idEspece = ?"
                                               " AND nomRaceFr = ? AND idRace <> ?"),
                                {account, idEspece, name, id}))
                return StandinResponse::text(QStringLiteral("doublon"));

            // The order here must match both the INSERT column list after accountId and the UPDATE
            // SET list; changing one means changing all three. The size id, name and code come
            // from the size row.
            const QVariantList values = {
                idEspece,
                species ? species->value(QStringLiteral("nomEspece")).toString() : QString(),
                name,
                request.field(QStringLiteral("nomRaceEn")),
                size->value(QStringLiteral("idTaille")).toString(),
                size->value(QStringLiteral("taille")).toString(),
                size->value(QStringLiteral("codeTaille")).toString(),
                hours,
                price,
                actif,
                soins,
            };
            bool done = false;
            if (isNew) {
                // accountId is the first INSERT column, so it is placed before the shared values.
                QVariantList insert = {account};
                insert += values;
                done = store.exec(QStringLiteral("INSERT INTO race (accountId, idEspece, nomEspece, nomRaceFr, nomRaceEn,"
                                                 " idTaille, nomTaille, codeTaille, tempsExtra, tarifExtra, actif, soins)"
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  insert);
            } else {
                QVariantList update = values;
                // The last two placeholders are the WHERE clause's accountId and idRace.
                update << account << id;
                done = store.exec(QStringLiteral("UPDATE race SET idEspece = ?, nomEspece = ?, nomRaceFr = ?,"
                                                 " nomRaceEn = ?, idTaille = ?, nomTaille = ?, codeTaille = ?,"
                                                 " tempsExtra = ?, tarifExtra = ?, actif = ?, soins = ?"
                                                 " WHERE accountId = ? AND idRace = ?"),
                                  update);
            }
            // A failed save returns before the estimates are refreshed, so they are recomputed
            // only after a successful save.
            if (!done)
                return refused(QStringLiteral("enregistrement impossible"));
            // The animals' estimates follow their breed's price, time and services.
            AppointmentEditorRecords::refreshAnimalEstimates(store, account);
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
