// "getRequete.php": the account's stored queries, in the order they were made. Their
// statements stay on the service: the answer leaves "requeteSql" out.
#include "salonRecords.h"

void registerGetRequete(StandinServer &server)
{
    server.addScript(QStringLiteral("getRequete.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return salonRecordList(
                             store,
                             QStringLiteral("SELECT idRequete, titreRequete, descRequete, colEntetes, param1, param2,"
                                            " param3, param4, param5, param6 FROM requete WHERE accountId = ?"
                                            " ORDER BY idRequete"),
                             {*request.accountId});
                     });
}
