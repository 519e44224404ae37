/*
 * Checks that CalendarCaseHoraireDataSource answers the calendar's questions (count, subject,
 * start and end, colour, all-day flag) straight from a list of CalendarCaseHoraire entries. The
 * source holds that list by reference, so edits made to the list after construction show through.
 * Indexes outside the list give empty or invalid values rather than failing. The placeholder entry
 * takes its times from Clock, and cleanup resets Clock after every test function so a time fixed
 * by one test never reaches the next.
 */
#include "platform/clock.h"
#include "records/calendarCaseHoraire.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every test date falls in May 2024, so only the day, hour and minute vary between entries; the
// minute defaults to zero.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

CalendarCaseHoraire entry(const QString &name, const QDateTime &from, const QDateTime &to,
                          bool allDay = false)
{
    // Each entry gets its own shared CaseHoraire carrying the same id as the entry, so a test can
    // read the id both from the entry and from the record behind it.
    auto record = std::make_shared<CaseHoraire>();
    record->idCaseHoraire = u"501"_s;
    return CalendarCaseHoraire{name, from, to, QColor(0xca, 0x2c, 0x92), allDay, u"501"_s, u"1"_s,
                               record};
}

} // namespace

class TestCalendarCaseHoraire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls cleanup after each test function, which undoes the Clock::setNow of placeholder.
    void cleanup() { Clock::reset(); }
    void emptyList();
    void answersFromEntries();
    void seesLaterChangesOfItsList();
    void indexOutsideTheList();
    void placeholder();
};

void TestCalendarCaseHoraire::emptyList()
{
    const QList<CalendarCaseHoraire> entries;
    const CalendarCaseHoraireDataSource source(entries);
    QCOMPARE(source.count(), 0);
}

void TestCalendarCaseHoraire::answersFromEntries()
{
    QList<CalendarCaseHoraire> entries = {
        entry(u"Filou"_s, at(6, 13, 30), at(6, 14, 15)),
        entry(u"Nuit"_s, at(6, 17), at(7, 10)), // runs into the next day
        entry(u"Annulation"_s, at(8, 9), at(8, 10), true),
    };
    const CalendarCaseHoraireDataSource source(entries);
    QCOMPARE(source.count(), 3);
    QCOMPARE(source.subject(0), u"Filou"_s);
    QCOMPARE(source.startTime(0), at(6, 13, 30));
    QCOMPARE(source.endTime(0), at(6, 14, 15));
    QCOMPARE(source.colour(0), QColor(0xca, 0x2c, 0x92));
    QVERIFY(!source.isAllDay(0));
    QCOMPARE(source.startTime(1), at(6, 17));
    QCOMPARE(source.endTime(1), at(7, 10));
    QVERIFY(source.isAllDay(2));
    // What the handlers of taps read of an entry.
    QCOMPARE(source.appointments().at(0).idCaseHoraire, u"501"_s);
    QCOMPARE(source.appointments().at(0).typeCase, u"1"_s);
    QCOMPARE(source.appointments().at(0).caseHoraire->idCaseHoraire, RecordText(u"501"_s));
    // Comparing addresses shows the source keeps the caller's list itself and not a copy of it,
    // which is why the next test sees changes made later.
    QCOMPARE(&source.appointments(), &entries);
}

void TestCalendarCaseHoraire::seesLaterChangesOfItsList()
{
    QList<CalendarCaseHoraire> entries = {entry(u"Filou"_s, at(6, 9), at(6, 10))};
    const CalendarCaseHoraireDataSource source(entries);

    entries.append(entry(u"Rex"_s, at(6, 11), at(6, 12), true));
    QCOMPARE(source.count(), 2);
    QCOMPARE(source.subject(1), u"Rex"_s);
    QVERIFY(source.isAllDay(1));

    entries[0].eventName = u"Filou (Côté)"_s;
    entries[0].background = Qt::red;
    QCOMPARE(source.subject(0), u"Filou (Côté)"_s);
    QCOMPARE(source.colour(0), QColor(Qt::red));

    // Replacing the whole list through the same variable also shows through, since the source
    // reads the variable and not the old elements.
    entries = {entry(u"Remplacé"_s, at(9, 8), at(9, 9))};
    QCOMPARE(source.count(), 1);
    QCOMPARE(source.subject(0), u"Remplacé"_s);

    entries.clear();
    QCOMPARE(source.count(), 0);
}

void TestCalendarCaseHoraire::indexOutsideTheList()
{
    const QList<CalendarCaseHoraire> entries = {entry(u"Filou"_s, at(6, 9), at(6, 10), true)};
    const CalendarCaseHoraireDataSource source(entries);
    // -1 lies below the range, 1 is one past the only entry, and 1000 is far past it; each gives
    // an empty subject, invalid times and colour, and false for all-day.
    for (const int index : {-1, 1, 1000}) {
        QCOMPARE(source.subject(index), QString());
        QVERIFY(!source.startTime(index).isValid());
        QVERIFY(!source.endTime(index).isValid());
        QVERIFY(!source.colour(index).isValid());
        QVERIFY(!source.isAllDay(index));
    }
}

void TestCalendarCaseHoraire::placeholder()
{
    const QDateTime now = at(6, 8, 15);
    Clock::setNow(now);
    // With Clock fixed at 8:15 on 6 May, both ends of the placeholder take that instant, so it
    // spans no time, and it carries no record.
    const CalendarCaseHoraire p = CalendarCaseHoraire::placeholder();
    QCOMPARE(p.eventName, QString());
    QCOMPARE(p.idCaseHoraire, QString());
    QCOMPARE(p.typeCase, QString());
    QCOMPARE(p.from, now);
    QCOMPARE(p.to, now);
    QCOMPARE(p.background, QColor(Qt::white));
    QVERIFY(!p.isAllDay);
    QVERIFY(!p.caseHoraire);
}

QTEST_GUILESS_MAIN(TestCalendarCaseHoraire)
#include "tst_calendarCaseHoraire.moc"
