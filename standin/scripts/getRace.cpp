// "getRace.php": every breed of the account, in the order they were recorded.
#include "salonRecords.h"

void registerGetRace(StandinServer &server)
{
    server.addScript(QStringLiteral("getRace.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM race WHERE accountId = ?"
                                                               " ORDER BY idRace"),
                                                {*request.accountId});
                     });
}
