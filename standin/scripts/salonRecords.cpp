#include "salonRecords.h"

#include <QJsonObject>

QJsonArray salonRecords(const StandinStore &store, const QString &sql, const QVariantList &values)
{
    QJsonArray rows = store.select(sql, values);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        row.remove(QStringLiteral("accountId"));
        row.remove(QStringLiteral("rowKey"));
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
    if (text.size() != 10)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text.at(i) != QLatin1Char('-') : !text.at(i).isDigit() || text.at(i).unicode() > 127)
            return std::nullopt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString serviceDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
