/*
 * Builds and opens an in-window date dialog: a heading with the chosen day in long French form, a
 * purple-themed QCalendarWidget limited to first..last, and "Annuler" and "OK". One shared date
 * holds the state. The calendar's selection writes it, the heading shows it, and moving to another
 * page moves the selection to the same day there. "OK" or an activated day passes it to onConfirm
 * once the dialog has closed.
 */
#include "widgets/datePicker.h"

#include "widgets/appIcons.h"
#include "widgets/appStyle.h"
#include "widgets/dialogs.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

OverlayDialog *showDatePicker(QWidget *context, const QDate &start, const QDate &first, const QDate &last,
                              std::function<void(const QDate &)> onConfirm)
{
    // One locale serves the heading text, the calendar's day names and its first weekday.
    const QLocale french(QLocale::French, QLocale::Canada);
    const QColor purple = kThemePrimaryColor;
    auto *dialog = new OverlayDialog(context);
    dialog->setMaximumCardWidth(420);
    // std::clamp requires first not after last. A start outside the range opens at the nearer
    // bound. The date is shared so that the lambdas below see one value after this function
    // returns.
    auto chosen = std::make_shared<QDate>(std::clamp(start, first, last));

    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("datePickerHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: %1; padding-bottom: 8px;")
                               .arg(purple.name()));
    // The locale is copied into the lambda, and the heading is reached by pointer; the lambda is
    // later copied into the selection handler.
    const auto showChosen = [heading, french](const QDate &date) {
        heading->setText(french.toString(date, QStringLiteral("ddd d MMMM yyyy")));
    };
    showChosen(*chosen);
    dialog->content()->addWidget(heading);

    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(french);
    calendar->setFirstDayOfWeek(french.firstDayOfWeek());
    // Days outside the range cannot be selected.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(*chosen);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(320, 260);
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Highlight, purple);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(palette);
    // QString::arg fills every "%1", so the bar and the selection get the same purple.
    calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: %1; }"
        "QCalendarWidget QToolButton { color: white; font-size: 15px; font-weight: 500; border: none;"
        " background: transparent; padding: 4px 8px; }"
        "QCalendarWidget QToolButton#qt_calendar_monthbutton { min-width: 100px; }"
        "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }"
        "QCalendarWidget QToolButton:hover { background: rgba(255, 255, 255, 40); border-radius: 4px; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }")
                                .arg(purple.name()));
    const std::pair<const char *, const char *> arrows[] = {{"qt_calendar_prevmonth", "chevron-left"},
                                                            {"qt_calendar_nextmonth", "chevron-right"}};
    for (const auto &[name, icon] : arrows) {
        // These are the calendar's own navigation buttons, looked up by name. If one is not found,
        // it keeps its default arrow.
        if (auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(appIcon(QLatin1String(icon), Qt::white));
            arrow->setIconSize(QSize(22, 22));
        }
    }
    // The weekend is written as the other days.
    const QTextCharFormat weekday = calendar->weekdayTextFormat(Qt::Monday);
    // Monday's format is copied onto Saturday and Sunday, replacing their own.
    calendar->setWeekdayTextFormat(Qt::Saturday, weekday);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekday);
    dialog->content()->addWidget(calendar);
    // With the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog, [calendar, chosen, showChosen] {
        *chosen = calendar->selectedDate();
        showChosen(*chosen);
    });
    // Moving to another month or year (arrows, month menu, year field) chooses
    // the same day there, as the grid marks it: the heading and "OK" follow.
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, dialog,
                     [calendar, chosen, first, last](int year, int month) {
                         const QDate monthStart(year, month, 1);
                         const QDate selected = calendar->selectedDate();
                         // A page that follows a chosen day keeps that day.
                         if (!monthStart.isValid() || (selected.year() == year && selected.month() == month))
                             return;
                         // Example: day 31 chosen, then a move to a 30-day month gives min(31, 30)
                         // = 30.
                         const int day = std::min(chosen->day(), monthStart.daysInMonth());
                         // The clamp keeps the day within the range on the first and last months.
                         // setSelectedDate then emits selectionChanged, which updates chosen and
                         // the heading.
                         calendar->setSelectedDate(std::clamp(QDate(year, month, day), first, last));
                     });

    // An empty onConfirm or an invalid date runs nothing. Every copy of confirm shares the same
    // chosen date.
    const auto confirm = [chosen, onConfirm = std::move(onConfirm)] {
        if (onConfirm && chosen->isValid())
            onConfirm(*chosen);
    };
    // "Annuler" has no action: it closes the dialog and runs nothing.
    dialog->addButton(QStringLiteral("Annuler"), purple, {});
    dialog->addButton(QStringLiteral("OK"), purple, confirm);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog,
                     [dialog, confirm] { dialog->closeThen(confirm); });
    // The calendar takes the focus as the dialog opens.
    dialog->open(calendar);
    return dialog;
}
