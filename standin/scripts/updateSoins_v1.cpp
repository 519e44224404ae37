// "updateSoins_v1.php": creates ("idSoins" "0") or changes one care service of
// the account, then sets which breeds of its species it applies to: the breeds of
// "raceIds" (ids each followed by ",", ended by "9999999") list its code in their
// "soins" text ("[" + code + "]"), the others no longer do. A code already used by
// another service of the account answers "doublon"; a text with "error" says what
// was refused; "succes" when saved.
#include "appointmentEditorRecords.h"
#include "catalogueWrites.h"
#include "salonRecords.h"

#include <QSet>

using CatalogueWrites::refused;

namespace {

// This marker ends the "raceIds" list. It is skipped and never taken as a breed id.
constexpr auto kRaceIdsEnd = "9999999";

// The breeds named by "raceIds", or nothing when a piece is not an id.
std::optional<QSet<QString>> raceIdSet(const QString &text)
{
    QSet<QString> ids;
    // For example, "12,15,9999999" gives {"12", "15"}. Empty pieces are skipped, so an empty text
    // gives an empty set and no breed keeps the mark.
    for (const QString &piece : text.split(QLatin1Char(','))) {
        if (piece == QLatin1String(kRaceIdsEnd) || piece.isEmpty())
            continue;
        // The ids are kept as text so they can be compared with each breed's idRace text.
        if (!CatalogueWrites::recordId(piece))
            return std::nullopt;
        ids.insert(piece);
    }
    return ids;
}

// The breed's "soins" text with the service's mark as it must be: an old code's
// mark becomes the new one in place, or goes when the breed no longer has it.
QString withMark(QString soins, const QString &oldCode, const QString &code, bool applies)
{
    const QString oldMark = QLatin1Char('[') + oldCode + QLatin1Char(']');
    const QString mark = QLatin1Char('[') + code + QLatin1Char(']');
    // When the code is renamed, the old mark becomes the new one in place if the breed still
    // applies and lacks it. For example, "[A][B]" with old code "B" and new code "C" gives
    // "[A][C]". Any old mark that remains is then removed.
    if (!oldCode.isEmpty() && oldCode != code && soins.contains(oldMark)) {
        if (applies && !soins.contains(mark))
            soins.replace(soins.indexOf(oldMark), oldMark.size(), mark);
        soins.remove(oldMark);
    }
    // A mark is removed when the breed does not apply, or appended at the end when it applies and
    // is missing. For example, "[A]" with code "B" gives "[A][B]".
    if (!applies)
        soins.remove(mark);
    else if (!soins.contains(mark))
        soins += mark;
    return soins;
}

// A new care service is offered by every groomer of the salon, as the salon's
// other services are.
QString everyGroomer(const StandinStore &store, qint64 account)
{
    QStringList ids;
    for (const QJsonValue &row : store.select(QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ?"
                                                             " ORDER BY idToiletteur"),
                                              {account}))
        ids.append(row.toObject().value(QStringLiteral("idToiletteur")).toString());
    // The account's groomer ids are joined in idToiletteur order, for example "1;2;5". The result
    // is empty when the account has no groomer.
    return ids.join(QLatin1Char(';'));
}

} // namespace

