#pragma once

// The pieces the schedule screens share: a form field that opens a picker or a
// menu, and the French pickers of a date, a time of day and a date with its
// time.

#include "widgets/fieldBox.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

// A labelled one-line field with its check's message under it. A read-only
// field reports taps (a picker opens); a field with a menu lists its items at
// the end button and reports the position chosen.
class ScheduleField : public FieldBox
{
    Q_OBJECT
public:
    ScheduleField(const QString &name, const QString &label, QWidget *parent);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *endButton() const { return m_button; }

    void setText(const QString &text);
    // A read-only field whose taps, on its text and on its icon, emit tapped().
    void makeTappable(const QString &iconName = QString());
    // A read-only field with a menu button (tooltip `toolTip`) of `items`.
    void setMenu(const QString &toolTip, const QStringList &items);
    QStringList menuItems() const { return m_items; }
    // Greys the field and stops its taps.
    void setUsable(bool usable);

Q_SIGNALS:
    void tapped();
    void chosen(int position);

private:
    void openMenu();

    QLineEdit *m_edit;
    QToolButton *m_button = nullptr;
    QStringList m_items;
    bool m_tappable = false;
    bool m_usable = true;
};

// A form column under the app bar, in a scroll area.
QWidget *scheduleFormColumn(QWidget *page, QVBoxLayout **layout);

// The pickers: an in-window dialog with "Annuler" and "OK"; "OK" hands the
// value to `onConfirm`, "Annuler" changes nothing.
inline constexpr auto kPickerCancel = "Annuler";
inline constexpr auto kPickerOk = "OK";
void showSchedulesDatePicker(QWidget *context, const QString &heading, const QDate &initial, const QDate &first,
                             const QDate &last, std::function<void(const QDate &)> onConfirm);
void showSchedulesTimePicker(QWidget *context, const QTime &initial, std::function<void(const QTime &)> onConfirm);
void showSchedulesDateTimePicker(QWidget *context, const QDateTime &initial, const QDate &first, const QDate &last,
                                 std::function<void(const QDateTime &)> onConfirm);
