/*
 * Builds an in-window dialog that picks a date on a calendar and a time in hours and minutes, both
 * in Canadian French, and clamps the result to optional bounds. The constructor fills the content,
 * and moment() and setMoment() both apply the same clamping. The confirm button hands moment() to
 * onConfirmed. showDateTimePicker creates the picker, sets its callback and opens it, and openIn
 * finds a picker already open on a window.
 */
#include "appointments/dateTimePicker.h"

#include "widgets/timeEntry.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace {
const QColor kPurple = QColor::fromRgba(0xFF800080);
}

DateTimePicker::DateTimePicker(QWidget *context, const QDateTime &initial, const QDateTime &minimum,
                               const QDateTime &maximum)
    : OverlayDialog(context)
    , m_calendar(new QCalendarWidget)
    , m_time(new TimeEntry)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    setObjectName(QStringLiteral("dateTimePicker"));
    const QLocale french(QLocale::French, QLocale::Canada);
    m_calendar->setObjectName(QStringLiteral("pickerCalendar"));
    m_calendar->setLocale(french);
    // Weeks run from Sunday, as they do in the calendar views, and no week-number column is shown.
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (minimum.isValid())
        m_calendar->setMinimumDate(minimum.date());
    // With no maximum (or no minimum), the calendar gets a wide fixed bound instead, so every date
    // it can display stays selectable.
    if (maximum.isValid())
        m_calendar->setMaximumDate(maximum.date());
    else
        m_calendar->setMaximumDate(QDate(9999, 12, 31));
    if (!minimum.isValid())
        m_calendar->setMinimumDate(QDate(100, 1, 1));
    m_time->setObjectName(QStringLiteral("pickerTime"));
    m_time->setLocale(french);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    content()->addWidget(m_calendar);
    content()->addWidget(m_time);
    setMoment(initial);
    addButton(QString::fromLatin1(kCancel), kPurple, {});
    // Cancel has an empty action, so closing that way never reaches onConfirmed.
    addButton(QString::fromLatin1(kConfirm), kPurple, [this] {
        if (onConfirmed)
            onConfirmed(moment());
    });
}

DateTimePicker *DateTimePicker::openIn(QWidget *context)
{
    for (OverlayDialog *dialog : OverlayDialog::openDialogs(context->window())) {
        if (auto *picker = qobject_cast<DateTimePicker *>(dialog))
            return picker;
    }
    return nullptr;
}

QDateTime DateTimePicker::moment() const
{
    // Seconds are dropped and the result is clamped. Example: 09:30:45 with a minimum of 10:00 on
    // the same day gives 10:00.
    QDateTime chosen(m_calendar->selectedDate(), QTime(m_time->time().hour(), m_time->time().minute()));
    if (m_minimum.isValid() && chosen < m_minimum)
        chosen = m_minimum;
    if (m_maximum.isValid() && chosen > m_maximum)
        chosen = m_maximum;
    return chosen;
}

void DateTimePicker::setMoment(const QDateTime &moment)
{
    QDateTime shown = moment;
    if (m_minimum.isValid() && shown < m_minimum)
        shown = m_minimum;
    if (m_maximum.isValid() && shown > m_maximum)
        shown = m_maximum;
    // The clamping here keeps an initial moment outside the bounds from being shown at all.
    m_calendar->setSelectedDate(shown.date());
    m_time->setTime(shown.time());
}

DateTimePicker *showDateTimePicker(QWidget *context, const QDateTime &initial, const QDateTime &minimum,
                                   const QDateTime &maximum, std::function<void(const QDateTime &moment)> confirmed)
{
    auto *picker = new DateTimePicker(context, initial, minimum, maximum);
    picker->onConfirmed = std::move(confirmed);
    picker->open(picker->calendar());
    return picker;
}
