#pragma once

// How a stored record's values read as a request sent them: the pending
// writes tell by them whether an older send landed, and a later save sent
// again writes the stored values as its request writes them.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace SentValues {

// Whether a stored text and a sent one say the same ("5" and "5.00" too).
bool same(const QString &a, const QString &b);
// A stored value as text (a number too); none: no such key, or no scalar there.
std::optional<QString> storedText(const QJsonObject &record, const QString &key);
// Whether a stored text reads as a request sent it: the same text, the same
// number, or a moment of which the request sent the day.
bool readsAs(const QString &stored, const QString &sent);
// A stored text written as the request writes it, told from how the request
// wrote the same field's stored text `before`: the day of a moment; a number
// with a decimal point with as many decimals as either has ("15" goes as
// "15.0" where "14.5" went); else as stored.
QString asSent(const QString &stored, const QString &before, const QString &sent);

// Where the record holds what a request's field sent: the key of the same
// name, else the one key whose value reads as the later send wrote it (or as
// the older one did, where the two differ): a request may name a field
// otherwise than the record ("noteClient2" for "note2"). Several keys that
// read alike leave the field unsure: `candidates` names them.
struct StoredKey
{
    std::optional<QString> key;
    QStringList candidates;
};
StoredKey storedKeyOf(const QJsonObject &record, const QString &field, const QString &later, const QString &older);

// The account's key, which every request carries and no record holds.
bool isAccountKey(const QString &field);

} // namespace SentValues
