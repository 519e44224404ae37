// The calendar's entries made from slot records: classification, times, texts,
// appointments past midnight, cancellation stacks, group entries and their
// colours, columns of the all-groomers mode, and what a partial refresh removes.
#include "calendar/calendarEntries.h"
#include "utils/utils.h"

#include <QLocale>
#include <QTest>

// Registers the view type with Qt's meta-type system, which QTest::addColumn and QFETCH need
// before a data row can carry a CalendarViewType.
Q_DECLARE_METATYPE(CalendarViewType)

namespace {

// The day most records are placed on, written as an ISO date. The at() helper reads dates with
// Qt::ISODate, and a record dated "15/05/2024" is counted as skipped further down.
const QString kDay = QStringLiteral("2024-05-15");

// Builds one appointment record. Hours are decimal hour strings: "10.25" is 10:15, and values
// above 24 run into the following days ("34" is 10:00 the next day). Client 1 gets the accented
// names that the stack text checks for. Any other number n gets "Client n"/"Nom n", so tests can
// make groups of one client or of several.
CaseHoraire appointment(const QString &id, const QString &date, const QString &start, const QString &end,
                        const QString &status = QStringLiteral("1"), int client = 1,
                        const QString &code = QStringLiteral("TC"))
{
    CaseHoraire r;
    // Kind "1" is the appointment. The classification test overwrites it to send the same fields
    // through every other kind.
    r.typeCase = QStringLiteral("1");
    r.idCaseHoraire = id;
    // The client id is what decides whether a group is a client group: groupColour and
    // clientGroupText only change this number between their cases.
    r.idClient = QString::number(client);
    r.prenomClient = client == 1 ? QStringLiteral("Éloïse") : QStringLiteral("Client%1").arg(client);
    r.nomClient = client == 1 ? QStringLiteral("Tremblay") : QStringLiteral("Nom%1").arg(client);
    r.nomAnimal = QStringLiteral("Béluga");
    r.nomFr = QStringLiteral("Bichon maltais");
    r.idStatut = status;
    r.dateJour = date;
    r.hreDebut = start;
    r.hreFin = end;
    r.codeSoins = code;
    r.codeSoinsExtras = QString();
    r.descFr = QStringLiteral("Rendez-vous");
    // Ten digits with no separators. The reminder and stack texts expect it as 514-555-1234, so
    // the conversion formats it, while a six-digit number ("819555") comes out unchanged.
    r.tel = QStringLiteral("5145551234");
    r.telCell = QStringLiteral("5145551234");
    // Status 7 gets its own record colour. The groupColour rows expecting 0xFF7A7A7A read it from
    // here, and those expecting 0xFF2196F3 read the other colour.
    r.couleur = status == QLatin1String("7") ? QStringLiteral("#7A7A7A") : QStringLiteral("#2196F3");
    r.prixFinal = QStringLiteral("50");
    r.noteRDV = QString();
    // Groomer "1" is the first id of allRules' columns, so every appointment not passed through
    // ofGroomer lands in column 0.
    r.idToiletteur = QStringLiteral("1");
    r.prenomToiletteur = QStringLiteral("Sophie");
    return r;
}

// Builds a non-appointment record of any kind. The status is empty unless given, because a status
// of 99 is what marks a slot as cancelled in the classification rows.
CaseHoraire slot(const QString &type, const QString &id, const QString &date, const QString &start,
                 const QString &end, const QString &status = QString())
{
    CaseHoraire r;
    r.typeCase = type;
    r.idCaseHoraire = id;
    r.idStatut = status;
    r.dateJour = date;
    r.hreDebut = start;
    r.hreFin = end;
    r.descFr = QStringLiteral("Dîner");
    // The markup is there on purpose: the day-note test expects this exact string back, so the
    // conversion neither strips nor renders it.
    r.noteRDV = QStringLiteral("Note <b>du</b> jour");
    r.couleur = QStringLiteral("#9E9E9E");
    r.prixFinal = QStringLiteral("25.00");
    r.nomAnimal = QStringLiteral("Béluga");
    r.tel = QStringLiteral("5145551234");
    r.idToiletteur = QStringLiteral("1");
    r.prenomToiletteur = QStringLiteral("Sophie");
    return r;
}

// Takes the record by value and returns a changed copy, so the same appointment() call can be
// aimed at another column. Only the id places a record; the first name is ignored.
CaseHoraire ofGroomer(CaseHoraire r, const QString &id, const QString &name)
{
    r.idToiletteur = id;
    r.prenomToiletteur = name;
    return r;
}

// Calendar hours 7 to 20: slots are clamped to this range and stays past midnight are cut at it.
// The 15-minute interval leaves short appointments at their own length.
CalendarEntryRules singleRules(CalendarViewType view = CalendarViewType::Week)
{
    CalendarEntryRules rules;
    rules.view = view;
    rules.calendarStartHour = 7;
    rules.calendarEndHour = 20;
    rules.calendarInterval = 15;
    return rules;
}

// Starts from singleRules so the hours stay 7 to 20. It adds all-groomers mode, a 30-minute
// interval and three columns; a column's index is its id's position in columnIds.
CalendarEntryRules allRules(CalendarViewType view = CalendarViewType::Week)
{
    CalendarEntryRules rules = singleRules(view);
    rules.allEmployees = true;
    rules.calendarInterval = 30;
    // A record whose groomer id is not in this list is skipped and counted, whatever its first
    // name.
    rules.columnIds = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    return rules;
}

// The records are handed over in one shared, const list, so entries can point into it.
// allGroomersColumns relies on this when it compares the day note's record pointer across columns.
CalendarConversion convert(const QList<CaseHoraire> &records, const CalendarEntryRules &rules)
{
    return convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(records), rules);
}

// Builds a local wall-clock date-time from an ISO date and a time. Expectations are thus stated as
// clock readings, even on clock-change days.
QDateTime at(const QString &date, int hour, int minute = 0)
{
    return QDateTime(QDate::fromString(date, Qt::ISODate), QTime(hour, minute));
}

// Status colours as a loaded session would hold them. Ids 101 and 102 are never given to a record
// here, yet group entries take their colours: 101 for two clients of status 1, 102 for one client.
QList<StatutInfo> statuses()
{
    QList<StatutInfo> list;
    // Statuses 8 and 9 are absent on purpose, so groupColour can test statuses the list does not
    // know.
    const std::pair<const char *, const char *> colours[] = {{"1", "#111111"}, {"2", "#222222"}, {"3", "#333333"},
                                                             {"6", "#666666"}, {"7", "#777777"}, {"101", "#A1A1A1"},
                                                             {"102", "#A2A2A2"}};
    for (const auto &[id, colour] : colours) {
        StatutInfo s;
        s.idStatut = QString::fromLatin1(id);
        s.couleur = QString::fromLatin1(colour);
        list.append(s);
    }
    return list;
}

} // namespace

// Each data-driven slot is paired with a _data slot that QTest runs first to fill its rows.
class TestCalendarEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void classification_data();
    void classification();
    void minimumLength_data();
    void minimumLength();
    void textByView_data();
    void textByView();
    void wallClockTimesOnClockChangeDays_data();
    void wallClockTimesOnClockChangeDays();
    void timesAsTheUtilityMakesThem_data();
    void timesAsTheUtilityMakesThem();
    void clampedToTheCalendarHours();
    void dayNoteAllDayOutsideTheMonthView_data();
    void dayNoteAllDayOutsideTheMonthView();
    void reminderEntry();
    void cancellationStacks_data();
    void cancellationStacks();
    void cancellationStackText();
    void pastMidnight_data();
    void pastMidnight();
    void pastMidnightText();
    void groupText();
    void clientGroupText();
    void groupingByViewAndOption_data();
    void groupingByViewAndOption();
    void groupColour_data();
    void groupColour();
    void allGroomersColumns();
    void unconvertibleRecordsAreLeftOutAndCounted();
    void timesOutOfReachAreLeftOut_data();
    void timesOutOfReachAreLeftOut();
    void removeRefreshedEntries_data();
    void removeRefreshedEntries();
};

