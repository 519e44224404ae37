/*
 * Splits a search text into folded words and, for each word, keeps the digits it would carry as a
 * phone number. It then tests records: every word must be a substring of some folded text field
 * or, failing that, its digits must appear in some phone field's digits. matchingRows keeps the
 * matching rows in input order, and filter packs them into a JSON array.
 */
#include "searchText.h"

#include "utils/utils.h"

#include <QRegularExpression>

namespace {

QString folded(const QString &text)
{
    return removeAccent(text).toCaseFolded();
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits.append(c);
    }
    return digits;
}

bool readsAsPhone(const QString &word)
{
    static const QRegularExpression phone(QStringLiteral("^[0-9()+.\\-]+$"));
    // The digit check stops "-", "." or "()" alone from becoming an empty phone word, which every
    // phone's digits would contain.
    return phone.match(word).hasMatch() && !digitsOf(word).isEmpty();
}

} // namespace

SearchText::SearchText(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    for (const QString &word : words) {
        m_words.append(folded(word));
        // Both lists grow together, so index i of m_phoneWords always pairs with word i; a word
        // that is not a phone stores empty text.
        m_phoneWords.append(readsAsPhone(word) ? digitsOf(word) : QString());
    }
}

bool SearchText::matches(const QJsonObject &row, const QStringList &texts, const QStringList &phones) const
{
    if (m_words.isEmpty())
        return true;
    QStringList values;
    for (const QString &key : texts)
        values.append(folded(row.value(key).toString()));
    QStringList digits;
    for (const QString &key : phones) {
        const QString d = digitsOf(row.value(key).toString());
        if (!d.isEmpty())
            digits.append(d);
    }
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const QString &word = m_words.at(i);
        const QString &phone = m_phoneWords.at(i);
        bool found = false;
        for (const QString &value : values) {
            if (value.contains(word)) {
                found = true;
                break;
            }
        }
        // Phones are tried only when no text field holds the word: for "12-34" a text must contain
        // "12-34" literally, otherwise "1234" is looked for in each phone's digits.
        if (!found && !phone.isEmpty()) {
            for (const QString &d : digits) {
                if (d.contains(phone)) {
                    found = true;
                    break;
                }
            }
        }
        // One unmatched word rejects the row: words are combined with AND, and the fields with OR
        // for each word.
        if (!found)
            return false;
    }
    return true;
}

QList<QJsonObject> SearchText::matchingRows(const QJsonArray &rows, const QStringList &texts,
                                            const QStringList &phones) const
{
    QList<QJsonObject> found;
    for (const QJsonValue &row : rows) {
        const QJsonObject object = row.toObject();
        if (matches(object, texts, phones))
            found.append(object);
    }
    return found;
}

QJsonArray SearchText::filter(const QJsonArray &rows, const QStringList &texts, const QStringList &phones) const
{
    QJsonArray found;
    for (const QJsonObject &row : matchingRows(rows, texts, phones))
        found.append(row);
    return found;
}
