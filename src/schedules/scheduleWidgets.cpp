/*
 * Builds the pieces the schedule forms share: ScheduleField, a labelled line edit that either
 * reports taps or pops up a menu of items; the scroll column the forms are laid out in; and three
 * in-window pickers. Each picker puts a heading, calendar or time edit into an OverlayDialog and
 * adds Annuler and OK. Only OK calls the caller's function, and it reads the widgets' values at
 * the moment it is pressed. The calendar and time edit share one French (Canada) locale, and the
 * style sheets use the app's primary colour.
 */
#include "schedules/scheduleWidgets.h"

#include "app/calendarApp.h"
#include "widgets/appIcons.h"
#include "widgets/appStyle.h"
#include "widgets/dialogs.h"
#include "widgets/menuText.h"
#include "widgets/pickerField.h"
#include "widgets/timeEntry.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// One locale for every picker gives the calendar its day and month names and, at the
// first-day-of-week call, its first weekday.
const QLocale kFrench(QLocale::French, QLocale::Canada);

QString primaryName()
{
    // QColor::name gives the "#rrggbb" form that the style sheets below take in place of %1.
    return CalendarApp::kPrimaryColor.name();
}

QCalendarWidget *frenchCalendar(const QDate &initial, const QDate &first, const QDate &last)
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("schedulePickerCalendar"));
    calendar->setLocale(kFrench);
    calendar->setFirstDayOfWeek(kFrench.firstDayOfWeek());
    calendar->setDateRange(first, last);
    // clamp keeps the selection inside the range: an initial day before first selects first, and
    // one after last selects last. first must not come after last.
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(320, 240);
    calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: %1; }"
        "QCalendarWidget QToolButton { color: white; font-size: 15px; border: none; background: transparent;"
        " padding: 4px 8px; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }")
                                .arg(primaryName()));
    // The month arrows are found by Qt's own object names of the calendar's buttons. A button that
    // is not found keeps its default icon.
    if (auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(appIcon(QStringLiteral("chevron-left"), Qt::white));
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(appIcon(QStringLiteral("chevron-right"), Qt::white));
    return calendar;
}

QTimeEdit *frenchTimeEdit(const QTime &initial)
{
    auto *edit = new TimeEntry;
    edit->setObjectName(QStringLiteral("schedulePickerTime"));
    edit->setLocale(kFrench);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds and milliseconds are dropped to match HH:mm. An invalid time, as when none is given,
    // starts the edit at 12:00.
    edit->setTime(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(12, 0));
    edit->setStyleSheet(QStringLiteral("QTimeEdit { font-size: 28px; padding: 6px; }"));
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QLabel *pickerHeading(const QString &text)
{
    auto *heading = new QLabel(text);
    heading->setObjectName(QStringLiteral("schedulePickerHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: %1; padding-bottom: 8px;")
                               .arg(primaryName()));
    return heading;
}

void addPickerButtons(OverlayDialog *dialog, std::function<void()> confirm)
{
    // Annuler gets an empty action, so the caller's function is never called from it.
    dialog->addButton(QString::fromLatin1(kPickerCancel), CalendarApp::kPrimaryColor, {});
    dialog->addButton(QString::fromLatin1(kPickerOk), CalendarApp::kPrimaryColor, std::move(confirm));
}

} // namespace

// ---- Field -----------------------------------------------------------------

ScheduleField::ScheduleField(const QString &name, const QString &label, QWidget *parent)
    : FieldBox(label, new QLineEdit, {.name = name}, parent)
    , m_edit(lineEdit())
{
    setObjectName(name);
    m_edit->setObjectName(QStringLiteral("fieldEdit"));
    m_edit->setMinimumHeight(36);
    // The [usable="false"] rule greys the text the same way as a disabled edit; setUsable sets
    // that property.
    m_edit->setStyleSheet(QStringLiteral(
        "QLineEdit { font-size: 16px; border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
        " background: transparent; padding: 2px 0px; }"
        "QLineEdit:focus { border-bottom: 2px solid %1; }"
        "QLineEdit:disabled, QLineEdit[usable=\"false\"] { color: rgba(0, 0, 0, 97); }")
                              .arg(primaryName())
                          + readOnlyFieldRule());
}

