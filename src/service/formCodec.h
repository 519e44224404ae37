#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Ordered form fields of one request: the order is the order sent.
using FormFields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded in UTF-8: every byte outside
// A-Z a-z 0-9 - _ . ~ is percent-encoded ("+" is %2B, a blank %20).
QByteArray encodeForm(const FormFields &fields);
QByteArray percentEncode(const QString &text);

// Reads a form body the way a web service does: "+" is a blank, %XX are bytes of
// UTF-8 text. Malformed escapes are kept as they stand.
FormFields decodeForm(const QByteArray &body);

// The first value under name, or nothing.
std::optional<QString> formValue(const FormFields &fields, const QString &name);

// Decodes an answer's body by the charset of its content type: the registered
// names of UTF-8, ISO-8859-1 and US-ASCII; anything else, or none, reads as
// Latin-1. Bytes invalid in the named charset give no text.
std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &body);

enum class Charset { Utf8, Latin1, Ascii };
Charset charsetOfContentType(const QByteArray &contentType);
