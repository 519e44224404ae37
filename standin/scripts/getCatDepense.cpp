// "getCatDepense.php": the account's expense categories, in the order they were made.
#include "salonRecords.h"

// Registered with KeyPolicy::Required; the lambda reads *request.accountId with no check of its
// own.
void registerGetCatDepense(StandinServer &server)
{
    server.addScript(QStringLiteral("getCatDepense.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // Ordering by idCatDepense gives the order the categories were made as
                         // long as their ids rise with each new one; the account id is bound, so
                         // no other account's categories appear.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM catDepense WHERE accountId = ?"
                                                               " ORDER BY idCatDepense"),
                                                {*request.accountId});
                     });
}
