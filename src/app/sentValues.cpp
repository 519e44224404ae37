/*
 * Reconciles a stored record's values with the texts a request sent. `same` and `readsAs` decide
 * whether a stored text matches a sent one, and `storedKeyOf` uses them, through `storedText`, to
 * find which key holds a field. `asSent` rewrites a stored value in the form the request used.
 */
#include "app/sentValues.h"

namespace SentValues {

bool same(const QString &a, const QString &b)
{
    if (a.trimmed() == b.trimmed())
        return true;
    bool readA = false;
    bool readB = false;
    const double x = a.trimmed().toDouble(&readA);
    const double y = b.trimmed().toDouble(&readB);
    // Both texts must parse as numbers, and the difference in either direction must be at most
    // 0.004. So "5" matches "5.003" but not "5.01".
    return readA && readB && x - y <= 0.004 && y - x <= 0.004;
}

std::optional<QString> storedText(const QJsonObject &record, const QString &key)
{
    const auto it = record.constFind(key);
    if (it == record.constEnd())
        return std::nullopt;
    if (it->isString())
        return it->toString();
    if (it->isDouble())
        return it->toVariant().toString();
    return std::nullopt;
}

bool readsAs(const QString &stored, const QString &sent)
{
    const QString day = sent.trimmed();
    // The trailing space means a sent "12" matches a stored "12 08:00" but not "123".
    return same(stored, sent) || (!day.isEmpty() && stored.trimmed().startsWith(day + QLatin1Char(' ')));
}

QString asSent(const QString &stored, const QString &before, const QString &sent)
{
    const QString was = before.trimmed();
    const QString wrote = sent.trimmed();
    // `before` was longer than what was sent, so the request sent only its first word. The stored
    // value is cut the same way.
    if (was != wrote && !wrote.isEmpty() && was.startsWith(wrote + QLatin1Char(' ')))
        return stored.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString text = stored.trimmed();
    bool number = false;
    bool sentNumber = false;
    const double x = text.toDouble(&number);
    wrote.toDouble(&sentNumber);
    const qsizetype sentPoint = wrote.indexOf(QLatin1Char('.'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (!number || !sentNumber || (sentPoint < 0 && point < 0))
        return stored;
    // Takes the larger decimal count of the two. A sent "14.5" and a stored "15" give 1, so the
    // result is "15.0".
    const int decimals = int(qMax(sentPoint < 0 ? 0 : wrote.size() - sentPoint - 1, point < 0 ? 0 : text.size() - point - 1));
    return QString::number(x, 'f', decimals);
}

StoredKey storedKeyOf(const QJsonObject &record, const QString &field, const QString &later, const QString &older)
{
    // A key with the field's own name wins, whatever its value.
    if (record.contains(field))
        return {field, {field}};
    QStringList candidates;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const std::optional<QString> text = storedText(record, it.key());
        if (!text)
            continue;
        const bool asLater = !later.trimmed().isEmpty() && readsAs(*text, later);
        const bool asOlder = !older.trimmed().isEmpty() && !same(older, later) && readsAs(*text, older);
        if (asLater || asOlder)
            candidates.append(it.key());
    }
    if (candidates.size() == 1)
        return {candidates.first(), candidates};
    // When no key matches, or several do, the field stays unsure.
    return {std::nullopt, candidates};
}

bool isAccountKey(const QString &field)
{
    return field == QLatin1String("license");
}

} // namespace SentValues
