// "getSoinsByRaceToiletteur.php": the account's care services in use that the
// breed "idRace" lists (each code as "[code]" in its "soins") and that the groomer
// "idToiletteur" gives (its id among the service's ";"-separated "toiletteurs"),
// or any groomer for "1001" (all groomers). An unknown breed or groomer gives an
// empty list.
#include "appointmentEditorRecords.h"
#include "salonRecords.h"

#include <QJsonArray>
#include <QJsonObject>

void registerGetSoinsByRaceToiletteur(StandinServer &server)
{
    server.addScript(
        QStringLiteral("getSoinsByRaceToiletteur.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<qint64> race = AppointmentEditorRecords::positiveId(request.field(QStringLiteral("idRace")));
            const QString groomer = request.field(QStringLiteral("idToiletteur"));
            QJsonArray rows;
            const bool anyGroomer = groomer == QLatin1String("1001");
            if (!race || !AppointmentEditorRecords::positiveId(groomer))
                return StandinResponse::records(rows);
            const auto breed = store.selectOne(
                QStringLiteral("SELECT soins FROM race WHERE accountId = ? AND idRace = ?"), {account, *race});
            if (!breed)
                return StandinResponse::records(rows);
            const QString codes = breed->value(QStringLiteral("soins")).toString();
            const QJsonArray all = salonRecords(
                store, QStringLiteral("SELECT * FROM soins WHERE accountId = ? ORDER BY idSoins"), {account});
            for (const QJsonValue &value : all) {
                const QJsonObject row = value.toObject();
                const QString code = row.value(QStringLiteral("codeSoins")).toString();
                const QStringList givers = row.value(QStringLiteral("toiletteurs")).toString().split(QLatin1Char(';'));
                if (row.value(QStringLiteral("nonUtilise")).toString() == QLatin1String("1") || code.isEmpty()
                    || !codes.contains(QLatin1Char('[') + code + QLatin1Char(']')) || (!anyGroomer && !givers.contains(groomer)))
                    continue;
                rows.append(row);
            }
            return StandinResponse::records(rows);
        });
}