// One record per row, starting at 10. An hreFin past 24 makes it a stay past midnight, and status
// "99" marks it cancelled.
void TestCalendarEntries::classification_data()
{
    QTest::addColumn<QString>("typeCase");
    QTest::addColumn<QString>("idStatut");
    QTest::addColumn<QString>("hreFin");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("entryType"); // the kind of the first entry
    QTest::addColumn<bool>("allDay");

    // A cancelled appointment becomes a single all-day stack entry of kind -1000, even when it
    // runs past midnight.
    QTest::newRow("cancelled appointment: a stack") << "1" << "99" << "11" << 1 << "-1000" << true;
    QTest::newRow("cancelled appointment past midnight: a stack") << "1" << "99" << "34" << 1 << "-1000" << true;
    QTest::newRow("appointment") << "1" << "3" << "11" << 1 << "1" << false;
    QTest::newRow("appointment ending at 24") << "1" << "3" << "24" << 1 << "1" << false;
    // An end of "34" splits the stay at midnight into two entries, both of kind "1".
    QTest::newRow("appointment past midnight: two parts") << "1" << "3" << "34" << 2 << "1" << false;
    // A reminder keeps its kind and stays timed, even with the cancelled status.
    QTest::newRow("reminder") << "-98" << "1" << "10.25" << 1 << "-98" << false;
    QTest::newRow("reminder, whatever its status") << "-98" << "99" << "10.25" << 1 << "-98" << false;
    // A cancelled money line, a cancelled slot and an unknown kind of 0 or more give no entry, yet
    // none of them is counted as skipped.
    QTest::newRow("cancelled money line") << "0" << "99" << "11" << 0 << "" << false;
    QTest::newRow("money line") << "0" << "" << "11" << 1 << "0" << false;
    QTest::newRow("another kind of 0 or more") << "5" << "" << "11" << 0 << "" << false;
    QTest::newRow("cancelled slot") << "-7" << "99" << "11" << 0 << "" << false;
    QTest::newRow("lunch") << "-3" << "" << "11" << 1 << "-3" << false;
    QTest::newRow("closed before opening") << "-1" << "" << "11" << 1 << "-1" << false;
    QTest::newRow("day note") << "-99" << "" << "11" << 1 << "-99" << true;
    QTest::newRow("offered slot") << "-100" << "" << "11" << 1 << "-100" << false;
    // Only a kind that cannot be read at all raises the skipped count.
    QTest::newRow("unreadable kind") << "x" << "" << "11" << 0 << "" << false;
}

// Builds every row's record as an appointment and then overwrites its kind. The rows therefore
// differ only in kind, status and end.
void TestCalendarEntries::classification()
{
    QFETCH(QString, typeCase);
    QFETCH(QString, idStatut);
    QFETCH(QString, hreFin);
    QFETCH(int, entries);
    QFETCH(QString, entryType);
    QFETCH(bool, allDay);
    CaseHoraire record = appointment(QStringLiteral("7"), kDay, QStringLiteral("10"), hreFin, idStatut);
    record.typeCase = typeCase;
    const CalendarConversion c = convert({record}, singleRules());
    QCOMPARE(c.single.size(), entries);
    // Only the unreadable kind counts as skipped. The other rows with no entry are dropped
    // silently.
    QCOMPARE(c.skipped, typeCase == QLatin1String("x") ? 1 : 0);
    if (entries == 0)
        return;
    QCOMPARE(c.single.first().typeCase, entryType);
    QCOMPARE(c.single.first().isAllDay, allDay);
    // Each entry keeps a pointer to the record it was made from; here it is the first entry's
    // record that is checked.
    QCOMPARE(c.single.first().caseHoraire->idCaseHoraire, record.idCaseHoraire);
}

// For each interval, checks how long a 10:00 appointment is drawn.
void TestCalendarEntries::minimumLength_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("hreFin");
    QTest::addColumn<int>("minutes");
    // 10 + 20/60 is printed with 17 significant digits, so the decimal reads back as exactly 10:20
    // rather than a second short.
    const QString twenty = QString::number(10 + 20.0 / 60, 'g', 17);
    // At an interval of 30, a 20-minute or zero-length appointment is drawn 30 minutes long.
    QTest::newRow("20 minutes at 30: drawn 30") << 30 << twenty << 30;
    QTest::newRow("20 minutes at 15: kept 20") << 15 << twenty << 20;
    QTest::newRow("45 minutes at 30") << 30 << "10.75" << 45;
    QTest::newRow("no length at 30") << 30 << "10" << 30;
    // At an interval of 15 no minimum applies, so an appointment with no length stays at 0
    // minutes.
    QTest::newRow("no length at 15") << 15 << "10" << 0;
}

// Only the end moves: the start is always 10:00, and the length is compared in seconds.
void TestCalendarEntries::minimumLength()
{
    QFETCH(int, interval);
    QFETCH(QString, hreFin);
    QFETCH(int, minutes);
    CalendarEntryRules rules = singleRules();
    rules.calendarInterval = interval;
    const CalendarConversion c =
        convert({appointment(QStringLiteral("1"), kDay, QStringLiteral("10"), hreFin)}, rules);
    QCOMPARE(c.single.size(), 1);
    // The start is never shifted, whatever the length.
    QCOMPARE(c.single.first().from, at(kDay, 10));
    QCOMPARE(c.single.first().from.secsTo(c.single.first().to), minutes * 60);
}

// form 0 is the long text, 1 the short text and 2 the single-line text. The day view shows the
// long text even when infoAbrege asks for short texts, the week view follows infoAbrege, and the
// month view always shows a single line.
void TestCalendarEntries::textByView_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<bool>("infoAbrege");
    QTest::addColumn<int>("form"); // 0 long, 1 short, 2 single line
    // Day view with short texts asked for: the long form still wins.
    QTest::newRow("day view: long") << CalendarViewType::Day << true << 0;
    QTest::newRow("week view, short texts: short") << CalendarViewType::Week << true << 1;
    QTest::newRow("week view, full texts: long") << CalendarViewType::Week << false << 0;
    QTest::newRow("month view: single line") << CalendarViewType::Month << true << 2;
}

// An appointment, a lunch and a money line on one day. The first two follow the view's text form,
// while the money line keeps its own rules.
void TestCalendarEntries::textByView()
{
    QFETCH(CalendarViewType, view);
    QFETCH(bool, infoAbrege);
    QFETCH(int, form);
    CalendarEntryRules rules = singleRules(view);
    rules.infoAbrege = infoAbrege;
    const CaseHoraire record = appointment(QStringLiteral("1"), kDay, QStringLiteral("10"), QStringLiteral("11"));
    const CaseHoraire lunch = slot(QStringLiteral("-3"), QStringLiteral("2"), kDay, QStringLiteral("12"),
                                   QStringLiteral("13"));
    // Money line from 17:00 to 17:30.
    const CaseHoraire money = slot(QStringLiteral("0"), QStringLiteral("3"), kDay, QStringLiteral("17"),
                                   QStringLiteral("17.5"));
    const CalendarConversion c = convert({record, lunch, money}, rules);
    QCOMPARE(c.single.size(), 3);
    // Picks the record's own formatter for the row's form, so the test compares against exactly
    // what the record produces.
    const auto expected = [form](const CaseHoraire &r) {
        return form == 0 ? r.toStringLong() : form == 1 ? r.toStringShort() : r.toStringSingleLine();
    };
    QCOMPARE(c.single.at(0).eventName, expected(record));
    QCOMPARE(c.single.at(1).eventName, expected(lunch));
    // A money line shows its short text in every view.
    QCOMPARE(c.single.at(2).eventName, money.toStringShort());
    // The money line is painted in a fixed colour rather than its record's #9E9E9E.
    QCOMPARE(c.single.at(2).background, QColor(0xFFCA2C92));
}

