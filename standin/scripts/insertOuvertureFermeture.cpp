// "insertOuvertureFermeture.php": the opening and closing hours of one
// groomer's day ("dateJour", "hreOuverture", "hreFermeture", "idToiletteur",
// decimal hours). The day's closed time becomes two slots, "-1" from midnight to
// the opening and "-2" from the closing to midnight, in place of the day's
// earlier ones.
#include "salonRecords.h"
#include "slotWrites.h"

// Registers the script with the account key required. It answers "succes", or an "erreur: ..."
// text with nothing written.
void registerInsertOuvertureFermeture(StandinServer &server)
{
    server.addScript(
        QStringLiteral("insertOuvertureFermeture.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<QDate> day = serviceDate(request.field(QStringLiteral("dateJour")));
            const auto opening = SlotWrites::hoursField(request.field(QStringLiteral("hreOuverture")));
            const auto closing = SlotWrites::hoursField(request.field(QStringLiteral("hreFermeture")));
            const auto groomer =
                SlotWrites::groomerOf(store, account, request.field(QStringLiteral("idToiletteur")));
            if (!day)
                return StandinResponse::text(QStringLiteral("erreur: date invalide"));
            // Same bounds as the holiday script: opening < closing <= 24. For example, 8 to 18 is
            // accepted and 18 to 8 is refused.
            if (!opening || !closing || *opening >= *closing || *closing > 24)
                return StandinResponse::text(QStringLiteral("erreur: heures invalides"));
            if (!groomer)
                return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
            store.transaction();
            // Only the day's "-1" and "-2" slots are replaced. Holidays, days off and appointments
            // stay untouched.
            bool ok = SlotWrites::deleteSlots(store, account, groomer->id, *day,
                                              {QStringLiteral("-1"), QStringLiteral("-2")});
            // With opening 0 there is no morning closed slot. For example, 8 to 18 gives "-1" from
            // 0 to 8 and "-2" from 18 to 24, while 0 to 24 leaves the day with no closed slot at
            // all.
            if (ok && *opening > 0)
                ok = SlotWrites::insertSlot(store, account, QStringLiteral("-1"), *day, *groomer, 0, *opening,
                                            QString()) != 0;
            // Runs only if the earlier steps succeeded, so one failure skips the remaining
            // inserts.
            if (ok && *closing < 24)
                ok = SlotWrites::insertSlot(store, account, QStringLiteral("-2"), *day, *groomer, *closing, 24,
                                            QString()) != 0;
            // Any failed step rolls back the whole day, including the deletion, so the earlier
            // slots come back.
            if (!ok) {
                store.database().rollback();
                return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
            }
            store.commit();
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
