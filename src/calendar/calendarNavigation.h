#pragma once

#include "calendar/mainScreenContext.h"

class CalendarSection;

// The title of the dialog of the groomers shown, and the tooltip of the app bar's button that opens it.
inline constexpr auto kShownGroomersTitle = "Toiletteurs à afficher";

// The calendar section in the calendar area and its navigation: the groomers
// shown in all-groomers mode, the previous and next periods, the jump to a date.
// Writes shownEmployees, and lastTappedDate when it moves the display date.
class CalendarNavigation : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // "Toiletteurs à afficher": which groomers get a column in all-groomers mode.
    void _showMultiSelectToiletteur();
    // The groomers shown in the all-groomers calendar, by id.
    void setShownEmployees(const QSet<QString> &ids);
    // The previous or next period: the calendar's own in single-groomer mode; in
    // all-groomers mode the month, week or day before or after the display date,
    // which lastTappedDate follows.
    void gotoPreviousCalendar();
    void gotoNextCalendar();
    // A French date picker (1900-01-01 to 3000-12-31) opened on today: the date
    // confirmed becomes lastTappedDate and the display date.
    void showJumpToDatePicker();
    void onCalendarViewChanged();

    // The section, built once the controller and the calendar area exist.
    void ensureCalendarSection();
    void calendarEntriesChanged();
    // The column of the groomer at that position of employeeLists ("Tous"
    // excluded) in all-groomers mode; null for another position.
    QWidget *getCalendarView(int index);
    // The one-groomer calendar, and the columns' calendars in the order of
    // employeeLists (null / empty before the first load).
    CalendarView *singleCalendarView() const;
    QList<CalendarView *> columnCalendarViews() const;

private:
    QPointer<CalendarSection> m_section;
};
