#pragma once

// The rows of a number field's table, the same in every editor's model: for each
// field and each road (the save with the focus still on the field, and after its
// focus rule ran), letters, a letter O for a zero, a unit, blanks and an
// exponent, each refused as no number; a number beyond every range ("3000000000",
// "99999999999999999999999"), refused with the field's range; the field's own
// rows (a comma, signs, the range's edges); and a number as the control, sent as
// `sent`.
// Columns: "field" (int), "typed", "left" (the focus rule ran), "sentAs" (null:
// refused, nothing sent), "sent" and "message" (under the field; "" when sent).

#include <QString>
#include <QTest>

#include <initializer_list>

namespace NumberRows {

inline constexpr auto kNotANumber = "doit être un nombre";
inline constexpr auto kMoneyRange = "doit être entre -99 999.99 et 99 999.99";
inline constexpr auto kSignedMinutesRange = "doit être entre -1 440 et 1 440 minutes";
inline constexpr auto kMinutesRange = "doit être entre 0 et 1 440 minutes";
inline constexpr auto kDistanceRange = "doit être entre 0 et 10 000 km";
inline constexpr auto kRateRange = "doit être entre -1 et 1";

// A row of the field's own: `sent` null means refused with `message`.
struct TypedRow
{
    const char *typed;
    const char *sent;
    const char *message = nullptr;
};

// The edges of the money range and its signs, for a field sent as its money
// text.
inline const std::initializer_list<TypedRow> kMoneyRows = {
    {" 12,5 ", "12.50"},       {"-12,5", "-12.50"},          {"+12,5", "12.50"},
    {"99999.99", "99999.99"}, {"-99999.99", "-99999.99"}, {"100000", nullptr, kMoneyRange},
    {"-100000", nullptr, kMoneyRange}, {"99999.996", nullptr, kMoneyRange},
};

// The edges of the whole-minutes range and its signs, for a field sent as hours
// ("12,5" minutes are 13 as the field shows them).
inline const std::initializer_list<TypedRow> kSignedMinutesRows = {
    {"12,5", "0.21666666666666667"}, {"-15", "-0.25"}, {"1440", "24.0"}, {"-1440", "-24.0"},
    {"1441", nullptr, kSignedMinutesRange},
};

struct NumberField
{
    const char *name;
    int field;
    const char *number; // a number as the user types it
    const char *sentAs; // the form field the save sends it in
    const char *sent;   // what it sends
    const char *range = nullptr; // the field's range message (null: no range rows)
    std::initializer_list<TypedRow> rows = {};
};

// The columns of the rows below; `editor`: a first column "editor", for a
// table run over several editors.
inline void addColumns(bool editor = false)
{
    if (editor)
        QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("sentAs");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("message");
}

// `blanksSent`: an empty field is a zero for this editor, so blanks are sent
// as `blanksSent`; null: blanks are refused like letters. `editor` (for
// columns added with one): the editor the rows run over, named first.
inline void addRows(std::initializer_list<NumberField> fields, const char *kept = "focused", const char *left = "left",
                    const char *blanksSent = nullptr, const QString &editor = {})
{
    const auto row = [&editor](const char *name, const char *road, const QString &what) -> QTestData & {
        const QString tag = QString::fromUtf8(name) + QStringLiteral(", ") + QString::fromUtf8(road)
                            + QStringLiteral(", ") + what;
        if (editor.isEmpty())
            return QTest::newRow(qPrintable(tag));
        return QTest::newRow(qPrintable(editor + QStringLiteral(": ") + tag)) << editor;
    };
    const auto quoted = [](const char *typed) { return u'"' + QString::fromUtf8(typed) + u'"'; };
    const QString no = QString::fromUtf8(kNotANumber);
    for (const NumberField &f : fields) {
        for (const bool ran : {false, true}) {
            const char *road = ran ? left : kept;
            for (const char *typed : {"abc", "4O", "15 km", "1e3", "1E3"})
                row(f.name, road, quoted(typed)) << f.field << QString::fromUtf8(typed) << ran << QString()
                                                 << QString() << no;
            row(f.name, road, QStringLiteral("blanks"))
                << f.field << QStringLiteral("   ") << ran
                << (blanksSent ? QString::fromLatin1(f.sentAs) : QString())
                << (blanksSent ? QString::fromLatin1(blanksSent) : QString()) << (blanksSent ? QString() : no);
            if (f.range) {
                for (const char *typed : {"3000000000", "99999999999999999999999"})
                    row(f.name, road, quoted(typed)) << f.field << QString::fromUtf8(typed) << ran << QString()
                                                     << QString() << QString::fromUtf8(f.range);
            }
            for (const TypedRow &r : f.rows) {
                row(f.name, road, quoted(r.typed))
                    << f.field << QString::fromUtf8(r.typed) << ran
                    << (r.sent ? QString::fromLatin1(f.sentAs) : QString())
                    << (r.sent ? QString::fromLatin1(r.sent) : QString())
                    << (r.sent ? QString() : QString::fromUtf8(r.message));
            }
            row(f.name, road, QStringLiteral("a number"))
                << f.field << QString::fromUtf8(f.number) << ran << QString::fromLatin1(f.sentAs)
                << QString::fromLatin1(f.sent) << QString();
        }
    }
}

inline void add(std::initializer_list<NumberField> fields, const char *kept = "focused", const char *left = "left",
                const char *blanksSent = nullptr)
{
    addColumns();
    addRows(fields, kept, left, blanksSent);
}

} // namespace NumberRows
