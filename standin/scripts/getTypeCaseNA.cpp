// "getTypeCaseNA.php": the kinds of unavailability slot of the account, in the
// salon's order; reminders and the slots offered on the web are not among them.
#include "salonRecords.h"

void registerGetTypeCaseNA(StandinServer &server)
{
    server.addScript(QStringLiteral("getTypeCaseNA.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM typeCase WHERE accountId = ?"
                                                               " AND idTypeCase NOT IN ('-98', '-100')"
                                                               " ORDER BY rowKey"),
                                                {*request.accountId});
                     });
}