// The row names mark clock-change days. The ordinary day holds the same expectations, showing that
// nothing depends on the change.
void TestCalendarEntries::wallClockTimesOnClockChangeDays_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("spring change") << "2024-03-10";
    QTest::newRow("autumn change") << "2024-11-03";
    QTest::newRow("an ordinary day") << "2024-05-15";
}

// 13.5 becomes 13:30 and 14.25 becomes 14:15 as clock readings on that date. The cancelled
// appointment at 9 turns into the day's stack, which comes last.
void TestCalendarEntries::wallClockTimesOnClockChangeDays()
{
    QFETCH(QString, date);
    const CalendarConversion c = convert(
        {appointment(QStringLiteral("1"), date, QStringLiteral("13.5"), QStringLiteral("14.25")),
         slot(QStringLiteral("-3"), QStringLiteral("2"), date, QStringLiteral("12"), QStringLiteral("13")),
         appointment(QStringLiteral("3"), date, QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("99"))},
        singleRules());
    QCOMPARE(c.single.size(), 3);
    QCOMPARE(c.single.at(0).from, at(date, 13, 30));
    QCOMPARE(c.single.at(0).to, at(date, 14, 15));
    QCOMPARE(c.single.at(1).from, at(date, 12));
    QCOMPARE(c.single.at(1).to, at(date, 13));
    // The stack takes the times of its first cancelled appointment.
    QCOMPARE(c.single.at(2).from, at(date, 9)); // the day's stack
    QCOMPARE(c.single.at(2).to, at(date, 10));
}

// groups turns on week-view grouping, so appointments starting together merge.
void TestCalendarEntries::timesAsTheUtilityMakesThem_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("groups");
    QTest::newRow("spring change") << "2024-03-10" << false;
    QTest::newRow("autumn change") << "2024-11-03" << false;
    QTest::newRow("the eve of the spring change") << "2024-03-09" << false;
    QTest::newRow("the eve of the autumn change") << "2024-11-02" << false;
    QTest::newRow("an ordinary day") << "2024-05-15" << false;
    // A date carrying a time of day still has the hours added from the date's own start.
    QTest::newRow("a date with its time of day") << "2024-11-03 00:45" << false;
    QTest::newRow("spring change, grouped") << "2024-03-10" << true;
    QTest::newRow("autumn change, grouped") << "2024-11-03" << true;
}

// Every quarter of an hour from before the day to past its end, the hours
// written in several ways, start and end of appointments (and of the group
// of those that start together): each the date-time the utility library makes
// of the date and hours, to the instant and its offset from UTC.
void TestCalendarEntries::timesAsTheUtilityMakesThem()
{
    QFETCH(QString, date);
    QFETCH(bool, groups);
    // Gives the time of quarter + length quarters, as a decimal count of hours. For example,
    // quarter 0 with length 3 gives "0.7500" with trailing zeros, and quarter -4 with length 0
    // gives "-1".
    const auto hoursText = [](int quarter, int length) {
        // Some written with trailing zeros, as the service may write them.
        return length == 3 ? QString::number((quarter + length) / 4.0, 'f', 4)
                           : QString::number((quarter + length) / 4.0);
    };
    QList<CaseHoraire> records;
    // Starts run from -1 h to 26 h, a quarter apart: 109 records, plus the group partners.
    for (int quarter = -4; quarter <= 26 * 4; ++quarter) {
        // Every third quarter gets a 45-minute appointment and the others 15 minutes. In C++ a
        // negative multiple of 3 also gives a remainder of 0.
        records.append(appointment(QString::number(quarter), date, hoursText(quarter, 0),
                                   hoursText(quarter, quarter % 3 == 0 ? 3 : 1)));
        // In groups, a second appointment at the same start that ends later.
        if (groups && quarter + 2 <= 24 * 4) {
            records.append(appointment(QString::number(quarter) + QLatin1Char(';'), date, hoursText(quarter, 0),
                                       hoursText(quarter, 2), QStringLiteral("1"), 2));
        }
    }
    CalendarEntryRules rules = singleRules(CalendarViewType::Week);
    // At an interval of 30, a lone entry shorter than 30 minutes is widened, which the end check
    // below accounts for.
    rules.calendarInterval = 30;
    rules.groupRdvWeek = groups;
    rules.statuses = statuses();
    const CalendarConversion c = convert(records, rules);
    // A start outside its day is out of the calendar's reach.
    const auto outsideItsDay = [](const CaseHoraire &record) {
        // An unreadable start counts as outside. For example, quarter 96 starts at "24" and is
        // skipped, while quarter 0 at "0" is kept.
        const double start = readDecimalPointOnly(*record.hreDebut).value_or(-1);
        return start < 0 || start >= 24;
    };
    // Each record starting before 0 or at 24 or later, partners included, is counted as skipped
    // and nothing else is.
    QCOMPARE(c.skipped, int(std::count_if(records.cbegin(), records.cend(), outsideItsDay)));
    QVERIFY(c.skipped > 0);
    // A wall-clock time of the hour that the autumn change repeats is either of
    // its two instants, as the C library's conversion happens to pick it.
    const auto same = [](const QDateTime &shown, const QDateTime &expected) {
        // A time equal to the clock reading one hour earlier or later lies in the hour the autumn
        // change repeats. There either instant and offset passes, but the date and clock time must
        // still match.
        const bool repeated = expected.addSecs(-3600).time() == expected.time()
            || expected.addSecs(3600).time() == expected.time();
        return (shown == expected || repeated) && shown.timeSpec() == expected.timeSpec()
            && shown.date() == expected.date() && shown.time() == expected.time()
            && (repeated || shown.offsetFromUtc() == expected.offsetFromUtc());
    };
    // What each entry must be, from the utility's date-times: appointments
    // that start at the same instant make one group (its end the latest of
    // theirs). The parts of a stay past midnight are tested elsewhere.
    struct Expected
    {
        QString ids;
        QDateTime from;
        QDateTime latestEnd; // of its members
        int members = 0;
        QString startText;
    };
    QList<Expected> expected;
    // Expectations are built from the utility's own date-times. Stays ending past 24 are left out
    // here and filtered from the shown entries too, so both lists line up.
    for (const CaseHoraire &record : std::as_const(records)) {
        if (readDecimalPointOnly(*record.hreFin).value_or(0) > 24 || outsideItsDay(record))
            continue;
        const QDateTime from = getDateTimeFromStrings(record.dateJour, record.hreDebut);
        const QDateTime end = getDateTimeFromStrings(record.dateJour, record.hreFin);
        // A partner always follows its own first record directly, so it is enough to look at the
        // last expectation. It merges when the start instant or the start text is the same.
        if (groups && !expected.isEmpty()
            && (expected.last().from == from || expected.last().startText == *record.hreDebut)) {
            Expected &group = expected.last();
            group.latestEnd = std::max(group.latestEnd, end);
            group.ids += *record.idCaseHoraire + QLatin1Char(';');
            ++group.members;
            continue;
        }
        // Every id is followed by ";", matching the form of a group's id ("1;2;").
        expected.append({*record.idCaseHoraire + QLatin1Char(';'), from, end, 1, *record.hreDebut});
    }
    QList<CalendarCaseHoraire> shown;
    // Drops the parts of stays past midnight by the end of their source record. This keeps the
    // shown list in step with the expected list.
    for (const CalendarCaseHoraire &entry : c.single) {
        if (readDecimalPointOnly(*entry.caseHoraire->hreFin).value_or(0) <= 24)
            shown.append(entry);
    }
    QCOMPARE(shown.size(), expected.size());
    // Guards against both lists being nearly empty and the checks passing trivially.
    QVERIFY(shown.size() > 90);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString what = shown.at(i).idCaseHoraire;
        // A group's id lists its members, each followed by ";". A lone entry carries the bare id,
        // so a ";" is added before comparing. For example, quarter 0 grouped gives "0;0;;".
        if (expected.at(i).members > 1)
            QCOMPARE(what, expected.at(i).ids);
        else
            QCOMPARE(what + QLatin1Char(';'), expected.at(i).ids);
        QVERIFY2(same(shown.at(i).from, expected.at(i).from),
                 qPrintable(what + QStringLiteral(" starts at ") + shown.at(i).from.toString(Qt::ISODateWithMs)));
        // One alone lasts at least 30 minutes from the start shown.
        const QDateTime &start = shown.at(i).from;
        // A group keeps its latest end. A lone entry lasting under 30 minutes ends 30 minutes
        // after its start: quarter 1 (0:15 to 0:30) is expected to end at 0:45.
        const QDateTime end = expected.at(i).members > 1 || start.secsTo(expected.at(i).latestEnd) >= 30 * 60
            ? expected.at(i).latestEnd
            : start.addSecs(30 * 60);
        QVERIFY2(same(shown.at(i).to, end),
                 qPrintable(what + QStringLiteral(" ends at ") + shown.at(i).to.toString(Qt::ISODateWithMs)));
    }
}

