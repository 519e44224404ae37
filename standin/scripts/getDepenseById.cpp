// "getDepenseById.php": the account's expense "idDepense" as an array of one
// record; an empty array when the account has no such expense.
#include "salonRecords.h"

#include <QJsonArray>

void registerGetDepenseById(StandinServer &server)
{
    server.addScript(QStringLiteral("getDepenseById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         bool ok = false;
                         const qint64 id = request.field(QStringLiteral("idDepense")).toLongLong(&ok);
                         if (!ok || id <= 0)
                             return StandinResponse::records(QJsonArray());
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM depense"
                                                               " WHERE accountId = ? AND idDepense = ?"),
                                                {*request.accountId, id});
                     });
}
