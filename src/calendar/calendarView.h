#pragma once

#include "calendar/calendarController.h"
#include "calendar/calendarHit.h"
#include "calendar/calendarSettings.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class CalendarDataSource;
class CalendarDayIndex;

// The scheduling calendar: day, week and month views (the month with the agenda
// of the selected day below it), drawn in one paint from a data source of
// entries. It writes no data: it tells its owner what the user tapped or held
// (the date-time, the element and the entries under the pointer, as indices into
// the data source) and the owner acts.
//
// What it shows (view, display date, selected date) lives in its controller,
// which several views may share; settings and entries can change at any time
// without moving the view. It indexes the entries by day when the data source is
// set and when the owner calls entriesChanged().
class CalendarView : public QWidget
{
    Q_OBJECT
public:
    // With a controller of its own.
    explicit CalendarView(QWidget *parent = nullptr);
    // With a shared controller, which must outlive the view or be set again.
    explicit CalendarView(CalendarController *controller, QWidget *parent = nullptr);
    ~CalendarView() override;

    CalendarController *controller() const;
    // Null gives the view a controller of its own again.
    void setController(CalendarController *controller);

    // The view keeps the data source alive; the data source refers to its
    // owner's list, which must stay alive as long as the data source does.
    void setDataSource(std::shared_ptr<const CalendarDataSource> source);
    // The same with the day index of the source's entries, which the owner
    // made beforehand (off the interface thread): the view takes it as it is.
    void setDataSource(std::shared_ptr<const CalendarDataSource> source, const CalendarDayIndex &index);
    const CalendarDataSource *dataSource() const;
    // The owner changed the entries behind the data source: index them again,
    // or take the index of them the owner made.
    void entriesChanged();
    void entriesChanged(const CalendarDayIndex &index);

    void setSettings(const CalendarSettings &settings);
    const CalendarSettings &settings() const;

    // The days the view shows now: 1, 7, or the weeks of the month view.
    QList<QDate> visibleDays() const;
    // The day and week views show the hours of the settings, widened to hold
    // every timed entry of the days shown, its start and its end on each day
    // (an entry that runs on from the day before, or into the next, shows from
    // the first hour, or to the last): the whole hours (first, end of the last:
    // 1 and 24 for entries at 01:30 and at 23:30) those entries need; nothing in
    // the month view or when the days shown hold none.
    std::optional<std::pair<int, int>> entryHours() const;
    // Where the ruler's label of the slot that starts at `time` is drawn, and
    // the y of that time's line (widget coordinates, scrolled out of sight or
    // not): empty, and none, when the view's hours do not hold it.
    QRectF timeLabelRect(const QTime &time) const;
    std::optional<qreal> slotLineY(const QTime &time) const;
    // The rows of the all-day row that the entries of the days shown take (at
    // least 1; 0 in the month view).
    int allDayRowCount() const;

    // What lies at a point of the widget.
    CalendarHit hitTest(const QPointF &point) const;
    // Where an entry is drawn, in widget coordinates: its first visible piece
    // (entryRect), or every piece: an entry running into the following days is
    // drawn on each of them; an entry of the agenda gives its agenda item. An
    // entry that is not drawn gives an empty rectangle or list.
    QRectF entryRect(int entry) const;
    QList<QRectF> entryRects(int entry) const;
    // Where a cell is, in widget coordinates: the time slot that holds the
    // date-time (TimeSlot), the day's header (DayHeader), the day's part of the
    // all-day row (AllDayRow), the day of the month view (MonthCell), the header
    // (Header). Empty when the view does not show it.
    QRectF cellRect(CalendarElement element, const QDateTime &dateTime) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A tap (press and release without moving, shorter than the press-and-hold
    // interval) on any element but CalendarElement::None.
    void tapped(const CalendarHit &hit);
    // A press held for the platform's press-and-hold interval, or a right click.
    void longPressed(const CalendarHit &hit);
    // Every press of a pointer button, wherever it lands (menus anchor there).
    void pointerPressed(const QPoint &position, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void init(CalendarController *controller);
    void connectController();
    void longPressTimeout();
    void report(const CalendarHit &hit, bool longPress);
};
