// "getParam_V4.php": the salon's parameters, one record in an array.
#include "salonRecords.h"

void registerGetParamV4(StandinServer &server)
{
    server.addScript(QStringLiteral("getParam_V4.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // If the account holds more than one paramApp row, ORDER BY rowKey with
                         // LIMIT 1 keeps the lowest rowKey, so the array has at most one record
                         // and is empty when there is none.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM paramApp WHERE accountId = ?"
                                                               " ORDER BY rowKey LIMIT 1"),
                                                {*request.accountId});
                     });
}
