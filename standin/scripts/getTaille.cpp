// "getTaille.php": the sizes of every species of the account, species by species.
#include "salonRecords.h"

void registerGetTaille(StandinServer &server)
{
    server.addScript(QStringLiteral("getTaille.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM taille WHERE accountId = ?"
                                                               " ORDER BY CAST(idEspece AS INTEGER), idTaille"),
                                                {*request.accountId});
                     });
}
