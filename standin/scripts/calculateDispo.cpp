// "calculateDispo.php": recalculates the availabilities of one groomer's day
// ("idToiletteur", "dateJour"): the day's offered slots ("-100") are replaced by
// one for each free stretch of at least 15 minutes between the opening and the
// closing. Busy are the appointments that are not cancelled (an appointment of
// the day before that runs past midnight included) and the unavailability
// slots; the opening is the end of the day's "-1" slot, the closing the start of
// its "-2" slot, else the salon's hours. Answers "succes", or "error: ..." for a
// request it cannot read.
#include "salonRecords.h"
#include "slotWrites.h"

#include <algorithm>

namespace {

// Times are decimal hours, so 0.25 is the 15-minute shortest free stretch. Every comparison with
// it subtracts 1e-9, so a gap of exactly 0.25 that picked up a rounding error from the
// subtractions still counts.
constexpr double kShortestFree = 0.25;

struct Span
{
    double start;
    double end;
};

// Both times are stored as text. A row with an unreadable time, or whose end is not after its
// start, gives no span, so both loops below skip it as if it were absent.
std::optional<Span> spanOf(const QJsonObject &row)
{
    bool okStart = false;
    bool okEnd = false;
    const double start = row.value(QStringLiteral("hreDebut")).toString().toDouble(&okStart);
    const double end = row.value(QStringLiteral("hreFin")).toString().toDouble(&okEnd);
    if (!okStart || !okEnd || end <= start)
        return std::nullopt;
    return Span{start, end};
}

} // namespace

void registerCalculateDispo(StandinServer &server)
{
    server.addScript(
        QStringLiteral("calculateDispo.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<QDate> day = serviceDate(request.field(QStringLiteral("dateJour")));
            if (!day)
                return StandinResponse::text(QStringLiteral("error: date invalide"));
            const auto groomer =
                SlotWrites::groomerOf(store, account, request.field(QStringLiteral("idToiletteur")));
            if (!groomer)
                return StandinResponse::text(QStringLiteral("error: toiletteur inconnu"));

            // The salon's hours are only defaults; the day's "-1" and "-2" rows below replace
            // them.
            auto [opening, closing] = SlotWrites::salonHours(store, account);
            const QJsonArray rows = store.select(QStringLiteral("SELECT typeCase, idStatut, hreDebut, hreFin"
                                                                " FROM caseHoraire WHERE accountId = ?"
                                                                " AND idToiletteur = ? AND dateJour = ?"),
                                                 {account, groomer->id, serviceDateText(*day)});
            QList<Span> busy;
            bool openingSet = false;
            bool closingSet = false;
            for (const QJsonValue &value : rows) {
                const QJsonObject row = value.toObject();
                const QString kind = row.value(QStringLiteral("typeCase")).toString();
                const std::optional<Span> span = spanOf(row);
                // A row with status "99" is skipped whatever its kind, so it neither blocks time
                // nor moves the opening or the closing.
                if (!span || row.value(QStringLiteral("idStatut")).toString() == QLatin1String("99"))
                    continue;
                if (kind == QLatin1String("-1")) {
                    // The first "-1" row replaces the salon's opening even when it ends earlier.
                    // Later "-1" rows keep the latest end: rows ending at 8.5 and at 9 give an
                    // opening of 9.
                    opening = openingSet ? std::max(opening, span->end) : span->end;
                    openingSet = true;
                } else if (kind == QLatin1String("-2")) {
                    // Among several "-2" rows the earliest start wins, so the day closes at the
                    // first closing slot.
                    closing = closingSet ? std::min(closing, span->start) : span->start;
                    closingSet = true;
                } else if (kind == QLatin1String("1")
                           || (kind.startsWith(QLatin1Char('-')) && kind != QLatin1String("-98")
                               && kind != QLatin1String("-99") && kind != QLatin1String("-100"))) {
                    // Busy kinds are "1" and any negative kind except "-98", "-99" and "-100".
                    // "-100" is left out because those are the slots being rebuilt.
                    busy.append(*span);
                }
            }
            // A previous-day appointment ending past 24 blocks the start of today. For example,
            // 22.5 to 25.5 becomes a busy span from 0 to 1.5.
            const QJsonArray overnight = store.select(QStringLiteral("SELECT typeCase, idStatut, hreDebut, hreFin"
                                                                     " FROM caseHoraire WHERE accountId = ?"
                                                                     " AND idToiletteur = ? AND dateJour = ?"
                                                                     " AND typeCase = '1'"
                                                                     " AND CAST(hreFin AS REAL) > 24"),
                                                      {account, groomer->id, serviceDateText(day->addDays(-1))});
            for (const QJsonValue &value : overnight) {
                const QJsonObject row = value.toObject();
                const std::optional<Span> span = spanOf(row);
                if (span && row.value(QStringLiteral("idStatut")).toString() != QLatin1String("99"))
                    busy.append({0, span->end - 24});
            }
            // The sweep below needs spans in start order, because it only ever moves `t` forward.
            std::sort(busy.begin(), busy.end(), [](const Span &a, const Span &b) { return a.start < b.start; });

            QList<Span> free;
            // `t` is the end of everything busy so far. It starts at the opening, so a busy span
            // ending before the opening leaves it unchanged through the max below.
            double t = opening;
            for (const Span &span : busy) {
                // With an opening of 9, busy spans 10–11 and 10.5–12, and a closing of 17: the gap
                // 9–10 is kept and `t` becomes 11. The 10.5 start then gives a negative gap and
                // `t` becomes 12. The trailing stretch 12–17 is then added after the loop.
                if (span.start - t >= kShortestFree - 1e-9 && t < closing)
                    free.append({t, std::min(span.start, closing)});
                t = std::max(t, span.end);
            }
            if (closing - t >= kShortestFree - 1e-9)
                free.append({t, closing});

            // The delete and the inserts share one transaction. Any failure rolls back to the
            // day's previous "-100" slots, so the day is never left half rebuilt.
            store.transaction();
            // Only the day's "-100" slots are removed; every other kind stays untouched.
            bool ok = SlotWrites::deleteSlots(store, account, groomer->id, *day, {QStringLiteral("-100")});
            for (const Span &span : free) {
                if (!ok)
                    break;
                // Clipping to the closing can shorten a gap below the limit. With `t` at 16.9, a
                // busy span at 18 and a closing of 17, the stretch 16.9–17 is dropped here.
                if (span.end - span.start >= kShortestFree - 1e-9)
                    ok = SlotWrites::insertSlot(store, account, QStringLiteral("-100"), *day, *groomer, span.start,
                                                span.end, QString()) != 0;
            }
            if (!ok) {
                store.database().rollback();
                return StandinResponse::text(QStringLiteral("error: enregistrement impossible"));
            }
            store.commit();
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
