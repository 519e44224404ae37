// "getStatut.php": the appointment statuses with their colours, in their order.
#include "salonRecords.h"

void registerGetStatut(StandinServer &server)
{
    server.addScript(QStringLiteral("getStatut.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // ordre is cast to INTEGER so "10" follows "2" instead of coming before
                         // it as text; statuses with an equal ordre keep rowKey order.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM statut WHERE accountId = ?"
                                                               " ORDER BY CAST(ordre AS INTEGER), rowKey"),
                                                {*request.accountId});
                     });
}
