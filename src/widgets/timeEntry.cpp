#include "widgets/timeEntry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TimeEntry::TimeEntry(QWidget *parent)
    : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    // A click on the text reaches the line edit, not this field: it is watched
    // there, so that a click in the focused field starts a new time too.
    lineEdit()->installEventFilter(this);
}

bool TimeEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_startsNewTime = true;
    return QTimeEdit::eventFilter(watched, event);
}

void TimeEntry::focusInEvent(QFocusEvent *event)
{
    QTimeEdit::focusInEvent(event);
    m_startsNewTime = true;
}

void TimeEntry::mousePressEvent(QMouseEvent *event)
{
    QTimeEdit::mousePressEvent(event);
    m_startsNewTime = true;
}

void TimeEntry::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit() && !(event->modifiers() & Qt::ControlModifier);
    if (digit) {
        const bool wholeSelected = !lineEdit()->text().isEmpty() && lineEdit()->selectedText() == lineEdit()->text();
        if (m_startsNewTime || wholeSelected) {
            // The hours take the first digit; the field moves on to the minutes
            // by itself once the hours are complete, or at the ":" typed.
            setCurrentSection(QDateTimeEdit::HourSection);
            setSelectedSection(QDateTimeEdit::HourSection);
        }
        m_startsNewTime = false;
    } else if (typed.isEmpty() || !typed.at(0).isPrint()) {
        // An arrow, a deletion, Home or End: the user edits where the cursor stands.
        if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt
            && event->key() != Qt::Key_Meta && !event->matches(QKeySequence::SelectAll))
            m_startsNewTime = false;
    }
    QTimeEdit::keyPressEvent(event);
}
