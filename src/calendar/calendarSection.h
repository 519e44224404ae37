#pragma once

#include "calendar/calendarController.h"
#include "calendar/calendarSettings.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CalendarView;
class MainScreenContext;
class QHBoxLayout;
class QLabel;

// The calendar section of the main screen, inside its calendar area: one
// calendar over the one-groomer list, or, when all groomers are shown, a row of
// columns (the groomer's first name above a calendar over the groomer's list),
// one per groomer that "Toiletteurs à afficher" keeps, sharing the width.
// Every calendar shares the screen's controller. The section only draws; taps
// and long presses go to the screen's gesture handlers.
class CalendarSection : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarSection(MainScreenContext &screen, QWidget *parent = nullptr);

    // Applies the screen's state: the mode, the columns, their settings and
    // entries. Cheap when nothing changed, so it may run at every redraw; a
    // list whose length or storage changed is read again.
    void redrawSection();
    // The screen changed its entry lists: every calendar reads them again.
    void entriesChanged();

    CalendarView *singleView() const { return m_single; }
    QList<CalendarView *> columnViews() const;
    // The column of the groomer at that position (built if needed); null for
    // another position.
    QWidget *column(int index);

private:
    // What a calendar's index was last built from: its list's length and storage.
    struct Indexed
    {
        qsizetype size = -1;
        const void *data = nullptr;
        bool operator==(const Indexed &) const = default;
    };

    struct Column
    {
        QWidget *widget = nullptr;
        QLabel *name = nullptr;
        CalendarView *view = nullptr;
        QString id;
        QString label; // the header: the groomer's menu label
        Indexed indexed;
    };

    // The inputs the settings were last made from.
    struct SettingsKey
    {
        double fontSize = 0;
        double cellHeight = 0;
        int startHour = 0;
        int endHour = 0;
        int interval = 0;
        int allDayRows = 1;
        bool operator==(const SettingsKey &) const = default;
    };

    void buildColumns();
    void applyController(CalendarView *view);
    // Follows the days the screen's controller shows, which the columns' hours
    // depend on.
    void followController();
    // The columns' settings, with the hours every shown column's entries need.
    void applyColumnSettings();
    // Gives each calendar a data source over its list (a new one when `force`
    // or when the list moved), and reads again the lists that changed.
    void applySources(bool force, bool reindex);

    MainScreenContext &m_screen;
    CalendarView *m_single = nullptr;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<Column> m_columns;
    Indexed m_singleIndexed;
    SettingsKey m_singleKey;
    SettingsKey m_columnKey;
    bool m_allEmployees = false;
    QPointer<CalendarController> m_control;
};
