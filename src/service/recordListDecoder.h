#pragma once

// The fast reader of the web service's record lists: the answer's UTF-8 bytes
// parsed straight into the records (simdjson's On-Demand parser), without the
// JSON document and its objects in between.
//
// It reads what the plain reader (recordListAnswer) reads, with the same
// outcome: a JSON array of objects, each key of the record's table holding a
// text (its field) or null (absent), keys of no field ignored. Where a
// reading could differ between the two parsers (a key of the table holding
// something else than a text or null, an unusual number or deep nesting under
// an ignored key, a text the fast parser refuses, bytes after the array), the
// fast reader leaves the decision to the plain reader, which decides it as
// before. It serves the record kinds whose fromJson is the plain walk of their
// field table (recordFromJson).

#include "records/recordFields.h"
#include "service/serviceClient.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RecordListDecoder {

// Receives the records of one answer, field by field. A field set twice in one
// object keeps its last value, as the plain reader does.
class Sink
{
public:
    virtual void reserve(qsizetype count) = 0;
    virtual void beginRecord() = 0;
    virtual void setText(int field, QString &&text) = 0;
    virtual void setAbsent(int field) = 0;

protected:
    ~Sink() = default;
};

// Reads `utf8` (valid UTF-8) as a list of records with the given UTF-8 keys.
// False when the fast reader does not decide the answer: the plain reader must.
bool decode(QByteArrayView utf8, const std::vector<std::string> &keys, Sink &sink);

// A large answer is read in parts of about this size, side by side on the
// part threads (half the cores, so that the interface thread keeps its own).
inline constexpr qsizetype kPartBytes = 2 * 1024 * 1024;

// Reads `utf8` as decode() does, in parts of about `partBytes` read side by
// side, each into the sink `sinkOf(part)` gives (parts in the answer's order,
// each sink used by one thread). The answer is cut between two records, where
// one object ends and the next begins; a cut that falls elsewhere (inside a
// text, or inside a value) makes its part unreadable, and the whole answer is
// then read in one part, into the sink sinkOf(0, 1) gives (which must be a
// fresh one). Returns the number of parts, or 0 when the fast reader does not
// decide the answer.
qsizetype decodeInParts(QByteArrayView utf8, const std::vector<std::string> &keys, qsizetype partBytes,
                        const std::function<Sink &(qsizetype part, qsizetype parts)> &sinkOf);

// The bytes the answer's JSON is read from: the body itself when the exchange
// read it as UTF-8 (less its byte-order mark, which the text does not hold)
// or as ASCII, else the decoded text in UTF-8. Nothing when the answer has no
// text (the exchange could not decode it); a pending body (not decoded yet) is
// checked by the same rules, without making its text.
std::optional<QByteArray> answerUtf8(const ServiceAnswer &answer);

// An answer read in parts side by side on the part threads (cut as
// decodeInParts cuts it), each part into a sink of its own: a caller takes the
// parts in order as they are read. Keeps the answer's bytes; waits for its
// parts when destroyed, so it must go before the sinks it was given.
class PartReading
{
public:
    PartReading(QByteArray utf8, const std::vector<std::string> &keys, qsizetype partBytes);
    ~PartReading();
    PartReading(const PartReading &) = delete;
    PartReading &operator=(const PartReading &) = delete;

    qsizetype count() const { return m_cuts.size() + 1; }
    // Starts reading every part into its sink.
    void start(const std::function<Sink &(qsizetype part)> &sinkOf);
    // Waits until the part is read: whether it reads.
    bool wait(qsizetype part);

private:
    QByteArray m_utf8;
    const std::vector<std::string> &m_keys;
    QList<qsizetype> m_cuts;
    QList<QFuture<bool>> m_parts;
};

// The keys of a field table in UTF-8, in its order.
template<class Record>
std::vector<std::string> utf8Keys(RecordFieldTable<Record> table)
{
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const RecordField<Record> &field : table)
        keys.push_back(field.key.toUtf8().toStdString());
    return keys;
}

template<class Record>
class ListSink final : public Sink
{
public:
    explicit ListSink(RecordFieldTable<Record> table)
        : m_table(table)
    {
    }
    QList<Record> records;

    void reserve(qsizetype count) override { records.reserve(count); }
    void beginRecord() override { m_current = &records.emplace_back(); }
    void setText(int field, QString &&text) override { (m_current->*m_table[field].member) = std::move(text); }
    void setAbsent(int field) override { (m_current->*m_table[field].member).reset(); }

private:
    RecordFieldTable<Record> m_table;
    Record *m_current = nullptr;
};

} // namespace RecordListDecoder

// The records of `utf8` by the fast reader alone, in parts of the answer (see
// decodeInParts); nothing when it leaves the decision to the plain reader.
template<class T>
std::optional<QList<QList<T>>> fastRecordParts(QByteArrayView utf8,
                                               qsizetype partBytes = RecordListDecoder::kPartBytes)
{
    static const std::vector<std::string> keys = RecordListDecoder::utf8Keys<T>(T::fields());
    std::vector<RecordListDecoder::ListSink<T>> sinks;
    const qsizetype parts = RecordListDecoder::decodeInParts(
        utf8, keys, partBytes, [&sinks](qsizetype part, qsizetype count) -> RecordListDecoder::Sink & {
            if (qsizetype(sinks.size()) != count) {
                sinks.clear();
                for (qsizetype i = 0; i < count; ++i)
                    sinks.emplace_back(T::fields());
            }
            return sinks[size_t(part)];
        });
    if (parts == 0)
        return std::nullopt;
    QList<QList<T>> lists;
    lists.reserve(parts);
    for (qsizetype i = 0; i < parts; ++i)
        lists.append(std::move(sinks[size_t(i)].records));
    return lists;
}

// The records of `utf8` by the fast reader alone, in one list.
template<class T>
std::optional<QList<T>> fastRecordList(QByteArrayView utf8, qsizetype partBytes = RecordListDecoder::kPartBytes)
{
    std::optional<QList<QList<T>>> parts = fastRecordParts<T>(utf8, partBytes);
    if (!parts)
        return std::nullopt;
    if (parts->size() == 1)
        return std::move(parts->first());
    QList<T> records;
    qsizetype count = 0;
    for (const QList<T> &part : *parts)
        count += part.size();
    records.reserve(count);
    for (QList<T> &part : *parts) {
        for (T &record : part)
            records.append(std::move(record));
        part.clear();
    }
    return records;
}

// recordListAnswer by the fast reader: the same records, or the same failure.
template<class T>
std::optional<QList<T>> fastRecordListAnswer(const ServiceAnswer &answer, StatusCheck check)
{
    if (!plainTextAnswer(answer, check))
        return std::nullopt;
    if (const std::optional<QByteArray> utf8 = RecordListDecoder::answerUtf8(answer)) {
        if (std::optional<QList<T>> records = fastRecordList<T>(*utf8))
            return records;
    }
    return recordListAnswer<T>(answer, check);
}
