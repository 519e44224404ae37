#pragma once

// The appointment editor's date-and-time picker: an in-window dialog with a
// calendar and the hours and minutes, in French, with "OK" and "ANNULER".
//
//     showDateTimePicker(this, start, QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
//                        QDateTime(QDate(3000, 12, 31), QTime(23, 59)),
//                        [this](const QDateTime &moment) { model->onStartPicked(moment); });

#include "widgets/dialogs.h"

#include <QDateTime>

#include <functional>

class QCalendarWidget;
class QTimeEdit;

class DateTimePicker : public OverlayDialog
{
    Q_OBJECT
public:
    // Bounds are left out when invalid.
    DateTimePicker(QWidget *context, const QDateTime &initial, const QDateTime &minimum, const QDateTime &maximum);

    // The open picker of the window of `context`, or nullptr.
    static DateTimePicker *openIn(QWidget *context);

    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeEdit() const { return m_time; }
    QDateTime moment() const;
    // The moment shown, kept within the bounds.
    void setMoment(const QDateTime &moment);
    QDateTime minimum() const { return m_minimum; }
    QDateTime maximum() const { return m_maximum; }

    std::function<void(const QDateTime &moment)> onConfirmed;

    static constexpr auto kConfirm = "OK";
    static constexpr auto kCancel = "ANNULER";

private:
    QCalendarWidget *m_calendar;
    QTimeEdit *m_time;
    QDateTime m_minimum;
    QDateTime m_maximum;
};

// Opens the picker over `context`'s window; `confirmed` runs with the chosen moment.
DateTimePicker *showDateTimePicker(QWidget *context, const QDateTime &initial, const QDateTime &minimum,
                                   const QDateTime &maximum, std::function<void(const QDateTime &moment)> confirmed);