// Slots of kinds -4, -2 and -1 are cut to the calendar's 7-to-20 hours on either side, while the
// appointment keeps 6:00 to 21:00.
void TestCalendarEntries::clampedToTheCalendarHours()
{
    const CalendarConversion c = convert(
        {slot(QStringLiteral("-4"), QStringLiteral("1"), kDay, QStringLiteral("6"), QStringLiteral("21")),
         slot(QStringLiteral("-2"), QStringLiteral("2"), kDay, QStringLiteral("17.5"), QStringLiteral("24")),
         slot(QStringLiteral("-1"), QStringLiteral("3"), kDay, QStringLiteral("0"), QStringLiteral("8.5")),
         // An appointment is never clamped.
         appointment(QStringLiteral("4"), kDay, QStringLiteral("6"), QStringLiteral("21"))},
        singleRules());
    QCOMPARE(c.single.size(), 4);
    // 6:00 to 21:00 is cut at both ends.
    QCOMPARE(c.single.at(0).from, at(kDay, 7));
    QCOMPARE(c.single.at(0).to, at(kDay, 20));
    QCOMPARE(c.single.at(1).from, at(kDay, 17, 30));
    QCOMPARE(c.single.at(1).to, at(kDay, 20));
    QCOMPARE(c.single.at(2).from, at(kDay, 7));
    QCOMPARE(c.single.at(2).to, at(kDay, 8, 30));
    // The appointment keeps its hours outside the calendar's range.
    QCOMPARE(c.single.at(3).from, at(kDay, 6));
    QCOMPARE(c.single.at(3).to, at(kDay, 21));
}

// A day note is all-day in the day and week views, but a timed entry in the month view.
void TestCalendarEntries::dayNoteAllDayOutsideTheMonthView_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<bool>("allDay");
    QTest::newRow("day") << CalendarViewType::Day << true;
    QTest::newRow("week") << CalendarViewType::Week << true;
    QTest::newRow("month") << CalendarViewType::Month << false;
}

// The note's own times (8:30 to 9:00) do not change its all-day state, and its background is a
// fixed colour rather than the record's.
void TestCalendarEntries::dayNoteAllDayOutsideTheMonthView()
{
    QFETCH(CalendarViewType, view);
    QFETCH(bool, allDay);
    const CalendarConversion c = convert(
        {slot(QStringLiteral("-99"), QStringLiteral("1"), kDay, QStringLiteral("8.5"), QStringLiteral("9"))},
        singleRules(view));
    QCOMPARE(c.single.size(), 1);
    QCOMPARE(c.single.first().isAllDay, allDay);
    // The note as it was written: the calendar draws it as plain text.
    QCOMPARE(c.single.first().eventName, QStringLiteral("Note <b>du</b> jour"));
    QCOMPARE(c.single.first().background, QColor(0xFFDEC742));
}

// A reminder from 6:30 to 22:00 in all-groomers mode.
void TestCalendarEntries::reminderEntry()
{
    CaseHoraire reminder = slot(QStringLiteral("-98"), QStringLiteral("9"), kDay, QStringLiteral("6.5"),
                                QStringLiteral("22"), QStringLiteral("1"));
    reminder.descFr = QStringLiteral("Rappel");
    reminder.couleur = QStringLiteral("#FFC107");
    // In all-groomers mode too it goes to the one-groomer list.
    const CalendarConversion c = convert({reminder}, allRules());
    QCOMPARE(c.single.size(), 1);
    for (const auto &column : c.columns)
        QVERIFY(column.isEmpty());
    const CalendarCaseHoraire &e = c.single.first();
    // The text is the record's descFr, its animal and its formatted phone, with a closing newline.
    QCOMPARE(e.eventName, QStringLiteral("Rappel: Béluga 514-555-1234\n"));
    // Clamped to the calendar's 7 to 20 like a slot, unlike an appointment.
    QCOMPARE(e.from, at(kDay, 7));
    QCOMPARE(e.to, at(kDay, 20));
    // The colour is the record's #FFC107, made opaque.
    QCOMPARE(e.background, QColor(0xFFFFC107));
    QCOMPARE(e.typeCase, QStringLiteral("-98"));
    QVERIFY(!e.isAllDay);
}

// Each cancelled record's day, in answer order, and the stacks expected. A run of cancellations on
// one day makes one stack, and a change of day ends the run.
void TestCalendarEntries::cancellationStacks_data()
{
    QTest::addColumn<QStringList>("days");     // the cancelled records' days, in the answer's order
    QTest::addColumn<QStringList>("stackIds"); // the stacks made

    // Three cancellations of one day make one stack, its id the three ids each followed by ";".
    QTest::newRow("three of one day") << QStringList{kDay, kDay, kDay} << QStringList{"1;2;3;"};
    QTest::newRow("three of one day, then another day")
        << QStringList{kDay, kDay, kDay, "2024-05-16"} << QStringList{"1;2;3;", "4;"};
    // Going back to the first day starts a new stack rather than joining the old one, so the rows
    // give three stacks of one.
    QTest::newRow("one day, another, the first again")
        << QStringList{kDay, "2024-05-16", kDay} << QStringList{"1;", "2;", "3;"};
    QTest::newRow("one alone") << QStringList{kDay} << QStringList{"1;"};
}

