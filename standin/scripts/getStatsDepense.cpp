// "getStatsDepense.php": the account's expenses from "dateDebut" to "dateFin" (both
// included), by date. Dates that are not service dates give no expense.
#include "salonRecords.h"

void registerGetStatsDepense(StandinServer &server)
{
    server.addScript(QStringLiteral("getStatsDepense.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // serviceDate turns each bound into a date or nothing.
                         const std::optional<QDate> from = serviceDate(request.field(QStringLiteral("dateDebut")));
                         const std::optional<QDate> to = serviceDate(request.field(QStringLiteral("dateFin")));
                         // A bound that is missing or unreadable gives an empty list rather than
                         // an open-ended range.
                         if (!from || !to)
                             return StandinResponse::records({});
                         // Both bounds are written back with serviceDateText. With dateDebut equal
                         // to dateFin, >= and <= hold only for that one day, so the answer is that
                         // day's expenses. A start later than the end matches nothing. Expenses on
                         // the same date follow idDepense order.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM depense WHERE accountId = ?"
                                                               " AND dateDepense >= ? AND dateDepense <= ?"
                                                               " ORDER BY dateDepense, idDepense"),
                                                {*request.accountId, serviceDateText(*from), serviceDateText(*to)});
                     });
}
