// "updateAnimalRappel.php": the reminder of the account's animal "idAnimal" has
// been sent ("deltaDate" "0") or cancelled ("deltaDate" "-365", the reminder date
// moved a year back). The animal takes "rappelAEnvoyer" and its reminder date
// moves by "deltaDate" days; its reminders up to that date leave the calendar.
// Answers "succes", or a text with "error" that says why nothing changed.
#include "salonRecords.h"

void registerUpdateAnimalRappel(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateAnimalRappel.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            bool ok = false;
            const qint64 id = request.field(QStringLiteral("idAnimal")).toLongLong(&ok);
            if (!ok || id <= 0)
                return StandinResponse::text(QStringLiteral("error: idAnimal invalide"));
            const QString toSend = request.field(QStringLiteral("rappelAEnvoyer"));
            if (toSend != QLatin1String("0") && toSend != QLatin1String("1"))
                return StandinResponse::text(QStringLiteral("error: rappelAEnvoyer invalide"));
            const int delta = request.field(QStringLiteral("deltaDate")).toInt(&ok);
            if (!ok || delta < -3660 || delta > 3660)
                return StandinResponse::text(QStringLiteral("error: deltaDate invalide"));
            const auto animal = store.selectOne(QStringLiteral("SELECT dateRappel FROM animal"
                                                               " WHERE accountId = ? AND idAnimal = ?"),
                                                {account, id});
            if (!animal)
                return StandinResponse::text(QStringLiteral("error: animal introuvable"));
            const std::optional<QDate> reminder = serviceDate(animal->value(QStringLiteral("dateRappel")).toString());
            // An unreadable or missing date stays as it is.
            const QVariant newDate = reminder ? QVariant(serviceDateText(reminder->addDays(delta)))
                                              : animal->value(QStringLiteral("dateRappel")).toVariant();
            // The reminders still to handle: those up to the animal's reminder date
            // (every one when it has none).
            const QString upTo = reminder ? serviceDateText(*reminder) : QStringLiteral("9999-12-31");
            const QString animalId = QString::number(id);
            if (!store.transaction())
                return StandinResponse::text(QStringLiteral("error: modification impossible"));
            const bool done =
                store.exec(QStringLiteral("UPDATE animal SET rappelAEnvoyer = ?, dateRappel = ?"
                                          " WHERE accountId = ? AND idAnimal = ?"),
                           {toSend, newDate, account, id})
                && store.exec(QStringLiteral("DELETE FROM caseHoraire WHERE accountId = ? AND typeCase = '-98'"
                                             " AND idAnimal = ? AND dateJour <= ?"),
                              {account, animalId, upTo});
            if (!done || !store.commit()) {
                store.database().rollback();
                return StandinResponse::text(QStringLiteral("error: modification impossible"));
            }
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