// Each cancellation is followed by a kept appointment of its day at 15:00. The rows show these
// kept ones do not split a run.
void TestCalendarEntries::cancellationStacks()
{
    QFETCH(QStringList, days);
    QFETCH(QStringList, stackIds);
    QList<CaseHoraire> records;
    // Kept appointments between the cancellations do not break a run.
    for (int i = 0; i < days.size(); ++i) {
        // The i-th cancellation runs from 9+i to 10+i and has id i+1; the kept appointments have
        // ids from 100.
        records.append(appointment(QString::number(i + 1), days.at(i), QString::number(9 + i), QString::number(10 + i),
                                   QStringLiteral("99")));
        records.append(appointment(QString::number(100 + i), days.at(i), QStringLiteral("15"), QStringLiteral("16")));
    }
    const CalendarConversion c = convert(records, singleRules());
    // Every kept appointment is one entry, plus one entry per stack.
    QCOMPARE(c.single.size(), days.size() + stackIds.size());
    // The stacks come after every other entry of the list.
    QStringList made;
    for (qsizetype i = 0; i < c.single.size(); ++i) {
        const CalendarCaseHoraire &e = c.single.at(i);
        // Kept appointments fill the first days.size() places, and every later entry is a stack.
        QCOMPARE(e.typeCase == CalendarEntryKind::cancellationStack, i >= days.size());
        if (e.typeCase != CalendarEntryKind::cancellationStack)
            continue;
        made.append(e.idCaseHoraire);
        QVERIFY(e.isAllDay);
        QCOMPARE(e.background, QColor(0xFFF44336));
        QVERIFY(e.eventName.startsWith(QStringLiteral("Annulation\n==========\n")));
    }
    QCOMPARE(made, stackIds);
}

// Two cancellations of one day make one stack, with a text block for each.
void TestCalendarEntries::cancellationStackText()
{
    const CaseHoraire first = appointment(QStringLiteral("1"), kDay, QStringLiteral("9"), QStringLiteral("10"),
                                          QStringLiteral("99"));
    CaseHoraire second = appointment(QStringLiteral("2"), kDay, QStringLiteral("11"), QStringLiteral("12"),
                                     QStringLiteral("99"), 2);
    // A six-digit number is printed unchanged, while the ten-digit one of the first client is
    // dashed.
    second.tel = QStringLiteral("819555");
    const CalendarConversion c = convert({first, second}, singleRules());
    QCOMPARE(c.single.size(), 1);
    const CalendarCaseHoraire &stack = c.single.first();
    // A header, then per member the client's name, phone and short text. The members are separated
    // by a newline, a rule and another newline.
    QCOMPARE(stack.eventName, QStringLiteral("Annulation\n==========\nÉloïse Tremblay\n514-555-1234\n")
                                  + first.toStringShort() + QStringLiteral("\n")
                                  + QStringLiteral("\n==========\nClient2 Nom2\n819555\n") + second.toStringShort());
    // The stack takes its times and its record from its first member.
    QCOMPARE(stack.from, at(kDay, 9));
    QCOMPARE(stack.to, at(kDay, 10));
    QCOMPARE(stack.caseHoraire->idCaseHoraire, first.idCaseHoraire);
}

// parts holds each part's start and end in turn, so the number of entries is half its size.
void TestCalendarEntries::pastMidnight_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<QDateTime>>("parts"); // from, to of each part

    // Ending at "34" (10:00 the next day): the first day runs to the 20:00 end hour, and the next
    // day starts at the 7:00 opening.
    QTest::newRow("17:00 to 10:00 the next day")
        << kDay << "17" << "34"
        << QList<QDateTime>{at(kDay, 17), at(kDay, 20), at("2024-05-16", 7), at("2024-05-16", 10)};
    // "58" is 10:00 two days later, so the middle day is a full 7-to-20 part.
    QTest::newRow("16:00 to 10:00 two days later")
        << kDay << "16" << "58"
        << QList<QDateTime>{at(kDay, 16), at(kDay, 20), at("2024-05-16", 7), at("2024-05-16", 20),
                            at("2024-05-17", 7), at("2024-05-17", 10)};
    // "33" from the 9th is 9:00 on the 10th by the clock, even across the spring change.
    QTest::newRow("across the spring change")
        << "2024-03-09" << "16" << "33"
        << QList<QDateTime>{at("2024-03-09", 16), at("2024-03-09", 20), at("2024-03-10", 7), at("2024-03-10", 9)};
    // A part outside the hours still shows on its day: the last from midnight,
    // the first to midnight (the calendar widens its hours to hold them).
    QTest::newRow("ending before the hours of the next day")
        << kDay << "17" << "24.5"
        << QList<QDateTime>{at(kDay, 17), at(kDay, 20), at("2024-05-16", 0), at("2024-05-16", 0, 30)};
    // A start after the end hour keeps its 22:00 and runs to midnight.
    QTest::newRow("starting after the hours")
        << kDay << "22" << "34"
        << QList<QDateTime>{at(kDay, 22), at("2024-05-16", 0), at("2024-05-16", 7), at("2024-05-16", 10)};
    // 21:00 to 1:00, both outside the hours: 21:00 to midnight, then midnight to 1:00.
    QTest::newRow("wholly outside the hours: each day its part")
        << kDay << "21" << "25"
        << QList<QDateTime>{at(kDay, 21), at("2024-05-16", 0), at("2024-05-16", 0), at("2024-05-16", 1)};
}

// One appointment per row. Every part carries the record's own id and the same text.
void TestCalendarEntries::pastMidnight()
{
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<QDateTime>, parts);
    const CalendarConversion c = convert({appointment(QStringLiteral("1"), date, start, end)}, singleRules());
    QCOMPARE(c.single.size(), parts.size() / 2);
    for (qsizetype i = 0; i < c.single.size(); ++i) {
        QCOMPARE(c.single.at(i).from, parts.at(2 * i));
        QCOMPARE(c.single.at(i).to, parts.at(2 * i + 1));
        QCOMPARE(c.single.at(i).idCaseHoraire, QStringLiteral("1"));
        // All parts repeat the first part's text, so the dates shown are the whole stay's, not the
        // part's.
        QCOMPARE(c.single.at(i).eventName, c.single.first().eventName);
    }
}

// A stay from the 15th at 17:00 to the 16th at 10:00.
void TestCalendarEntries::pastMidnightText()
{
    const CaseHoraire stay = appointment(QStringLiteral("1"), kDay, QStringLiteral("17"), QStringLiteral("34"));
    // Full start and end are written in French with the month's name, as the calendar's locale
    // gives them.
    const QString dates = QStringLiteral("15 mai 17:00\n16 mai 10:00\n");
    // In the day view the dates replace the first 13 characters of the long text.
    QCOMPARE(convert({stay}, singleRules(CalendarViewType::Day)).single.first().eventName,
             dates + stay.toStringLong().mid(13));
    // Checks that the 13-character cut ends where a line ends.
    QVERIFY(stay.toStringLong().mid(13).startsWith(QLatin1Char('\n')));
    // In the week view they replace the first 12 characters of the short text.
    QCOMPARE(convert({stay}, singleRules(CalendarViewType::Week)).single.first().eventName,
             dates + stay.toStringShort().mid(12));
    // The month view keeps the single line unchanged.
    QCOMPARE(convert({stay}, singleRules(CalendarViewType::Month)).single.first().eventName,
             stay.toStringSingleLine());
    // Never grouped, and it leaves the grouping as it is.
    CalendarEntryRules rules = singleRules(CalendarViewType::Week);
    rules.groupRdvWeek = true;
    const CalendarConversion c = convert(
        {appointment(QStringLiteral("2"), kDay, QStringLiteral("17"), QStringLiteral("18")), stay,
         appointment(QStringLiteral("3"), kDay, QStringLiteral("17"), QStringLiteral("18.5"), QStringLiteral("1"), 2)},
        rules);
    // The stay between the two 17:00 appointments does not split their group.
    QCOMPARE(c.single.size(), 3); // the group, then the two parts of the stay
    // The group of 2 and 3 comes first; the stay's parts come after it.
    QCOMPARE(c.single.first().idCaseHoraire, QStringLiteral("2;3;"));
}

