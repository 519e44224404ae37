// "updateAnimalRappelToday.php": the client editor sent the reminder of the
// account's animal "idAnimal" today; the animal takes "rappelAEnvoyer" ("0": its
// reminder is no longer to be sent). Answers "succes", or a text with "error"
// that says why nothing changed.
#include "salonRecords.h"

void registerUpdateAnimalRappelToday(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateAnimalRappelToday.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            bool ok = false;
            const qint64 id = request.field(QStringLiteral("idAnimal")).toLongLong(&ok);
            if (!ok || id <= 0)
                return StandinResponse::text(QStringLiteral("error: idAnimal invalide"));
            const QString toSend = request.field(QStringLiteral("rappelAEnvoyer"));
            if (toSend != QLatin1String("0") && toSend != QLatin1String("1"))
                return StandinResponse::text(QStringLiteral("error: rappelAEnvoyer invalide"));
            if (!store.selectOne(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ? AND idAnimal = ?"),
                                 {account, id}))
                return StandinResponse::text(QStringLiteral("error: animal introuvable"));
            if (!store.exec(QStringLiteral("UPDATE animal SET rappelAEnvoyer = ? WHERE accountId = ? AND idAnimal = ?"),
                            {toSend, account, id}))
                return StandinResponse::text(QStringLiteral("error: modification impossible"));
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
