/*
 * Builds and keeps in step the calendars of the main screen's calendar area. The constructor makes
 * the one-groomer calendar and a hidden row for the columns. redrawSection and entriesChanged both
 * rebuild the columns when the groomer lists changed, then give each calendar a data source over
 * its own list in the screen state. The columns' settings are worked out together, so they share
 * hours and all-day rows. They are worked out again when the controller's view or display date
 * changes, as followController connects those signals. The lists are read by reference, so the
 * section must never outlive the screen state.
 */
#include "calendar/calendarSection.h"

#include "calendar/calendarDayIndex.h"
#include "calendar/calendarView.h"
#include "calendar/mainScreenContext.h"
#include "records/calendarCaseHoraire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The groomer's first name above a column.
const QColor kColumnNameColour(0xFF9E9E9E);

// Compares addresses, not contents: a list rebuilt with equal entries still fails, and its view
// needs a new source.
bool isShownList(const CalendarView *view, const QList<CalendarCaseHoraire> &list)
{
    // Null when the view has no source or one of another type, which also counts as not shown.
    const auto *source = dynamic_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    return source && &source->appointments() == &list;
}

} // namespace

CalendarSection::CalendarSection(MainScreenContext &screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("calendarSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Takes the controller the state holds now; applyController follows a later change at each
    // redraw.
    m_single = new CalendarView(screen.state().calendarControl, this);
    m_single->setObjectName(QStringLiteral("singleCalendar"));
    // A tap or a long press: the shown groomer's, whatever it is at that moment.
    m_screen.connectCalendarGestures(m_single, [&screen] { return screen.state().selectedEmployee.id; });
    layout->addWidget(m_single);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("calendarColumns"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(2);
    layout->addWidget(m_row);
    // Stays hidden until redrawSection finds all-groomers mode.
    m_row->hide();
}

QList<CalendarView *> CalendarSection::columnViews() const
{
    QList<CalendarView *> views;
    for (const Column &column : m_columns)
        views.append(column.view);
    return views;
}

QWidget *CalendarSection::column(int index)
{
    // Builds first, so an index refers to the current groomer lists, not to columns made from
    // older ones.
    buildColumns();
    if (index < 0 || index >= m_columns.size())
        return nullptr;
    return m_columns.at(index).widget;
}

void CalendarSection::buildColumns()
{
    const MainCalendarState &state = m_screen.state();
    // One column per id except the last, capped by the number of per-groomer lists: 4 ids and 5
    // lists give 3 columns; 0 ids give none.
    const qsizetype groomers = std::min(state.calendarEntryListPerEmployee.size(),
                                        std::max<qsizetype>(0, state.employeeLists.ids.size() - 1));
    // The columns are kept when the ids and labels match position by position, so a redraw that
    // changes nothing keeps every widget and view.
    bool same = m_columns.size() == groomers;
    for (qsizetype i = 0; same && i < groomers; ++i) {
        same = m_columns.at(i).id == state.employeeLists.ids.at(i)
            && m_columns.at(i).label == state.employeeLists.labels.value(i);
    }
    if (same)
        return;
    // Deleting a column's widget also deletes its label and calendar, which are its children.
    for (const Column &column : std::as_const(m_columns))
        delete column.widget;
    m_columns.clear();
    for (qsizetype i = 0; i < groomers; ++i) {
        Column column;
        column.id = state.employeeLists.ids.at(i);
        column.label = state.employeeLists.labels.value(i);
        column.widget = new QWidget(m_row);
        column.widget->setObjectName(QStringLiteral("calendarColumn"));
        auto *layout = new QVBoxLayout(column.widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        column.name = new QLabel(column.widget);
        column.name->setObjectName(QStringLiteral("calendarColumnName"));
        column.name->setTextFormat(Qt::PlainText); // a name from the service, never markup
        column.name->setAlignment(Qt::AlignCenter);
        column.name->setText(column.label);
        layout->addWidget(column.name);
        column.view = new CalendarView(state.calendarControl, column.widget);
        column.view->setObjectName(QStringLiteral("columnCalendar"));
        const QString id = column.id;
        m_screen.connectCalendarGestures(column.view, [id] { return id; });
        layout->addWidget(column.view, 1);
        m_rowLayout->addWidget(column.widget, 1);
        m_columns.append(column);
    }
    // Cleared so that applyColumnSettings cannot return early and leave the new calendars without
    // settings.
    m_columnKey = {};
    // Forced, because the new calendars have no data source yet.
    applySources(true, false);
}

void CalendarSection::applyController(CalendarView *view)
{
    CalendarController *control = m_screen.state().calendarControl;
    // Only a changed controller is set, so a redraw leaves views alone whose controller already
    // matches.
    if (control && view->controller() != control)
        view->setController(control);
}

void CalendarSection::applySources(bool force, bool reindex)
{
    const MainCalendarState &state = m_screen.state();
    const auto sync = [force, reindex](CalendarView *view, const QList<CalendarCaseHoraire> &list,
                                       const CalendarListIndex &ready, Indexed &indexed) {
        // The list's length and storage address stand for its contents; a change that keeps both
        // is seen only through reindex.
        const Indexed now{list.size(), list.constData()};
        // The data sources refer to the lists themselves: a list that moved
        // (the groomers' lists rebuilt) needs a new one. The index the loader
        // made with a list is taken as it is.
        const bool fresh = force || !isShownList(view, list);
        // A calendar whose source still matches and whose list neither grew, shrank nor moved does
        // no work.
        if (fresh || reindex || !(now == indexed)) {
            auto source = fresh ? std::make_shared<CalendarCaseHoraireDataSource>(list) : nullptr;
            // The loader's index is used only when it was built for this very list; otherwise the
            // view indexes the list itself.
            if (ready.indexes(list)) {
                if (source)
                    view->setDataSource(std::move(source), *ready.index);
                else
                    view->entriesChanged(*ready.index);
            } else if (source) {
                view->setDataSource(std::move(source));
            } else {
                view->entriesChanged();
            }
        }
        // Recorded in every case, so the next call compares against this list's state.
        indexed = now;
    };
    sync(m_single, state.calendarEntryListSingle, state.calendarDayIndexSingle, m_singleIndexed);
    for (qsizetype i = 0; i < m_columns.size() && i < state.calendarEntryListPerEmployee.size(); ++i) {
        sync(m_columns[i].view, state.calendarEntryListPerEmployee.at(i),
             i < state.calendarDayIndexPerEmployee.size() ? state.calendarDayIndexPerEmployee.at(i) : CalendarListIndex(),
             m_columns[i].indexed);
    }
}

void CalendarSection::entriesChanged()
{
    // Rebuilds and reindexes before the settings, since the columns' hours come from their
    // calendars' entries.
    buildColumns();
    applySources(false, true);
    applyColumnSettings();
}

void CalendarSection::redrawSection()
{
    const MainCalendarState &state = m_screen.state();
    CalendarController *control = state.calendarControl;
    // Every calendar opens on lastTappedDate.
    if (control && !control->displayDate().isValid())
        control->setDisplayDate(state.lastTappedDate);
    applyController(m_single);
    buildColumns();
    applySources(false, false);

    const double f = state.calendarFontSize;
    // Whole hours that cover the range: 8.5 to 18.25 gives 8 to 19.
    const int startHour = int(std::floor(state.calendarStartHour));
    const int endHour = int(std::ceil(state.calendarEndHour));
    const int interval = state.calendarInterval;
    m_allEmployees = state.isAllGroomers();

    const SettingsKey singleKey{f, state.cellHeight, startHour, endHour, interval};
    // The one-groomer settings are set only when an input changed, as this runs at every redraw.
    if (!(singleKey == m_singleKey)) {
        m_singleKey = singleKey;
        m_single->setSettings(CalendarSettings::singleCalendar(f, state.cellHeight, startHour, endHour, interval));
    }
    for (const Column &column : std::as_const(m_columns)) {
        applyController(column.view);
        // Only the groomers kept by "Toiletteurs à afficher" take room.
        column.widget->setVisible(state.shownEmployees.contains(column.id));
    }
    followController();
    applyColumnSettings();
    m_single->setVisible(!m_allEmployees);
    m_row->setVisible(m_allEmployees);
}

void CalendarSection::followController()
{
    CalendarController *control = m_screen.state().calendarControl;
    // Same controller: its signals are already connected.
    if (control == m_control)
        return;
    // Drops every connection from the old controller to this section, so its signals no longer
    // reach it.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (!control)
        return;
    // Other days shown may hold entries at other hours.
    connect(control, &CalendarController::viewChanged, this, [this] { applyColumnSettings(); });
    connect(control, &CalendarController::displayDateChanged, this, [this] { applyColumnSettings(); });
}

void CalendarSection::applyColumnSettings()
{
    const MainCalendarState &state = m_screen.state();
    const double f = state.calendarFontSize;
    int startHour = int(std::floor(state.calendarStartHour));
    int endHour = int(std::ceil(state.calendarEndHour));
    const int interval = state.calendarInterval;
    // Every column shows the same hours, so that a time reads across the row:
    // those that hold the entries of every column shown, on the days shown
    // (each calendar would widen its own hours to hold its entries).
    // They share the all-day row's height too: the rows of the column that
    // needs the most, so that a time is at one height in every column.
    int allDayRows = 1;
    // Hidden columns are skipped: their entries widen no shown column.
    for (const Column &column : std::as_const(m_columns)) {
        if (!state.shownEmployees.contains(column.id))
            continue;
        // A column with no entries on the days shown leaves the screen's hours as they are.
        if (const std::optional<std::pair<int, int>> hours = column.view->entryHours()) {
            startHour = std::min(startHour, hours->first);
            endHour = std::max(endHour, hours->second);
        }
        allDayRows = std::max(allDayRows, column.view->allDayRowCount());
    }
    // The columns' slots always share the height.
    const SettingsKey columnKey{f, -1, startHour, endHour, interval, allDayRows};
    // Unchanged inputs leave every column's settings and style as they are.
    if (columnKey == m_columnKey)
        return;
    m_columnKey = columnKey;
    for (const Column &column : std::as_const(m_columns)) {
        CalendarSettings settings = CalendarSettings::groomerColumn(f, startHour, endHour, interval);
        settings.minimumAllDayRows = allDayRows;
        column.view->setSettings(settings);
        // The name is 4 px larger than the calendar text, rounded and at least 1: a font size of
        // 11.6 gives 16 px.
        column.name->setStyleSheet(QStringLiteral("QLabel#calendarColumnName { color: %1; font-size: %2px; }")
                                       .arg(kColumnNameColour.name())
                                       .arg(std::max(1, int(std::lround(f + 4)))));
    }
}