// Day-view grouping with loaded statuses: a lunch, three appointments at 10:00 with a slot among
// them, and one at 11:00.
void TestCalendarEntries::groupText()
{
    CalendarEntryRules rules = singleRules(CalendarViewType::Day);
    rules.groupRdvDay = true;
    rules.statuses = statuses();
    // Expected order: the lunch, the group, the -7 slot, then appointment 4.
    const CalendarConversion c = convert(
        {slot(QStringLiteral("-3"), QStringLiteral("9"), kDay, QStringLiteral("8"), QStringLiteral("9")),
         appointment(QStringLiteral("1"), kDay, QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("1"), 1),
         appointment(QStringLiteral("2"), kDay, QStringLiteral("10"), QStringLiteral("11.5"), QStringLiteral("1"), 2,
                     QStringLiteral("BA")),
         // A slot between them leaves the group as it is.
         slot(QStringLiteral("-7"), QStringLiteral("8"), kDay, QStringLiteral("10"), QStringLiteral("10.25")),
         appointment(QStringLiteral("3"), kDay, QStringLiteral("10"), QStringLiteral("10.75"), QStringLiteral("1"), 3),
         appointment(QStringLiteral("4"), kDay, QStringLiteral("11"), QStringLiteral("12"))},
        rules);
    // The -7 slot has no cancelled status, so it makes an entry of its own.
    QCOMPARE(c.single.size(), 4);
    const CalendarCaseHoraire &group = c.single.at(1);
    // The header, the start, the group's latest end, then a count per care code. Clients 1 and 3
    // give 2[TC] and client 2 gives 1[BA].
    QCOMPARE(group.eventName, QStringLiteral("GROUPE\n10:00\n11:30\n2[TC]\n1[BA]\n"));
    QCOMPARE(group.typeCase, CalendarEntryKind::group);
    QCOMPARE(group.idCaseHoraire, QStringLiteral("1;2;3;"));
    QCOMPARE(group.from, at(kDay, 10));
    QCOMPARE(group.to, at(kDay, 11, 30));
    QVERIFY(!group.isAllDay);
    // The group points to its first member's record.
    QCOMPARE(group.caseHoraire->idCaseHoraire, std::optional<QString>(QStringLiteral("1")));
    // Two or more clients of status 1 take status 101's colour.
    QCOMPARE(group.background, QColor(0xFFA1A1A1));
    QCOMPARE(c.single.at(3).idCaseHoraire, QStringLiteral("4"));
}

// Two appointments of one client at 9:00 make a client group.
void TestCalendarEntries::clientGroupText()
{
    CalendarEntryRules rules = singleRules(CalendarViewType::Week);
    rules.groupRdvWeek = true;
    rules.statuses = statuses();
    const CalendarConversion c = convert(
        {appointment(QStringLiteral("1"), kDay, QStringLiteral("9"), QStringLiteral("10")),
         appointment(QStringLiteral("2"), kDay, QStringLiteral("9"), QStringLiteral("9.5"))},
        rules);
    QCOMPARE(c.single.size(), 1);
    // A client group adds the client's name. Its end is the later of 10:00 and 9:30.
    QCOMPARE(c.single.first().eventName, QStringLiteral("GROUPE CLIENT\n09:00\n10:00\nÉloïse Tremblay\n2[TC]\n"));
    QCOMPARE(c.single.first().typeCase, CalendarEntryKind::clientGroup);
    QCOMPARE(c.single.first().idCaseHoraire, QStringLiteral("1;2;"));
    // One client's group takes status 102's colour.
    QCOMPARE(c.single.first().background, QColor(0xFFA2A2A2));
}

// Two appointments of different clients at 10:00; entries 1 means grouped and 2 means not.
void TestCalendarEntries::groupingByViewAndOption_data()
{
    QTest::addColumn<CalendarViewType>("view");
    QTest::addColumn<bool>("groupDay");
    QTest::addColumn<bool>("groupWeek");
    QTest::addColumn<int>("entries");
    // The day view groups only with the day option.
    QTest::newRow("day view, day option") << CalendarViewType::Day << true << false << 1;
    QTest::newRow("day view, week option only") << CalendarViewType::Day << false << true << 2;
    QTest::newRow("week view, day option only") << CalendarViewType::Week << true << false << 2;
    QTest::newRow("week view, week option") << CalendarViewType::Week << false << true << 1;
    // The month view never groups, whatever the options.
    QTest::newRow("month view, both options") << CalendarViewType::Month << true << true << 2;
}

// Loaded statuses let a grouped row also get its colour.
void TestCalendarEntries::groupingByViewAndOption()
{
    QFETCH(CalendarViewType, view);
    QFETCH(bool, groupDay);
    QFETCH(bool, groupWeek);
    QFETCH(int, entries);
    CalendarEntryRules rules = singleRules(view);
    rules.groupRdvDay = groupDay;
    rules.groupRdvWeek = groupWeek;
    rules.statuses = statuses();
    const CalendarConversion c =
        convert({appointment(QStringLiteral("1"), kDay, QStringLiteral("10"), QStringLiteral("11")),
                 appointment(QStringLiteral("2"), kDay, QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("1"), 2)},
                rules);
    QCOMPARE(c.single.size(), entries);
}

// Status ids of the group's records, whether they are one client's, and whether statuses are
// loaded. The rows pin the colour down case by case.
void TestCalendarEntries::groupColour_data()
{
    QTest::addColumn<QStringList>("statusIds");
    QTest::addColumn<bool>("sameClient");
    QTest::addColumn<bool>("statusesLoaded");
    QTest::addColumn<QColor>("colour");

    // Two clients of statuses 1 and 3 take status 101's colour, just as two of status 1 do.
    QTest::newRow("1 and 3, two clients: 101") << QStringList{"1", "3"} << false << true << QColor(0xFFA1A1A1);
    QTest::newRow("3 and 3, two clients: 3") << QStringList{"3", "3"} << false << true << QColor(0xFF333333);
    QTest::newRow("1 and 1, two clients: 101") << QStringList{"1", "1"} << false << true << QColor(0xFFA1A1A1);
    QTest::newRow("2 and 3, two clients: 2") << QStringList{"2", "3"} << false << true << QColor(0xFF222222);
    QTest::newRow("6 and 3, two clients: 6") << QStringList{"3", "6"} << false << true << QColor(0xFF666666);
    QTest::newRow("3 and 8, two clients: 3") << QStringList{"8", "3"} << false << true << QColor(0xFF333333);
    // Two statuses that are not in the list give a fixed colour.
    QTest::newRow("8 and 9, two clients: the last colour") << QStringList{"8", "9"} << false << true
                                                           << QColor(0xFF42069F);
    // Two copies of one unknown status give the list's first colour.
    QTest::newRow("8 and 8, two clients: an unknown status gives the first")
        << QStringList{"8", "8"} << false << true << QColor(0xFF111111);
    // One client with status 7 among its records takes that record's own colour rather than status
    // 7's.
    QTest::newRow("1 and 7, one client: the record of 7") << QStringList{"1", "7"} << true << true
                                                          << QColor(0xFF7A7A7A);
    QTest::newRow("1 and 1, one client: 102") << QStringList{"1", "1"} << true << true << QColor(0xFFA2A2A2);
    QTest::newRow("1 and 2, one client: the record of 2") << QStringList{"1", "2"} << true << true
                                                          << QColor(0xFF2196F3);
    QTest::newRow("7 and 7, one client: status 7") << QStringList{"7", "7"} << true << true << QColor(0xFF777777);
    // With no statuses loaded, two clients get the same fixed colour as two unknown statuses.
    QTest::newRow("statuses not loaded, two clients") << QStringList{"1", "3"} << false << false
                                                      << QColor(0xFF42069F);
    QTest::newRow("statuses not loaded, one client of 1") << QStringList{"1", "1"} << true << false
                                                          << QColor(0xFF42069F);
    QTest::newRow("statuses not loaded, one client of 3 and 7") << QStringList{"3", "7"} << true << false
                                                                << QColor(0xFF7A7A7A);
    // An unreadable status with status 1, for one client, still gives status 102's colour.
    QTest::newRow("an unreadable status, one client") << QStringList{"x", "1"} << true << true
                                                      << QColor(0xFFA2A2A2);
}

