/*
 * Reads rows with NULL columns as empty text, strips the two bookkeeping keys from each row, wraps
 * the rows as a record-list answer, and reads and writes the ten-character service date.
 */
#include "salonRecords.h"

#include "utils/utils.h"

#include <QJsonObject>

QJsonArray salonRecords(const StandinStore &store, const QString &sql, const QVariantList &values)
{
    QJsonArray rows = store.select(sql, values, StandinStore::NullColumns::EmptyText);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        row.remove(QStringLiteral("accountId"));
        row.remove(QStringLiteral("rowKey"));
        // at() hands back a copy, so the edited row must be stored back.
        rows[i] = row;
    }
    return rows;
}

StandinResponse salonRecordList(const StandinStore &store, const QString &sql, const QVariantList &values)
{
    return StandinResponse::records(salonRecords(store, sql, values));
}

std::optional<QDate> serviceDate(const QString &text)
{
    // Only text of exactly ten characters reaches readServiceDay; any other length gives nothing.
    if (text.size() != 10)
        return std::nullopt;
    const QDate date = readServiceDay(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString serviceDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
