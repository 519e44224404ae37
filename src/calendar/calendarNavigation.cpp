// The calendar's navigation: which groomers get a column in all-groomers mode,
// the previous and next periods, the jump to a date, the reload after a change of
// view, the width of the screen's dialogs and the last pointer-down position.
#include "calendar/calendarNavigation.h"

#include "calendar/calendarSection.h"
#include "calendar/calendarView.h"
#include "foundation/loadingOverlay.h"

#include "calendar/calendarNavigationSteps.h"
#include "foundation/dialogs.h"
#include "foundation/multiSelectDialog.h"
#include "foundation/appIcons.h"
#include "platform/clock.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QDate kFirstJumpDate(1900, 1, 1);
const QDate kLastJumpDate(3000, 12, 31);
const QColor kPickerPurple = QColor::fromRgba(0xFF800080);

void stepCalendar(MainCalendarState &state, int direction)
{
    CalendarController *control = state.calendarControl;
    if (!control)
        return;
    if (state.selectedEmployee.name != QLatin1String(kAllEmployeesName)) {
        // One groomer: the calendar moves by its own period; lastTappedDate stays.
        if (direction < 0)
            control->backward();
        else
            control->forward();
        return;
    }
    const QDateTime to = allEmployeesStep(control->effectiveDisplayDate(), control->view(), direction);
    control->setDisplayDate(to);
    state.lastTappedDate = to;
    // No load: the window already holds the year ahead.
}

} // namespace

void CalendarNavigation::_showMultiSelectToiletteur()
{
    // The names shown, ticked in the order of the groomer list.
    QList<QString> ticked;
    for (const MultiSelectDialogItem<QString> &item : m_ctx.state().employeeSelectItems) {
        if (m_ctx.state().shownEmployees.contains(item.value))
            ticked.append(item.value);
    }
    const MultiSelectDialog<QString> dialog(m_ctx.state().employeeSelectItems, ticked,
                                            QStringLiteral("Toiletteurs à afficher"));
    dialog.open(m_ctx.host(), [this](const MultiSelectDialog<QString>::Result &result) {
        if (!result)
            return; // "CANCEL" changes nothing
        m_ctx.state().shownEmployees = QSet<QString>(result->cbegin(), result->cend());
        m_ctx.redraw();
        m_ctx.onSelectToiletteuse(QString::fromLatin1(kAllEmployeesName));
    });
}

void CalendarNavigation::gotoPreviousCalendar()
{
    stepCalendar(m_ctx.state(), -1);
}

void CalendarNavigation::gotoNextCalendar()
{
    stepCalendar(m_ctx.state(), +1);
}

void CalendarNavigation::showJumpToDatePicker()
{
    auto *dialog = new OverlayDialog(m_ctx.host());
    dialog->setObjectName(QStringLiteral("jumpToDatePicker"));
    const QLocale french(QLocale::French, QLocale::Canada);
    const QDate today = std::clamp(Clock::today(), kFirstJumpDate, kLastJumpDate);
    auto chosen = std::make_shared<QDate>(today);

    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("jumpToDateHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: %1; padding-bottom: 8px;")
                               .arg(kPickerPurple.name()));
    const auto showChosen = [heading, french](const QDate &date) {
        heading->setText(french.toString(date, QStringLiteral("ddd d MMMM yyyy")));
    };
    showChosen(today);
    dialog->content()->addWidget(heading);

    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("jumpToDateCalendar"));
    calendar->setLocale(french);
    calendar->setFirstDayOfWeek(french.firstDayOfWeek());
    calendar->setDateRange(kFirstJumpDate, kLastJumpDate);
    calendar->setSelectedDate(today);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(320, 260);
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Highlight, kPickerPurple);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(palette);
    calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: %1; }"
        "QCalendarWidget QToolButton { color: white; font-size: 15px; font-weight: 500; border: none;"
        " background: transparent; padding: 4px 8px; }"
        "QCalendarWidget QToolButton#qt_calendar_monthbutton { min-width: 100px; }"
        "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }"
        "QCalendarWidget QToolButton:hover { background: rgba(255, 255, 255, 40); border-radius: 4px; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }")
                                .arg(kPickerPurple.name()));
    if (auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(appIcon(QStringLiteral("chevron-left"), Qt::white));
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(appIcon(QStringLiteral("chevron-right"), Qt::white));
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name)))
            arrow->setIconSize(QSize(22, 22));
    QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Monday);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    dialog->content()->addWidget(calendar);
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog, [calendar, chosen, showChosen] {
        *chosen = calendar->selectedDate();
        showChosen(*chosen);
    });

    const auto confirm = [this, chosen] {
        if (!chosen->isValid() || *chosen < kFirstJumpDate || *chosen > kLastJumpDate)
            return;
        const QDateTime date(*chosen, QTime(0, 0));
        m_ctx.state().lastTappedDate = date;
        if (m_ctx.state().calendarControl)
            m_ctx.state().calendarControl->setDisplayDate(date);
        // No load follows.
    };
    dialog->addButton(QStringLiteral("Annuler"), kPickerPurple, {});
    dialog->addButton(QStringLiteral("OK"), kPickerPurple, confirm);
    // A double click or Enter on a day confirms it too.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog, confirm] { dialog->closeThen(confirm); });
    dialog->open(calendar);
}

void CalendarNavigation::onCalendarViewChanged()
{
    // The passes use the ranges of the new view.
    m_ctx.calendarReload();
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

void CalendarNavigation::redrawCalendarSection()
{
    ensureCalendarSection();
    if (CalendarSection *section = m_section.data()) {
        section->entriesChanged();
        section->redrawSection();
    }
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

