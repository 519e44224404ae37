#pragma once

// The hours and minutes of the pickers ("HH:mm"). A time typed whole replaces
// the time shown, wherever a click put the cursor and when the whole text is
// selected: the first digit typed after the field gains the focus, after a
// click or over the whole text starts at the hours ("10:30", "1030" and "9:05"
// give 10:30, 10:30 and 09:05). Once typing has begun, or after an arrow key,
// the field edits the part the cursor stands in, as a time field does.

#include <QTimeEdit>

class TimeEntry : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeEntry(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the next digit starts a new time.
    bool m_startsNewTime = true;
};
