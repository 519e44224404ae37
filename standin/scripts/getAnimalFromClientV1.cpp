// "getAnimalFromClientV1.php": the animals of the account's client "idClient", in
// the order they were recorded; with "addNew" "1" one more entry follows, last:
// the entry under which the editors offer a new animal ("Nouvel animal", id "0",
// no breed, no extras).
#include "appointmentEditorRecords.h"
#include "salonRecords.h"

#include <QJsonArray>
#include <QJsonObject>

void registerGetAnimalFromClientV1(StandinServer &server)
{
    server.addScript(
        QStringLiteral("getAnimalFromClientV1.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            QJsonArray rows;
            const QString client = request.field(QStringLiteral("idClient"));
            if (AppointmentEditorRecords::positiveId(client))
                rows = salonRecords(store,
                                    QStringLiteral("SELECT * FROM animal WHERE accountId = ? AND idClient = ?"
                                                   " ORDER BY idAnimal"),
                                    {*request.accountId, client});
            if (request.field(QStringLiteral("addNew")) == QLatin1String("1")) {
                rows.append(QJsonObject{
                    {QStringLiteral("idAnimal"), QStringLiteral("0")},
                    {QStringLiteral("idClient"), client},
                    {QStringLiteral("nomAnimal"), QStringLiteral("Nouvel animal")},
                    {QStringLiteral("idRace"), QStringLiteral("0")},
                    {QStringLiteral("nomRace"), QString()},
                    {QStringLiteral("soinsTempsExtra"), QStringLiteral("0")},
                    {QStringLiteral("tarifExtra"), QStringLiteral("0.00")},
                    {QStringLiteral("toiletteurPref"), QString()},
                    {QStringLiteral("note"), QString()},
                    {QStringLiteral("actif"), QStringLiteral("1")},
                });
            }
            return StandinResponse::records(rows);
        });
}
