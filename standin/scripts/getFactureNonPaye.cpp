// "getFactureNonPaye.php": the number of unpaid invoices of the account whose
// parameters hold this "idkey" and "token" (no "license"). Anything that names
// no account, blank values included, counts no invoice.
#include "salonRecords.h"

void registerGetFactureNonPaye(StandinServer &server)
{
    server.addScript(QStringLiteral("getFactureNonPaye.php"), KeyPolicy::None,
                     [](const StandinRequest &request, StandinStore &store) {
                         const QString idkey = request.field(QStringLiteral("idkey")).trimmed();
                         const QString token = request.field(QStringLiteral("token")).trimmed();
                         if (idkey.isEmpty() || token.isEmpty())
                             return StandinResponse::text(QStringLiteral("0"));
                         const auto row = store.selectOne(
                             QStringLiteral("SELECT COUNT(f.idFacture) AS nb FROM paramApp p"
                                            " JOIN facture f ON f.accountId = p.accountId AND f.payee = '0'"
                                            " WHERE p.idkey = ? AND p.token = ?"),
                             {idkey, token});
                         return StandinResponse::text(row ? row->value(QStringLiteral("nb")).toString()
                                                          : QStringLiteral("0"));
                     });
}
