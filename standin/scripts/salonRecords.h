#pragma once

#include "standinServer.h"
#include "standinStore.h"

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QVariantList>

#include <optional>

// Rows of the salon's record tables as the service sends them: the bookkeeping
// columns ("accountId", "rowKey") left out, every value a text, a NULL column an
// empty text, so that every record carries every key of its kind. The statement
// must select from the account's rows only.
QJsonArray salonRecords(const StandinStore &store, const QString &sql, const QVariantList &values);

// The same rows as a record-list answer.
StandinResponse salonRecordList(const StandinStore &store, const QString &sql, const QVariantList &values);

// A service date ("yyyy-MM-dd", ten characters), or nothing.
std::optional<QDate> serviceDate(const QString &text);
QString serviceDateText(const QDate &date);
