#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>

// The three views of the calendar.
enum class CalendarViewType { Day, Week, Month };

// What the calendar shows: its view, the date it is shown around and the
// selected date. One controller may be shared by several calendar views (one per
// groomer) so they move together. Each setter tells its listeners only when the
// value changes.
class CalendarController : public QObject
{
    Q_OBJECT
public:
    explicit CalendarController(QObject *parent = nullptr);

    CalendarViewType view() const { return m_view; }
    void setView(CalendarViewType view);

    // The date the view is shown around; null until someone sets one, and the
    // views then show the present day.
    QDateTime displayDate() const { return m_displayDate; }
    void setDisplayDate(const QDateTime &date);
    // The display date, or now (Clock) when there is none.
    QDateTime effectiveDisplayDate() const;

    // The selected cell's date-time; null when nothing is selected.
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);
    // The same, selected in one of the views that share the controller (a
    // groomer's column): that view alone marks the cell. A date set without a
    // view keeps the one that selected; with none (null) every view marks it.
    void setSelectedDate(const QDateTime &date, QObject *selectedBy);
    QObject *selectedBy() const { return m_selectedBy; }

    // Moves the display date by the view's period: a day, a week or a month.
    void forward();
    void backward();

    // `from` moved by `steps` periods of the view. A month step keeps the day
    // number and falls back to the month's last day when it has fewer days.
    static QDateTime moved(const QDateTime &from, CalendarViewType view, int steps);
    // The first day the view shows for that date (the week runs from Sunday to
    // Saturday; the month view shows its weeks from the Sunday on or before the
    // first of the month) and how many days it shows.
    static QDate firstVisibleDay(CalendarViewType view, const QDate &date);
    static int visibleDayCount(CalendarViewType view, int monthWeeks = 6);
    // The Sunday on or before the date.
    static QDate sundayOnOrBefore(const QDate &date);

Q_SIGNALS:
    void viewChanged(CalendarViewType view);
    void displayDateChanged(const QDateTime &date);
    void selectedDateChanged(const QDateTime &date);
    // The view that selected changed, the date staying.
    void selectedByChanged();

private:
    CalendarViewType m_view = CalendarViewType::Week;
    QDateTime m_displayDate;
    QDateTime m_selectedDate;
    QPointer<QObject> m_selectedBy;
};
