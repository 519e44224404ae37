// "insertJourneeConge.php": marks one groomer's day as holidays
// ("typeCaseHoraire" "-4") or as a day off ("-5"): one slot from the opening
// "hreOuverture" to the closing "hreFermeture" (decimal hours), in place of the
// day's earlier holidays or day off.
#include "salonRecords.h"
#include "slotWrites.h"

// Registers the script with the account key required. Every refusal is a plain "erreur: ..." text,
// and nothing is written until all checks pass.
void registerInsertJourneeConge(StandinServer &server)
{
    server.addScript(
        QStringLiteral("insertJourneeConge.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<QDate> day = serviceDate(request.field(QStringLiteral("dateJour")));
            const auto opening = SlotWrites::hoursField(request.field(QStringLiteral("hreOuverture")));
            const auto closing = SlotWrites::hoursField(request.field(QStringLiteral("hreFermeture")));
            const auto groomer =
                SlotWrites::groomerOf(store, account, request.field(QStringLiteral("idToiletteur")));
            const QString kind = request.field(QStringLiteral("typeCaseHoraire"));
            // The type is checked before the date, hours and groomer, so an unknown type is the
            // reported error even when other fields are also bad.
            if (kind != QLatin1String("-4") && kind != QLatin1String("-5"))
                return StandinResponse::text(QStringLiteral("erreur: type de congé inconnu"));
            if (!day)
                return StandinResponse::text(QStringLiteral("erreur: date invalide"));
            // Opening must come before closing, and closing may not pass 24. For example, 8.5 to
            // 17 is accepted, while 17 to 17 or 9 to 25 is refused.
            if (!opening || !closing || *opening >= *closing || *closing > 24)
                return StandinResponse::text(QStringLiteral("erreur: heures invalides"));
            if (!groomer)
                return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
            store.transaction();
            // Both "-4" and "-5" slots are deleted whatever the kind, so switching a day from
            // holidays to a day off leaves a single slot. The || stops after a failed delete, and
            // an insertSlot result of 0 counts as failure.
            if (!SlotWrites::deleteSlots(store, account, groomer->id, *day,
                                         {QStringLiteral("-4"), QStringLiteral("-5")})
                || SlotWrites::insertSlot(store, account, kind, *day, *groomer, *opening, *closing, QString()) == 0) {
                // Rolling back undoes the delete as well, so the day never loses its earlier slot
                // without gaining the new one.
                store.database().rollback();
                return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
            }
            store.commit();
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
