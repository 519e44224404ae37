// "updateCaseStatut.php": sets the status "idStatut" of the account's slot
// "idCaseHoraire". An appointment also takes the colour of its new status, as the
// calendar shows it. Answers "succes", or a text with "error" that says why
// nothing changed.
#include "salonRecords.h"

// Every query below filters on this account, so a status or slot of another account is never found
// or changed.
void registerUpdateCaseStatut(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateCaseStatut.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            bool ok = false;
            // toLongLong leaves ok false for text such as "" or "abc". Zero and negative ids are
            // refused as well, so "0" cannot stand for a new slot here.
            const qint64 id = request.field(QStringLiteral("idCaseHoraire")).toLongLong(&ok);
            if (!ok || id <= 0)
                return StandinResponse::text(QStringLiteral("error: idCaseHoraire invalide"));
            const QString statut = request.field(QStringLiteral("idStatut"));
            // The status is looked up before its emptiness is tested. An empty idStatut is refused
            // either way, with the same "statut inconnu" text.
            const auto status = store.selectOne(QStringLiteral("SELECT couleur, descCouleur FROM statut"
                                                               " WHERE accountId = ? AND idStatut = ?"),
                                                {account, statut});
            if (statut.isEmpty() || !status)
                return StandinResponse::text(QStringLiteral("error: statut inconnu"));
            const auto slot = store.selectOne(QStringLiteral("SELECT typeCase FROM caseHoraire"
                                                             " WHERE accountId = ? AND idCaseHoraire = ?"),
                                              {account, id});
            if (!slot)
                return StandinResponse::text(QStringLiteral("error: RDV introuvable"));
            bool done;
            // Only a typeCase "1" slot, an appointment, takes the status's couleur and
            // descCouleur. Other kinds of slot keep their own colour and receive only the new
            // idStatut.
            if (slot->value(QStringLiteral("typeCase")).toString() == QLatin1String("1")) {
                done = store.exec(QStringLiteral("UPDATE caseHoraire SET idStatut = ?, couleur = ?, descCouleur = ?"
                                                 " WHERE accountId = ? AND idCaseHoraire = ?"),
                                  {statut, status->value(QStringLiteral("couleur")).toString(),
                                   status->value(QStringLiteral("descCouleur")).toString(), account, id});
            } else {
                done = store.exec(QStringLiteral("UPDATE caseHoraire SET idStatut = ?"
                                                 " WHERE accountId = ? AND idCaseHoraire = ?"),
                                  {statut, account, id});
            }
            // When exec reports failure, the answer is an error text and not "succes".
            if (!done)
                return StandinResponse::text(QStringLiteral("error: modification impossible"));
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
