#include "appointmentEditorRecords.h"

#include "salonRecords.h"

#include <QJsonArray>

namespace AppointmentEditorRecords {

std::optional<qint64> positiveId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

StandinResponse recordById(const StandinRequest &request, const StandinStore &store, const QString &table,
                           const QString &idColumn)
{
    const std::optional<qint64> id = positiveId(request.field(idColumn));
    if (!id)
        return StandinResponse::records(QJsonArray());
    return salonRecordList(store,
                           QStringLiteral("SELECT * FROM %1 WHERE accountId = ? AND %2 = ?").arg(table, idColumn),
                           {*request.accountId, *id});
}

} // namespace AppointmentEditorRecords
