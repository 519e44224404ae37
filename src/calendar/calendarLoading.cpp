// Which groomer the calendar shows, its hours and window, and its loads.
#include "main_screen/mainCalendar.h"

#include "foundation/dialogs.h"
#include "foundation/utils.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

void MainCalendar::onSelectToiletteuse(const QString &name)
{
    if (m_state.calendarLoadFlags.loading)
        return; // a load runs: the choice changes nothing and is not stored
    if (m_state.employeeLists.names.isEmpty())
        return;
    m_state.selectedEmployee.name = name;
    int index = findInArrayString(m_state.employeeLists.names, name);
    m_state.mainSectionIndex = 0;
    if (name == QLatin1String(kAllEmployeesName)) {
        if (Platform::isMobile() && !isTablet(this)) {
            m_state.currentView = CalendarViewType::Day;
            if (m_state.calendarControl)
                m_state.calendarControl->setView(CalendarViewType::Day);
        }
        setCalendarParam(true);
    } else {
        // Stored as given, before the check below.
        LocalStore::writeText(DisplayOptionKeys::nomToiletteur, name);
        setCalendarParam(false);
    }
    if (index < 0) {
        m_state.selectedEmployee.name = m_state.employeeLists.names.first();
        index = 0;
    }
    m_state.selectedEmployee.id = m_state.employeeLists.ids.at(index);
    redraw();
    calendarReload();
}

void MainCalendar::setCalendarParam(bool allEmployees)
{
    // Hours around the salon's opening and closing; 7 and 20 without readable
    // parameters, and never outside the day.
    double start = 7;
    double end = 20;
    if (m_state.paramApp) {
        try {
            const double opening = strTimeFloatFormat(m_state.paramApp->hreOuverture);
            const double closing = strTimeFloatFormat(m_state.paramApp->hreFermeture);
            start = std::floor(opening - 0.5);
            end = std::ceil(closing + 0.5);
        } catch (const ConversionError &) {
            start = 7;
            end = 20;
        }
    }
    start = std::clamp(start, 0.0, 24.0);
    end = std::clamp(end, 0.0, 24.0);
    if (end <= start) {
        start = 7;
        end = 20;
    }
    m_state.calendarStartHour = start;
    m_state.calendarEndHour = end;
    const QDateTime now = Clock::now();
    if (allEmployees) {
        if (m_state.cellHeight != -1)
            m_state.savedCellHeight = m_state.cellHeight;
        m_state.loadWindowStart = now.addDays(-15);
        m_state.cellHeight = -1;
        m_state.calendarInterval = 30;
    } else {
        m_state.loadWindowStart = now.addDays(-45);
        if (m_state.cellHeight == -1)
            m_state.cellHeight = m_state.savedCellHeight;
        m_state.calendarInterval = m_state.calendarScale == 30 ? 30 : 15;
    }
    redraw();
}

void MainCalendar::calendarReload()
{
    const QDateTime from = std::min(m_state.lastTappedDate, m_state.loadWindowStart);
    getData_fillCaseHoraire(getDatePart(from), m_state.selectedEmployee.id);
}

void MainCalendar::getData_fillCaseHoraire(const QString &date, const QString &idToiletteur)
{
    // The passes and their conversion come with the calendar's loading.
    Q_EMIT calendarLoadRequested(date, idToiletteur);
}
