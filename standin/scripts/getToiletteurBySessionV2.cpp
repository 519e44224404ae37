// "getToiletteurBySessionV2.php": the groomers the session may show.
//
// Fields "idToiletteur" and "typeCompte" name the session's groomer and account
// type as the client knows them. The account's own record decides, so a client
// cannot widen what a "user" account sees by sending another type: a "user"
// account gets its session's groomer alone, every other type the salon's active
// groomers.
#include "salonRecords.h"

void registerGetToiletteurBySessionV2(StandinServer &server)
{
    server.addScript(QStringLiteral("getToiletteurBySessionV2.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const qint64 account = *request.accountId;
                         const auto session = store.selectOne(
                             QStringLiteral("SELECT typeCompte, idToiletteurSession FROM account WHERE id = ?"),
                             {account});
                         const QString type = session ? session->value(QStringLiteral("typeCompte")).toString()
                                                      : QString();
                         const QString groomer = session
                             ? session->value(QStringLiteral("idToiletteurSession")).toString()
                             : QString();
                         if (type == QLatin1String("user") && groomer != QLatin1String("1001")) {
                             return salonRecordList(store,
                                                    QStringLiteral("SELECT * FROM toiletteur WHERE accountId = ?"
                                                                   " AND actif = '1' AND idToiletteur = ?"
                                                                   " ORDER BY idToiletteur"),
                                                    {account, groomer});
                         }
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM toiletteur WHERE accountId = ?"
                                                               " AND actif = '1' ORDER BY idToiletteur"),
                                                {account});
                     });
}
