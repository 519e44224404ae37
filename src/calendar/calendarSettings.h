#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>

// One kind of text of the calendar. Sizes are logical pixels (fractional sizes
// allowed); the weight is a CSS-style weight (500 is medium).
struct CalendarTextStyle
{
    QColor colour;
    qreal size = 10;
    int weight = 500;
    bool italic = false;
    qreal letterSpacing = 0; // logical pixels added after each character
};

// Everything that shapes the calendar view's look. The two factories give the
// main screen's single calendar and the column of one groomer; `normalized()`
// brings any value into a range the view can draw.
struct CalendarSettings
{
    qreal fontSize = 10; // f: every size below derives from it in the factories

    // Header: month and year.
    qreal headerHeight = 20;
    CalendarTextStyle headerText{QColor(0xFF800080), 14, 500, true, 4};
    QString headerFormat = QStringLiteral("MMMM yyyy");

    // Day header above the columns of days: weekday and date.
    qreal dayHeaderHeight = 50;
    CalendarTextStyle weekdayText{QColor(0xFF39C9BB), 12, 500, false, 0};
    CalendarTextStyle dateText{QColor(0xFF39C9BB), 10, 500, false, 0};
    QString dateFormat = QStringLiteral("d");
    QString dayFormat = QStringLiteral("ddd");      // weekday of the day and week views
    QString monthDayFormat = QStringLiteral("ddd"); // weekday of the month view
    QColor todayHighlight{0xFF39C9BB};

    // Time slots of the day and week views.
    int startHour = 7;
    int endHour = 20;
    int intervalMinutes = 15;
    qreal slotHeight = 35; // above 0: each slot's height; 0 or below: the slots share the height
    QList<int> nonWorkingDays{6, 7}; // ISO weekdays: Saturday and Sunday
    CalendarTextStyle timeLabelText{QColor(0xFF424242), 10, 500, false, 0};
    QString timeLabelFormat = QStringLiteral("HH:mm");
    qreal timeRulerWidth = 40;
    int minimumEntryMinutes = 15; // an entry is drawn at least this long
    // Rows the all-day row keeps at least (calendars side by side share theirs,
    // so that their times stand at one height).
    int minimumAllDayRows = 1;

    // Entries.
    CalendarTextStyle entryText{QColor(Qt::white), 10.5, 500, false, 0};

    // The selected cell.
    QColor selectionBorder{0xFF39C9BB};
    qreal selectionBorderWidth = 2;
    qreal selectionRadius = 4;

    // Month view.
    int monthWeeks = 6;
    int monthIndicatorCount = 4; // entries drawn per day, as indicators
    bool monthShowsNeighbourDays = true;
    bool monthShowsAgenda = true;

    QLocale locale{QLocale::French, QLocale::Canada};

    // The main screen's single calendar with font size f. A `cellHeight` above 0
    // gives slots of cellHeight x f / 10; otherwise the slots share the height.
    static CalendarSettings singleCalendar(qreal f, qreal cellHeight, int startHour, int endHour,
                                           int intervalMinutes);
    // The calendar of one groomer's column when all groomers are shown: as the
    // single calendar, with a smaller header, a lower day header, and slots that
    // always share the height.
    static CalendarSettings groomerColumn(qreal f, int startHour, int endHour, int intervalMinutes);

    // Hours within 0..24 with at least one hour shown, an interval of 1 to 1440
    // minutes, sizes of at least 1 where a size of 0 cannot be drawn.
    CalendarSettings normalized() const;

    bool isNonWorkingDay(int isoWeekday) const { return nonWorkingDays.contains(isoWeekday); }
};
