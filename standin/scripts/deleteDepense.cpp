// "deleteDepense.php": removes the account's expense "idDepense". Answers
// "succes", or a text with "erreur" that says why nothing was removed.
#include "salonRecords.h"

void registerDeleteDepense(StandinServer &server)
{
    server.addScript(QStringLiteral("deleteDepense.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const qint64 account = *request.accountId;
                         bool ok = false;
                         // A non-numeric "idDepense" fails the parse, and zero or a negative id is
                         // refused before the store is queried.
                         const qint64 id = request.field(QStringLiteral("idDepense")).toLongLong(&ok);
                         if (!ok || id <= 0)
                             return StandinResponse::text(QStringLiteral("erreur: idDepense invalide"));
                         // The lookup only finds the expense within the caller's account. Another
                         // account's id is answered as "introuvable" and never reaches the DELETE.
                         const auto row = store.selectOne(
                             QStringLiteral("SELECT idDepense FROM depense WHERE accountId = ? AND idDepense = ?"),
                             {account, id});
                         if (!row)
                             return StandinResponse::text(QStringLiteral("erreur: dépense introuvable"));
                         // The account condition is repeated in the DELETE. A failing statement
                         // gets its own answer, distinct from the not-found case.
                         if (!store.exec(QStringLiteral("DELETE FROM depense WHERE accountId = ? AND idDepense = ?"),
                                         {account, id}))
                             return StandinResponse::text(QStringLiteral("erreur: suppression impossible"));
                         return StandinResponse::text(QStringLiteral("succes"));
                     });
}
