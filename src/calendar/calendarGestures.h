#pragma once

#include "calendar/mainScreenContext.h"

class NotificationBar;
struct NotificationText;

// Taps and long presses on the calendar views, and the details bar. Writes
// cellEmployeeId, lastTappedDate, previousTap, previousTapEmployeeId,
// pressedEntry, detailsEntry, detailsBar and lastPointerPosition, and the view
// and window start that a tap changes (currentView, loadWindowStart).
class CalendarGestures : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // A tap or a long press on a calendar view, with the groomer id of the view
    // (cellEmployeeId is set to it first); the all-groomers id is no groomer's,
    // and a gesture given it does nothing.
    void onTapCalendar(const CalendarTapDetails &tap, const QString &employeeId);
    void onLongPressCalendar(const CalendarTapDetails &tap, const QString &employeeId);
    // Hands the taps and long presses of `view` to the two above with the groomer
    // id that `employeeId` gives at that moment, and its pointer-downs (global
    // positions) to onTapPosition, where the menus open.
    void connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId);
    // Every pointer-down over the calendar area (global position).
    void onTapPosition(const QPoint &position);
    // The date the calendar is at, for the navigation's moves.
    void setLastTappedDate(const QDateTime &date);
    // The details bar: shown with `content` over the bottom of `context` (the
    // screen when null), replacing the one shown; dismissing a bar that is not
    // there does nothing. It shows over the calendar sections only: set aside
    // over the lists, back with the calendar.
    void showDetailsBar(QWidget *context, const QList<NotificationText> &content);
    void dismissDetailsBar();
    NotificationBar *shownDetailsBar() const;
    // The entry lists changed: the details bar of an entry shows the entry as
    // it now stands, or closes once no load can bring it back.
    void followDetailsEntry();

private:
    // The entry whose details the bar shows (none for a bar of other content).
    struct BarEntry
    {
        QString id;
        QString typeCase;
        QString employeeId;
        QDateTime from;
    };
    void showEntryDetails(const CalendarCaseHoraire &entry, const QString &employeeId);
    const CalendarCaseHoraire *barEntryNow() const;
    BarEntry m_barEntry;
    bool m_followAfterLoad = false;

    bool takeCellEmployee(const QString &employeeId);
    void tapOnEmptyPlace(const CalendarTapDetails &tap, const QString &employeeId);
    void tapOnEntry(const CalendarTapDetails &tap, const CalendarCaseHoraire &entry, const QString &employeeId);
    void showWeekdayToast(const QDateTime &dateTime);
    CalendarViewType shownView() const;
    void newAppointmentAt(const QDateTime &dateTime, const QString &employeeId);
};
