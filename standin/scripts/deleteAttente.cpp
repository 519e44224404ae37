// "deleteAttente.php": removes the account's waiting-list entry "idAttente".
// Answers "succes", or a text with "erreur" that says why nothing was removed.
#include "salonRecords.h"

void registerDeleteAttente(StandinServer &server)
{
    server.addScript(QStringLiteral("deleteAttente.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const qint64 account = *request.accountId;
                         bool ok = false;
                         // Text that is not a whole number fails the parse. Zero and negative ids
                         // are refused before any query runs.
                         const qint64 id = request.field(QStringLiteral("idAttente")).toLongLong(&ok);
                         if (!ok || id <= 0)
                             return StandinResponse::text(QStringLiteral("erreur: idAttente invalide"));
                         // The lookup is limited to the caller's account. An id belonging to
                         // another account therefore answers "introuvable" instead of reaching the
                         // DELETE.
                         const auto row = store.selectOne(
                             QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ? AND idAttente = ?"),
                             {account, id});
                         if (!row)
                             return StandinResponse::text(QStringLiteral("erreur: entrée introuvable"));
                         // The DELETE repeats the account condition. A failed statement answers
                         // with its own error, separate from the not-found answer.
                         if (!store.exec(QStringLiteral("DELETE FROM attente WHERE accountId = ? AND idAttente = ?"),
                                         {account, id}))
                             return StandinResponse::text(QStringLiteral("erreur: suppression impossible"));
                         return StandinResponse::text(QStringLiteral("succes"));
                     });
}