// One record per status, all at 10:00 to 11:00. Each has a client of its own unless sameClient is
// set.
void TestCalendarEntries::groupColour()
{
    QFETCH(QStringList, statusIds);
    QFETCH(bool, sameClient);
    QFETCH(bool, statusesLoaded);
    QFETCH(QColor, colour);
    QList<std::shared_ptr<const CaseHoraire>> records;
    for (int i = 0; i < statusIds.size(); ++i) {
        records.append(std::make_shared<const CaseHoraire>(
            appointment(QString::number(i + 1), kDay, QStringLiteral("10"), QStringLiteral("11"), statusIds.at(i),
                        sameClient ? 1 : i + 1)));
    }
    const QList<StatutInfo> loaded = statusesLoaded ? statuses() : QList<StatutInfo>();
    // Calls the colour choice directly, with the loaded list or an empty one.
    QCOMPARE(groupEntryColour(records, sameClient, loaded), colour);
    // The group entry of the same records takes it.
    const CalendarCaseHoraire group = getInfosFromListCaseHoraire(records, loaded);
    QCOMPARE(group.background, colour);
    QCOMPARE(group.typeCase, sameClient ? CalendarEntryKind::clientGroup : CalendarEntryKind::group);
}

// Week-view grouping over three columns.
void TestCalendarEntries::allGroomersColumns()
{
    CalendarEntryRules rules = allRules(CalendarViewType::Week);
    rules.groupRdvWeek = true;
    rules.statuses = statuses();
    // A day note with id 1 for groomer 1.
    const CaseHoraire note = slot(QStringLiteral("-99"), QStringLiteral("1"), kDay, QStringLiteral("8.5"),
                                  QStringLiteral("9"));
    // Found by its id alone: one whose id is none of the columns is left out,
    // whatever its first name.
    const CaseHoraire byName = ofGroomer(appointment(QStringLiteral("3"), kDay, QStringLiteral("10"), QStringLiteral("11")),
                                         QStringLiteral("77"), QStringLiteral("Julien"));
    // Record 2 goes to column 1 under a new name. Record 3 is left out, record 4 sits alone in
    // column 0, slot 5 goes to column 1, and the cancelled record 6 goes to column 2.
    const CalendarConversion c = convert(
        {note,
         ofGroomer(appointment(QStringLiteral("2"), kDay, QStringLiteral("10"), QStringLiteral("11")),
                   QStringLiteral("2"), QStringLiteral("Autre prénom")),
         byName,
         // The same time as the last, in another column: not grouped with it.
         appointment(QStringLiteral("4"), kDay, QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("1"), 2),
         ofGroomer(slot(QStringLiteral("-3"), QStringLiteral("5"), kDay, QStringLiteral("12"), QStringLiteral("13")),
                   QStringLiteral("2"), QString::fromUtf8("Mélanie")),
         ofGroomer(appointment(QStringLiteral("6"), kDay, QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("99")),
                   QStringLiteral("3"), QStringLiteral("Julien"))},
        rules);
    QCOMPARE(c.columns.size(), 3);
    // Only record 3, whose groomer 77 is none of the columns, is skipped.
    QCOMPARE(c.skipped, 1);
    QCOMPARE(c.firstSkippedId, QStringLiteral("3"));
    QVERIFY(c.single.isEmpty());
    // Collects the entry ids of one column in order.
    const auto ids = [](const QList<CalendarCaseHoraire> &list) {
        QStringList out;
        for (const CalendarCaseHoraire &e : list)
            out.append(e.idCaseHoraire);
        return out;
    };
    // The day note stands in every column, as one and the same entry.
    QCOMPARE(ids(c.columns.at(0)), (QStringList{"1", "4"}));
    QCOMPARE(ids(c.columns.at(1)), (QStringList{"1", "2", "5"}));
    // Column 2 holds the note, then the stack made from cancelled record 6, so its id ends in ";".
    QCOMPARE(ids(c.columns.at(2)), (QStringList{"1", "6;"}));
    // The same record pointer opens columns 0 and 2.
    QCOMPARE(c.columns.at(0).first().caseHoraire, c.columns.at(2).first().caseHoraire);
}

// Five faulty records among two good ones.
void TestCalendarEntries::unconvertibleRecordsAreLeftOutAndCounted()
{
    CaseHoraire badColour = appointment(QStringLiteral("2"), kDay, QStringLiteral("10"), QStringLiteral("11"));
    badColour.couleur = QStringLiteral("bleu");
    // An hour written in words cannot be read.
    CaseHoraire badTime = appointment(QStringLiteral("3"), kDay, QStringLiteral("dix"), QStringLiteral("11"));
    // A date not in ISO form is skipped.
    CaseHoraire badDate = appointment(QStringLiteral("4"), QStringLiteral("15/05/2024"), QStringLiteral("10"),
                                      QStringLiteral("11"));
    CaseHoraire noPhone = appointment(QStringLiteral("5"), kDay, QStringLiteral("10"), QStringLiteral("11"),
                                      QStringLiteral("99"));
    // A cancelled appointment with no phone is skipped; a stack's text includes the phone.
    noPhone.tel.reset();
    const CaseHoraire unknownGroomer = ofGroomer(
        appointment(QStringLiteral("6"), kDay, QStringLiteral("10"), QStringLiteral("11")), QStringLiteral("9"),
        QStringLiteral("Zoé"));
    const QList<CaseHoraire> records{appointment(QStringLiteral("1"), kDay, QStringLiteral("9"), QStringLiteral("10")),
                                     badColour, badTime, badDate, noPhone, unknownGroomer,
                                     appointment(QStringLiteral("7"), kDay, QStringLiteral("12"), QStringLiteral("13"))};
    // In all-groomers mode the unknown groomer is a fifth failure.
    const CalendarConversion all = convert(records, allRules());
    QCOMPARE(all.skipped, 5);
    QCOMPARE(all.firstSkippedId, QStringLiteral("2"));
    // The reason and id kept are those of the first record skipped in list order.
    QCOMPARE(all.firstSkippedReason, QStringLiteral("couleur illisible"));
    QCOMPARE(all.columns.at(0).size(), 2);
    QCOMPARE(all.columns.at(0).at(0).idCaseHoraire, QStringLiteral("1"));
    QCOMPARE(all.columns.at(0).at(1).idCaseHoraire, QStringLiteral("7"));
    // One groomer shown: no column needed, the unknown groomer's record shows.
    const CalendarConversion single = convert(records, singleRules());
    QCOMPARE(single.skipped, 4);
    QCOMPARE(single.single.size(), 3);
    // Equals "5", the id of the last record skipped in this list.
    QCOMPARE(single.lastIdCaseHoraire, QStringLiteral("5"));
}

