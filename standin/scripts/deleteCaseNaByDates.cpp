// "deleteCaseNaByDates.php": removes the grey slots (the unavailability kinds)
// of the groomer "idToiletteur" ("1001" for every groomer) from "dateDeb" to
// "dateFin", both included. Appointments, money lines, reminders, day notes and
// offered slots stay.
#include "salonRecords.h"
#include "scheduleTemplates.h"

void registerDeleteCaseNaByDates(StandinServer &server)
{
    server.addScript(
        QStringLiteral("deleteCaseNaByDates.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<QDate> first = serviceDate(request.field(QStringLiteral("dateDeb")));
            const std::optional<QDate> last = serviceDate(request.field(QStringLiteral("dateFin")));
            // The first and last dates may be the same day; only a range that ends before it
            // starts is refused.
            if (!first || !last || *first > *last)
                return StandinResponse::text(QStringLiteral("erreur: dates invalides"));
            // The result is a list so that "1001" can expand to every groomer of the account. An
            // unknown groomer gives no list at all, and nothing is removed.
            const auto groomers =
                ScheduleTemplates::groomersOf(store, account, request.field(QStringLiteral("idToiletteur")));
            if (!groomers)
                return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
            // All groomers' deletions share one transaction, so the range is cleared for every
            // groomer or for none.
            store.transaction();
            for (const SlotWrites::Groomer &groomer : *groomers) {
                // The grey-slot condition is appended after the trailing "AND ". It restricts the
                // deletion to unavailability kinds, leaving the account, groomer and date limits
                // as they are.
                if (!store.exec(QStringLiteral("DELETE FROM caseHoraire WHERE accountId = ? AND idToiletteur = ?"
                                               " AND dateJour >= ? AND dateJour <= ? AND ")
                                    + ScheduleTemplates::kGreySlotCondition,
                                {account, groomer.id, serviceDateText(*first), serviceDateText(*last)})) {
                    // Rolling back also restores the slots already removed for earlier groomers in
                    // this loop.
                    store.database().rollback();
                    return StandinResponse::text(QStringLiteral("erreur: suppression impossible"));
                }
            }
            store.commit();
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