void registerUpdateSoinsV1(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateSoins_v1.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            // saveTarget turns "idSoins" into isNew and id. A refusal from it answers through
            // refused.
            const auto target = CatalogueWrites::saveTarget(request.field(QStringLiteral("idSoins")));
            if (!target)
                return refused(QStringLiteral("idSoins invalide"));
            const bool isNew = target->isNew;
            const qint64 id = target->id;
            const QString desc = request.field(QStringLiteral("descSoins"));
            // The code is trimmed both for its checks and for storage. The description is only
            // checked trimmed and is stored as sent.
            const QString code = request.field(QStringLiteral("codeSoins")).trimmed();
            if (desc.trimmed().isEmpty())
                return refused(QStringLiteral("descSoins manquant"));
            if (code.isEmpty())
                return refused(QStringLiteral("codeSoins manquant"));
            // The species must belong to the account. Its idEspece and nomEspece are taken from
            // the record.
            const auto species = store.selectOne(QStringLiteral("SELECT idEspece, nomEspece FROM espece"
                                                                " WHERE accountId = ? AND idEspece = ?"),
                                                 {account, request.field(QStringLiteral("idEspece"))});
            if (!species)
                return refused(QStringLiteral("espèce inconnue"));
            const QString idEspece = species->value(QStringLiteral("idEspece")).toString();
            const QString price = request.field(QStringLiteral("tarifExtra"));
            const QString hours = request.field(QStringLiteral("soinsTempsExtra"));
            const QStringList flagNames = {QStringLiteral("inactif"), QStringLiteral("tempsAbsolu"),
                                           QStringLiteral("tarifAbsolu"), QStringLiteral("allRaces"),
                                           QStringLiteral("dispoWeb")};
            // invalidField checks the price, the time and the five flags. A non-empty result is
            // returned as the refusal.
            const QString invalid = CatalogueWrites::invalidField(
                request, {QStringLiteral("tarifExtra"), QStringLiteral("soinsTempsExtra")}, flagNames);
            if (!invalid.isEmpty())
                return refused(invalid);
            // The flags are kept in flagNames order: 0 inactif, 1 tempsAbsolu, 2 tarifAbsolu, 3
            // allRaces, 4 dispoWeb.
            QStringList flags;
            for (const QString &name : flagNames)
                flags.append(request.field(name));
            const std::optional<QSet<QString>> raceIds = raceIdSet(request.field(QStringLiteral("raceIds")));
            if (!raceIds)
                return refused(QStringLiteral("raceIds invalide"));

            // The old code is needed to move the breeds' marks, and the old display code to decide
            // the new one.
            QString oldCode;
            QString oldDisplay;
            if (!isNew) {
                const auto old = store.selectOne(QStringLiteral("SELECT codeSoins, codeDisplay FROM soins"
                                                                " WHERE accountId = ? AND idSoins = ?"),
                                                 {account, id});
                if (!old)
                    return refused(QStringLiteral("soin introuvable"));
                oldCode = old->value(QStringLiteral("codeSoins")).toString();
                oldDisplay = old->value(QStringLiteral("codeDisplay")).toString();
            }
            // The service's own id is excluded, so saving with an unchanged code is no doublon.
            const auto same = store.selectOne(QStringLiteral("SELECT idSoins FROM soins WHERE accountId = ?"
                                                             " AND codeSoins = ? AND idSoins <> ?"),
                                              {account, code, id});
            if (same)
                return StandinResponse::text(QStringLiteral("doublon"));
            // codeDisplay follows the code when the service is new, when the display is empty, or
            // when the display equalled the old code. For example, old code "T" with display "T"
            // and new code "TC" give "TC", while a display of "Toil" is kept.
            const QString display = isNew || oldDisplay.isEmpty() || oldDisplay == oldCode ? code : oldDisplay;

            if (!store.transaction())
                return refused(QStringLiteral("enregistrement impossible"));
            // inactif is stored as nonUtilise. The flags are reordered to fit tarifAbsolu,
            // tempsAbsolu, dispoWeb and allRaces in both column lists.
            const QVariantList values = {desc,     code,     display,  hours,    price,    idEspece,
                                         species->value(QStringLiteral("nomEspece")).toString(),
                                         flags[0], flags[2], flags[1], flags[4], flags[3]};
            bool done = false;
            if (isNew) {
                // The insert takes the account, the twelve values, desc again for descSoinsWeb,
                // and then the groomers, which makes 15 placeholders. isExtra and idSoinsParent
                // are fixed at '0'.
                QVariantList insert = {account};
                insert += values;
                done = store.exec(QStringLiteral("INSERT INTO soins (accountId, descSoins, codeSoins, codeDisplay,"
                                                 " soinsTempsExtra, tarifExtra, idEspece, nomEspece, nonUtilise,"
                                                 " tarifAbsolu, tempsAbsolu, dispoWeb, allRaces, descSoinsWeb, isExtra,"
                                                 " idSoinsParent, toiletteurs)"
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', ?)"),
                                  insert << desc << everyGroomer(store, account));
            } else {
                // An existing service keeps its descSoinsWeb, isExtra, idSoinsParent and
                // toiletteurs.
                QVariantList update = values;
                update << account << id;
                done = store.exec(QStringLiteral("UPDATE soins SET descSoins = ?, codeSoins = ?, codeDisplay = ?,"
                                                 " soinsTempsExtra = ?, tarifExtra = ?, idEspece = ?, nomEspece = ?,"
                                                 " nonUtilise = ?, tarifAbsolu = ?, tempsAbsolu = ?, dispoWeb = ?,"
                                                 " allRaces = ? WHERE accountId = ? AND idSoins = ?"),
                                  update);
            }
            // The breeds of the account list the service's code as "raceIds" says.
            const QJsonArray breeds = store.select(QStringLiteral("SELECT idRace, idEspece, soins FROM race"
                                                                  " WHERE accountId = ?"),
                                                   {account});
            // The loop stops at the first failed write. A breed of another species loses the mark
            // even when it is listed in raceIds.
            for (qsizetype i = 0; done && i < breeds.size(); ++i) {
                const QJsonObject breed = breeds.at(i).toObject();
                const QString breedId = breed.value(QStringLiteral("idRace")).toString();
                const QString soins = breed.value(QStringLiteral("soins")).toString();
                const bool applies = raceIds->contains(breedId)
                    && breed.value(QStringLiteral("idEspece")).toString() == idEspece;
                const QString changed = withMark(soins, oldCode, code, applies);
                // Only breeds whose text actually changed are written.
                if (changed != soins)
                    done = store.exec(QStringLiteral("UPDATE race SET soins = ? WHERE accountId = ? AND idRace = ?"),
                                      {changed, account, breedId});
            }
            // A failed write or commit rolls back the transaction, so neither the service nor any
            // breed change is kept.
            if (!done || !store.commit()) {
                store.database().rollback();
                return refused(QStringLiteral("enregistrement impossible"));
            }
            // The animals' estimates follow the services' prices and times.
            AppointmentEditorRecords::refreshAnimalEstimates(store, account);
            // The estimates are refreshed after the commit, outside the transaction, and the
            // answer is "succes" whatever that refresh does.
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
