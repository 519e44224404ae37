#pragma once

// The rows of a number field's table, the same in every editor's model: for each
// field and each road (the save with the focus still on the field, and after its
// focus rule ran), letters, a letter O for a zero, a unit and blanks, each
// refused, and a number as the control, sent as `sent`.
// Columns: "field" (int), "typed", "left" (the focus rule ran), "sentAs" (null:
// refused, nothing sent) and "sent".

#include <QString>
#include <QTest>

#include <initializer_list>

namespace NumberRows {

struct NumberField
{
    const char *name;
    int field;
    const char *number; // a number as the user types it
    const char *sentAs; // the form field the save sends it in
    const char *sent;   // what it sends
};

// `blanksSent`: an empty field is a zero for this editor, so blanks are sent
// as `blanksSent`; null: blanks are refused like letters.
inline void add(std::initializer_list<NumberField> fields, const char *kept = "focused", const char *left = "left",
                const char *blanksSent = nullptr)
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("sentAs");
    QTest::addColumn<QString>("sent");
    for (const NumberField &f : fields) {
        for (const bool ran : {false, true}) {
            const char *road = ran ? left : kept;
            for (const char *typed : {"abc", "4O", "15 km"})
                QTest::addRow("%s, %s, \"%s\"", f.name, road, typed)
                    << f.field << QString::fromUtf8(typed) << ran << QString() << QString();
            QTest::addRow("%s, %s, blanks", f.name, road)
                << f.field << QStringLiteral("   ") << ran
                << (blanksSent ? QString::fromLatin1(f.sentAs) : QString())
                << (blanksSent ? QString::fromLatin1(blanksSent) : QString());
            QTest::addRow("%s, %s, a number", f.name, road) << f.field << QString::fromUtf8(f.number) << ran
                                                            << QString::fromLatin1(f.sentAs) << QString::fromLatin1(f.sent);
        }
    }
}

} // namespace NumberRows
