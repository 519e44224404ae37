// The calendar's navigation: which groomers get a column in all-groomers mode,
// the previous and next periods, the jump to a date, the reload after a change of
// view, the width of the screen's dialogs and the last pointer-down position.
#include "calendar/calendarNavigation.h"

#include "calendar/calendarSection.h"
#include "calendar/calendarView.h"
#include "widgets/loadingOverlay.h"

#include "calendar/calendarNavigationSteps.h"
#include "platform/clock.h"
#include "widgets/datePicker.h"
#include "widgets/dialogs.h"
#include "widgets/multiSelectDialog.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

const QDate kFirstJumpDate(1900, 1, 1);
const QDate kLastJumpDate(3000, 12, 31);

void stepCalendar(MainScreenContext &context, int direction)
{
    const MainCalendarState &state = context.state();
    CalendarController *control = state.calendarControl;
    if (!control)
        return;
    if (!state.isAllGroomers()) {
        // One groomer: the calendar moves by its own period; lastTappedDate stays.
        if (direction < 0)
            control->backward();
        else
            control->forward();
        return;
    }
    const QDateTime to = allEmployeesStep(control->effectiveDisplayDate(), control->view(), direction);
    control->setDisplayDate(to);
    context.setLastTappedDate(to);
    // Days the last load did not ask for load as the calendar gets there
    // (CalendarLoader::followShownDays).
}

} // namespace

void CalendarNavigation::_showMultiSelectToiletteur()
{
    // The groomers shown (by id), ticked in the order of the groomer list.
    QList<QString> ticked;
    for (const MultiSelectDialogItem<QString> &item : m_ctx.state().employeeSelectItems) {
        if (m_ctx.state().shownEmployees.contains(item.value))
            ticked.append(item.value);
    }
    const MultiSelectDialog<QString> dialog(m_ctx.state().employeeSelectItems, ticked,
                                            QString::fromUtf8(kShownGroomersTitle));
    dialog.open(m_ctx.host(), [this](const MultiSelectDialog<QString>::Result &result) {
        if (!result)
            return; // "CANCEL" changes nothing
        setShownEmployees(QSet<QString>(result->cbegin(), result->cend()));
        m_ctx.redraw();
        m_ctx.onSelectToiletteuseId(QString::fromLatin1(kAllGroomersId));
    });
}

void CalendarNavigation::setShownEmployees(const QSet<QString> &ids)
{
    m_ctx.state().shownEmployees = ids;
}

void CalendarNavigation::gotoPreviousCalendar()
{
    stepCalendar(m_ctx, -1);
}

void CalendarNavigation::gotoNextCalendar()
{
    stepCalendar(m_ctx, +1);
}

void CalendarNavigation::showJumpToDatePicker()
{
    // Opens on today; a confirmed day becomes the shown and tapped date, and is
    // loaded, under the spinner, when the last load did not ask for it.
    OverlayDialog *dialog = showDatePicker(m_ctx.host(), Clock::today(), kFirstJumpDate, kLastJumpDate,
                                           [this](const QDate &day) {
                                               const QDateTime date(day, QTime(0, 0));
                                               m_ctx.setLastTappedDate(date);
                                               if (m_ctx.state().calendarControl)
                                                   m_ctx.state().calendarControl->setDisplayDate(date);
                                           });
    dialog->setObjectName(QStringLiteral("jumpToDatePicker"));
}

void CalendarNavigation::onCalendarViewChanged()
{
    // The passes use the ranges of the new view.
    m_ctx.calendarReloadForView();
}

// ---- The calendar section --------------------------------------------------------

void CalendarNavigation::ensureCalendarSection()
{
    if (m_section || !m_ctx.state().calendarControl || !m_ctx.calendarArea())
        return;
    auto *section = new CalendarSection(m_ctx, m_ctx.calendarArea());
    m_section = section;
    if (!m_ctx.calendarArea()->layout()) {
        auto *layout = new QVBoxLayout(m_ctx.calendarArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    m_ctx.calendarArea()->layout()->addWidget(section);
    // The loading overlay stays above the calendars.
    if (m_ctx.calendarOverlay())
        m_ctx.calendarOverlay()->raise();
    m_ctx.afterEachRedraw(section, [section] { section->redrawSection(); });
    section->redrawSection();
    section->show();
}

void CalendarNavigation::calendarEntriesChanged()
{
    ensureCalendarSection();
    if (CalendarSection *section = m_section.data())
        section->entriesChanged();
}

QWidget *CalendarNavigation::getCalendarView(int index)
{
    ensureCalendarSection();
    CalendarSection *section = m_section.data();
    return section ? section->column(index) : nullptr;
}

CalendarView *CalendarNavigation::singleCalendarView() const
{
    const CalendarSection *section = m_section.data();
    return section ? section->singleView() : nullptr;
}

QList<CalendarView *> CalendarNavigation::columnCalendarViews() const
{
    const CalendarSection *section = m_section.data();
    return section ? section->columnViews() : QList<CalendarView *>();
}

