// "getAnimalFromClientV1.php": the animals of the account's client "idClient", in
// the order they were recorded; with "addNew" "1" one more entry follows, last:
// the entry under which the editors offer a new animal ("Nouvel animal", id "0",
// no breed, no extras, every other key of an animal empty).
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
                                    QStringLiteral("SELECT * FROM animalRecord WHERE accountId = ? AND idClient = ?"
                                                   " ORDER BY idAnimal"),
                                    {*request.accountId, client});
            if (request.field(QStringLiteral("addNew")) == QLatin1String("1")) {
                // Every key of an animal, as the rows before it carry them.
                QJsonObject entry;
                for (const QJsonValue &column :
                     store.select(QStringLiteral("SELECT name FROM pragma_table_info('animalRecord')"))) {
                    const QString name = column.toObject().value(QStringLiteral("name")).toString();
                    if (name != QLatin1String("accountId"))
                        entry.insert(name, QStringLiteral(""));
                }
                entry.insert(QStringLiteral("idAnimal"), QStringLiteral("0"));
                entry.insert(QStringLiteral("idClient"), client);
                entry.insert(QStringLiteral("nomAnimal"), QStringLiteral("Nouvel animal"));
                entry.insert(QStringLiteral("idRace"), QStringLiteral("0"));
                entry.insert(QStringLiteral("soinsTempsExtra"), QStringLiteral("0"));
                entry.insert(QStringLiteral("tarifExtra"), QStringLiteral("0.00"));
                entry.insert(QStringLiteral("actif"), QStringLiteral("1"));
                rows.append(entry);
            }
            return StandinResponse::records(rows);
        });
}
