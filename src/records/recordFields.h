#pragma once

// The field tables of the web service's records. Every record is a plain set of
// text fields, each absent when the service's object lacks its key or holds null.
// Each record type keeps one table of {JSON key, member} in the service's order,
// and fromJson, toJson and the generic tests all walk that table, so a key is
// written in one place only.

#include "utils/utils.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// One text field of a record: absent, or a text (the empty text included).
using RecordText = std::optional<QString>;

template<class Record>
struct RecordField
{
    QStringView key;                 // the JSON key
    RecordText Record::*member;      // where the value goes
    bool writtenBack = true;         // whether toJson writes it
};

template<class Record>
using RecordFieldTable = std::span<const RecordField<Record>>;

namespace RecordFieldsDetail {

// The position in `table` of the field of `key`, trying `guess` first; -1 when
// the table has no such field.
template<class Record>
int fieldIndex(RecordFieldTable<Record> table, const QString &key, int guess)
{
    const int count = int(table.size());
    if (guess >= 0 && guess < count && table[guess].key == key)
        return guess;
    for (int i = 0; i < count; ++i) {
        if (table[i].key == key)
            return i;
    }
    return -1;
}

} // namespace RecordFieldsDetail

// A record from one decoded object: a text becomes the field, a missing key or
// null leaves it absent, anything else makes the record (and so its answer)
// fail. Keys the table does not hold are ignored.
//
// The object is walked once, in its own order. The records of one answer share
// their keys, so the field found at each position is remembered (per thread and
// table) and tried first for the next record; every key is still compared.
template<class Record>
std::optional<Record> recordFromJson(const QJsonObject &object, RecordFieldTable<Record> table)
{
    struct Positions
    {
        const void *table = nullptr;
        QList<int> fields;
    };
    thread_local Positions positions;
    if (positions.table != table.data()) {
        positions.table = table.data();
        positions.fields.clear();
    }
    Record record;
    qsizetype position = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it, ++position) {
        if (position == positions.fields.size())
            positions.fields.append(-1);
        int &remembered = positions.fields[position];
        const int field = RecordFieldsDetail::fieldIndex(table, it.key(), remembered);
        remembered = field;
        if (field < 0)
            continue;
        const QJsonValueConstRef value = *it;
        if (value.isNull() || value.isUndefined())
            continue; // absent
        if (!value.isString())
            return std::nullopt;
        record.*table[field].member = value.toString();
    }
    return record;
}

// The record as a JSON object: every field of the table written back under its
// key, an absent field as null.
template<class Record>
QJsonObject recordToJson(const Record &record, RecordFieldTable<Record> table)
{
    QJsonObject object;
    for (const RecordField<Record> &field : table) {
        if (!field.writtenBack)
            continue;
        const RecordText &value = record.*field.member;
        object.insert(field.key, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
    }
    return object;
}

// What a text form or colour throws when the record lacks a field it shows. A
// ConversionError, so a caller catches every failure of a text form in one place.
class MissingFieldError : public ConversionError
{
public:
    explicit MissingFieldError(QStringView field);
};

// The field's text, or MissingFieldError naming it.
inline const QString &requireField(const RecordText &value, QStringView name)
{
    if (!value)
        throw MissingFieldError(name);
    return *value;
}

// The text of a field that a text form of a list shows as is: an absent field
// shows as nothing rather than failing the list.
inline QString shownText(const RecordText &value)
{
    return value.value_or(QString());
}

// The first record whose `id` field equals `id`, else the first record of the
// list; nothing only when the list is empty.
template<class Record>
std::optional<Record> findFirstById(const QList<Record> &list, RecordText Record::*field,
                                    const QString &id)
{
    if (list.isEmpty())
        return std::nullopt;
    for (const Record &record : list) {
        const RecordText &value = record.*field;
        if (value && *value == id)
            return record;
    }
    return list.first();
}