void ScheduleField::setText(const QString &text)
{
    // Only a changed text is set, since QLineEdit::setText also moves the cursor to the end and
    // clears any selection.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void ScheduleField::makeTappable(const QString &iconName)
{
    // m_tappable is remembered so that setUsable can give back the pointing cursor once the field
    // is usable again.
    m_tappable = true;
    m_edit->setReadOnly(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    // An empty icon name adds no trailing icon, and taps on the text are still reported.
    if (!iconName.isEmpty())
        m_edit->addAction(appIcon(iconName, CalendarApp::kPrimaryColor), QLineEdit::TrailingPosition);
    // Taps on an unusable field are swallowed here, which is how setUsable(false) keeps the picker
    // from opening.
    openPickerOnTap(m_edit, [this] {
        if (m_usable)
            Q_EMIT tapped();
    });
}

void ScheduleField::setMenu(const QString &toolTip, const QStringList &items)
{
    // The items are read only when the menu opens, so a later call replaces them. The button is
    // made once, and later calls change only its tooltip.
    m_items = items;
    m_edit->setReadOnly(true);
    if (!m_button) {
        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("menuButton"));
        m_button->setIcon(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)));
        m_button->setIconSize(QSize(24, 24));
        m_button->setFixedSize(40, 40);
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        addAfter(m_button);
        connect(m_button, &QToolButton::clicked, this, &ScheduleField::openMenu);
    }
    m_button->setToolTip(toolTip);
}

void ScheduleField::setUsable(bool usable)
{
    m_usable = usable;
    m_edit->setProperty("usable", usable);
    // Unpolishing and polishing again makes the style sheet read the new usable property; without
    // it the grey rule would not follow the change.
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
    // A field that only has a menu keeps the arrow cursor either way.
    m_edit->setCursor(usable && m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ScheduleField::openMenu()
{
    // A fresh menu is built from the current items on each open, and it deletes itself when
    // closed.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("fieldMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < m_items.size(); ++i) {
        QAction *action = menu->addAction(menuText(m_items.at(i)));
        // Each action captures its own position, so choosing the third item emits chosen(2).
        connect(action, &QAction::triggered, this, [this, i] { Q_EMIT chosen(i); });
    }
    // The menu pops up under the button's bottom-left corner.
    menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

QWidget *scheduleFormColumn(QWidget *page, QVBoxLayout **layout)
{
    // The scroll area is parented to page and returned to be placed in the page's layout. The
    // column's layout goes out through layout, and the caller adds its fields there. Because the
    // widget is resizable, the column follows the area's width.
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#formScroll, QWidget#formColumn { background: white; }"));
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("formColumn"));
    auto *inner = new QVBoxLayout(column);
    inner->setContentsMargins(16, 12, 16, 16);
    inner->setSpacing(8);
    scroll->setWidget(column);
    *layout = inner;
    return scroll;
}

// ---- Pickers ---------------------------------------------------------------

void showSchedulesDatePicker(QWidget *context, const QString &heading, const QDate &initial, const QDate &first,
                             const QDate &last, std::function<void(const QDate &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleDatePicker"));
    dialog->content()->addWidget(pickerHeading(heading));
    QCalendarWidget *calendar = frenchCalendar(initial, first, last);
    dialog->content()->addWidget(calendar);
    // OK reads the calendar's selection when it is pressed, not the initial date.
    addPickerButtons(dialog, [calendar, onConfirm] { onConfirm(calendar->selectedDate()); });
    dialog->open(calendar);
}

void showSchedulesTimePicker(QWidget *context, const QTime &initial, std::function<void(const QTime &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleTimePicker"));
    QTimeEdit *edit = frenchTimeEdit(initial);
    dialog->content()->addWidget(edit);
    addPickerButtons(dialog, [edit, onConfirm] { onConfirm(edit->time()); });
    dialog->open(edit);
}

void showSchedulesDateTimePicker(QWidget *context, const QDateTime &initial, const QDate &first, const QDate &last,
                                 std::function<void(const QDateTime &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleDateTimePicker"));
    QCalendarWidget *calendar = frenchCalendar(initial.date(), first, last);
    dialog->content()->addWidget(calendar);
    QTimeEdit *edit = frenchTimeEdit(initial.time());
    dialog->content()->addWidget(edit);
    // The date and the time are taken from their two widgets when OK is pressed and joined into
    // one value.
    addPickerButtons(dialog, [calendar, edit, onConfirm] {
        onConfirm(QDateTime(calendar->selectedDate(), edit->time()));
    });
    dialog->open(calendar);
}
