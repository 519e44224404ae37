#pragma once

// The calendar's entries made from the service's slot records: the text, times,
// colour and all-day mark of each entry, the list it goes to (the one-groomer
// calendar, or a groomer's column when all groomers are shown), appointments
// that run past midnight, the stacks of a day's cancellations and the group
// entries of appointments that start together.

#include "calendar/calendarController.h"
#include "records/calendarCaseHoraire.h"
#include "records/casehoraire.h"
#include "records/statutInfo.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The calendar's own kinds of entries.
namespace CalendarEntryKind {
inline const QString cancellationStack = QStringLiteral("-1000");
inline const QString group = QStringLiteral("-2000");
inline const QString clientGroup = QStringLiteral("-2001");
} // namespace CalendarEntryKind

// The colour of a group whose colours cannot be looked up, and of a group
// whose statuses match none of the colour rules.
inline constexpr QRgb kGroupFallbackColour = 0xFF42069F;
// The colour of a day's stack of cancellations.
inline constexpr QRgb kCancellationStackColour = 0xFFF44336;

// How far a record's times may reach to be shown: a start inside its day
// (0 to 24 hours), an end at or after the start and at most this many hours
// after it. A stay of a week runs past midnight six times; anything longer is
// a value no salon keeps, shown as a record that could not be shown rather
// than drawn on every day that follows.
inline constexpr double kLongestCalendarStayHours = 7 * 24;
bool calendarTimesWithinReach(double startHours, double endHours);

// What the conversion of one answer depends on: the view shown, the display
// options, the calendar's hours and interval, the mode and its columns, and
// the statuses (for the colours of groups).
struct CalendarEntryRules
{
    CalendarViewType view = CalendarViewType::Week;
    bool infoAbrege = true;
    bool groupRdvDay = false;
    bool groupRdvWeek = false;
    int calendarInterval = 15;
    double calendarStartHour = 7;
    double calendarEndHour = 20;
    // All groomers shown, one column each; otherwise the one-groomer calendar.
    bool allEmployees = false;
    // The groomers of the columns, in their order ("Tous" not among them).
    QStringList columnIds;
    QList<StatutInfo> statuses;

    // Whether appointments that start together are gathered into one entry.
    bool groups() const;
    // The column of a record: the groomer whose id is its "idToiletteur"; -1 for
    // none (a record is never placed by its groomer's first name).
    int columnOf(const CaseHoraire &record) const;
};

// The entries made from one answer, and what the conversion left out.
struct CalendarConversion
{
    QList<CalendarCaseHoraire> single;          // the one-groomer calendar (and the reminders)
    QList<QList<CalendarCaseHoraire>> columns;  // one list per column, all-groomers mode
    // Records that could not be shown (a groomer without a column, a time, text
    // or colour that cannot be read): how many, and the first of them.
    int skipped = 0;
    QString firstSkippedId;
    QString firstSkippedReason;
    // The id of the record whose conversion began last.
    QString lastIdCaseHoraire;
    // Group entries drawn in the fallback colour because their statuses'
    // colours could not be looked up, and whether the statuses were missing.
    int uncolouredGroups = 0;
    bool withoutStatuses = false;
};

// Converts the records of one answer, in its order. A record that cannot be
// shown is left out and counted; the others are converted all the same. The
// entries refer to their records inside `records`, which they keep alive.
CalendarConversion convertCaseHoraireList(const std::shared_ptr<const QList<CaseHoraire>> &records,
                                          const CalendarEntryRules &rules);

// The entries of an answer of the load script: its records read (by the fast
// reader, with the plain reader's outcome) and converted. Nothing when the
// answer is not a list of records. The answer may be pending (not decoded
// yet). Reads only its arguments, so that it runs on a worker thread.
struct ServiceAnswer;
std::optional<CalendarConversion> convertCaseHoraireAnswer(const ServiceAnswer &answer,
                                                           const CalendarEntryRules &rules);

// The text of an appointment or slot entry for the view: the long text in the
// day view, the short one in the week view when `infoAbrege` is set (else the
// long one), the single line in the month view. Throws ConversionError.
QString entryTextByView(const CaseHoraire &record, CalendarViewType view, bool infoAbrege);
// Gives the entries of `list` the texts (and the all-day marks of day notes)
// that the conversion gives them in `view`; groups and stacks keep theirs.
void retextEntries(QList<CalendarCaseHoraire> &list, CalendarViewType view, bool infoAbrege);

// The group entry of appointments that start at the same date-time (at least
// one record): "GROUPE" or "GROUPE CLIENT", the times, the client's name when
// all are of one client, and one line per care code with its count. The colour
// sums up the statuses (groupEntryColour). Throws ConversionError when a time
// cannot be read.
// `colourKnown`, when given, tells whether the colour could be looked up.
CalendarCaseHoraire getInfosFromListCaseHoraire(const QList<std::shared_ptr<const CaseHoraire>> &records,
                                                const QList<StatutInfo> &statuses, bool *colourKnown = nullptr);
// The colour of a group entry. Never fails: a colour that cannot be looked up
// (no statuses loaded, a colour text that cannot be read) gives the fallback,
// and `known`, when given, is set false.
QColor groupEntryColour(const QList<std::shared_ptr<const CaseHoraire>> &records, bool sameClient,
                        const QList<StatutInfo> &statuses, bool *known = nullptr);

// Gives every group entry of `list` the colour its appointments' statuses give
// it (groupEntryColour); returns how many still have none.
int recolourGroupEntries(QList<CalendarCaseHoraire> &list, const QList<StatutInfo> &statuses);

// ---- Which entries a partial refresh replaces ------------------------------

// The day an entry belongs to, as a service date: the day of its record (so the
// parts of an appointment past midnight belong to the day it starts), else the
// day of its start.
QString entryServiceDay(const CalendarCaseHoraire &entry);
// Whether the entry is a day note.
bool isDayNoteEntry(const CalendarCaseHoraire &entry);

// What one refresh request touched: the days from `dateDebut` to `dateFin`
// (service dates) of one groomer.
struct CalendarRefreshSpan
{
    QString idToiletteur;
    QString dateDebut;
    QString dateFin;

    bool contains(QStringView serviceDay) const;
};

// What a partial refresh takes out of one list before it adds what it fetched.
struct CalendarRefreshCleaning
{
    QList<CalendarRefreshSpan> wholeDays; // every entry of these days (but other groomers' day notes)
    QList<CalendarRefreshSpan> dayNotes;  // the day notes of these days whose record is of the span's groomer
    QSet<QString> ids;                    // every entry of these ids
};

// Removes what `cleaning` names from `list`; returns how many entries went.
int removeRefreshedEntries(QList<CalendarCaseHoraire> &list, const CalendarRefreshCleaning &cleaning);