// Out-of-reach hours for each kind. entries is the number of entries made, and 0 means the record
// is skipped.
void TestCalendarEntries::timesOutOfReachAreLeftOut_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("entries"); // 0: left out as out of reach

    // 10 + 7 × 24 = "178", 10:00 a week later; pastWeek is "178.25", a quarter of an hour more.
    const QString week = QString::number(10 + 7 * 24);
    const QString pastWeek = QString::number(10.25 + 7 * 24);
    const struct
    {
        const char *name;
        const char *type;
        const char *status;
    } kinds[] = {{"appointment", "1", "3"}, {"cancelled appointment", "1", "99"}, {"reminder", "-98", "1"},
                 {"money line", "0", ""},   {"lunch", "-3", ""},                  {"day note", "-99", ""}};
    for (const auto &kind : kinds) {
        // Names each row "kind, case", so row names stay unique across kinds.
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                                               QString::fromLatin1(kind.name), QString::fromLatin1(what)))); };
        row("an end of 1e9") << kind.type << kind.status << "10" << "1e9" << 0;
        row("an end of 99999999") << kind.type << kind.status << "10" << "99999999" << 0;
        row("a start of 1e9") << kind.type << kind.status << "1e9" << "1e9" << 0;
        row("a start of -999999") << kind.type << kind.status << "-999999" << "11" << 0;
        row("an end of -5") << kind.type << kind.status << "8.5" << "-5" << 0;
        row("an end before the start") << kind.type << kind.status << "10" << "9.5" << 0;
        // A start of 24 lies outside its day.
        row("a start at 24") << kind.type << kind.status << "24" << "25" << 0;
        row("a stay a quarter past a week") << kind.type << kind.status << "10" << pastWeek << 0;
        // Midnight itself is in reach for every kind.
        row("a start at midnight") << kind.type << kind.status << "0" << "1" << 1;
    }
    // The longest stay shown: one part per day of the week, and one more.
    QTest::newRow("appointment, a stay of a week") << "1" << "3" << "10" << week << 8;
    // A cancelled stay of a week still gives one stack.
    QTest::newRow("cancelled appointment, a stay of a week") << "1" << "99" << "10" << week << 1;
}

// Each row runs under one-groomer rules and under all-groomers rules in the day view.
void TestCalendarEntries::timesOutOfReachAreLeftOut()
{
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, entries);
    // Kind "1" is built as an appointment and any other kind as a slot, both with id 5.
    CaseHoraire record = type == QLatin1String("1") ? appointment(QStringLiteral("5"), kDay, start, end, status)
                                                     : slot(type, QStringLiteral("5"), kDay, start, end, status);
    const CaseHoraire fine = appointment(QStringLiteral("6"), kDay, QStringLiteral("12"), QStringLiteral("13"));
    // Appointment 6 from 12:00 to 13:00 is in reach and must always show, so a failure cannot
    // spread to other records.
    for (const CalendarEntryRules &rules : {singleRules(), allRules(CalendarViewType::Day)}) {
        const CalendarConversion c = convert({record, fine}, rules);
        qsizetype made = c.single.size();
        for (const QList<CalendarCaseHoraire> &column : c.columns)
            made += column.size();
        // The other record is shown all the same.
        const qsizetype others = 1;
        // Entries from the single list and from every column are added together, so a reminder,
        // which goes to the single list even in all-groomers mode, is counted too.
        if (entries == 0) {
            QCOMPARE(c.skipped, 1);
            QCOMPARE(c.firstSkippedId, QStringLiteral("5"));
            QCOMPARE(c.firstSkippedReason, QStringLiteral("heures hors du calendrier"));
            QCOMPARE(made, others);
        } else {
            QCOMPARE(c.skipped, 0);
            // In all-groomers mode a day note is put in every column, giving three entries.
            const bool everyColumn = rules.allEmployees && type == QLatin1String("-99");
            QCOMPARE(made, others + (everyColumn ? qsizetype(rules.columnIds.size()) : entries));
        }
    }
}

// Each span is written "groomer:day". ids are entry ids to remove, and kept lists the ids left, in
// order.
void TestCalendarEntries::removeRefreshedEntries_data()
{
    // Cleaning is matched on the record's day and groomer, not on the entry's time.
    QTest::addColumn<QStringList>("wholeDays");   // groomer:day of the days cleaned
    QTest::addColumn<QStringList>("dayNotes");    // groomer:day whose notes go
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("kept");

    // A day cleaned takes every entry of that day, the parts of the stay
    // included, but the day note of another groomer.
    QTest::newRow("one day") << QStringList{"1:2024-05-15"} << QStringList{} << QStringList{}
                             << QStringList{"n2", "b"};
    // Removing by id adds to the day's cleaning: "b" on the 16th goes as well.
    QTest::newRow("one day and the ids fetched")
        << QStringList{"1:2024-05-15"} << QStringList{} << QStringList{"b"} << QStringList{"n2"};
    // Only groomer 1's day notes go on the 15th. The id "p" takes both parts of the stay, while
    // the stack "s;" stays.
    QTest::newRow("groomer 1's day notes and an id")
        << QStringList{} << QStringList{"1:2024-05-15"} << QStringList{"p"} << QStringList{"n2", "a", "s;", "b"};
    // Cleaning the 16th removes only "b". The stay's second part, though drawn on the 16th,
    // belongs to its record's day, the 15th.
    QTest::newRow("the next day: the part past midnight stays with its own day")
        << QStringList{"1:2024-05-16"} << QStringList{} << QStringList{} << QStringList{"n1", "n2", "a", "s;", "p", "p"};
    QTest::newRow("the day notes of groomer 2 only")
        << QStringList{} << QStringList{"2:2024-05-15"} << QStringList{}
        << QStringList{"n1", "a", "s;", "p", "p", "b"};
    // An id in no entry ("zz") is ignored, and "a" does not match the stack "s;".
    QTest::newRow("ids only") << QStringList{} << QStringList{} << QStringList{"a", "zz"}
                              << QStringList{"n1", "n2", "s;", "p", "p", "b"};
}

// Removes in place; the return value is the number of entries removed.
void TestCalendarEntries::removeRefreshedEntries()
{
    QFETCH(QStringList, wholeDays);
    QFETCH(QStringList, dayNotes);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, kept);
    // Makes a one-hour entry whose record carries only a day and a groomer, the fields cleaning
    // reads.
    const auto made = [](const QString &id, const QString &type, const QString &date, const QString &groomer,
                         const QDateTime &from) {
        auto record = std::make_shared<CaseHoraire>();
        record->dateJour = date;
        record->idToiletteur = groomer;
        // A red, timed entry with no text; its last member is left empty.
        return CalendarCaseHoraire{QString(), from, from.addSecs(3600), QColor(Qt::red), false, id, type, record, {}};
    };
    // A column: two day notes (of groomers 1 and 2), an appointment, a stack,
    // the two parts of a stay that starts on the 15th, and an appointment of the 16th.
    QList<CalendarCaseHoraire> list{made("n1", "-99", kDay, "1", at(kDay, 8)),
                                    made("n2", "-99", kDay, "2", at(kDay, 8)),
                                    made("a", "1", kDay, "1", at(kDay, 10)),
                                    made("s;", "-1000", kDay, "1", at(kDay, 9)),
                                    made("p", "1", kDay, "1", at(kDay, 17)),
                                    made("p", "1", kDay, "1", at("2024-05-16", 7)),
                                    made("b", "1", "2024-05-16", "1", at("2024-05-16", 10))};
    CalendarRefreshCleaning cleaning;
    // Each span covers a single day, so its start and end are both that day.
    for (const QString &span : wholeDays)
        cleaning.wholeDays.append({span.section(':', 0, 0), span.section(':', 1), span.section(':', 1)});
    for (const QString &span : dayNotes)
        cleaning.dayNotes.append({span.section(':', 0, 0), span.section(':', 1), span.section(':', 1)});
    // Builds the id set from the row's list; duplicates would collapse.
    cleaning.ids = QSet<QString>(ids.cbegin(), ids.cend());
    const int before = int(list.size());
    // The count removed is the size lost, and the entries left keep their order.
    QCOMPARE(::removeRefreshedEntries(list, cleaning), before - int(kept.size()));
    QStringList left;
    for (const CalendarCaseHoraire &e : list)
        left.append(e.idCaseHoraire);
    QCOMPARE(left, kept);
}

QTEST_GUILESS_MAIN(TestCalendarEntries)
#include "tst_calendarEntries.moc"
