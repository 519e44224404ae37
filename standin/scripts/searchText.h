#pragma once

// How the stand-in's search scripts match a search text with a record: the text
// is cut into words at blanks; a record matches when every word is found in one
// of its texts, letter case and accents aside ("eloise" finds "Éloïse"), or,
// for a word written as a phone number, in the digits of one of its phones. A
// text without words (empty or blanks only) matches every record.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// A client's three phones.
inline const QStringList kClientPhones = {QStringLiteral("tel"), QStringLiteral("telCell"),
                                          QStringLiteral("telMaison")};

struct SearchText
{
    explicit SearchText(const QString &text);

    // The record's fields `texts` (compared as texts) and `phones` (compared by
    // their digits).
    bool matches(const QJsonObject &row, const QStringList &texts, const QStringList &phones) const;
    // The rows that match, in their order.
    QList<QJsonObject> matchingRows(const QJsonArray &rows, const QStringList &texts,
                                    const QStringList &phones = {}) const;
    QJsonArray filter(const QJsonArray &rows, const QStringList &texts, const QStringList &phones = {}) const;

private:
    QStringList m_words;       // folded
    QStringList m_phoneWords;  // the digits of each word that reads as a phone number, else ""
};
