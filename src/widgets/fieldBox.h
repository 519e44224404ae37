#pragma once

// The box of an editor's field: its label above, the field between the widgets
// beside it, the message of its check under it (hidden while it has none) and,
// for a field of limited length, a counter at the message's right.

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QToolButton;

class FieldBox : public QWidget
{
    Q_OBJECT
public:
    // How the box is drawn and what its label and message are named.
    // - Plain: the style's own font and spacing, the message red; the label
    //   named "label_" + the name, the message "message_" + the name.
    // - Styled: 4 pixels above and below, the label and the message in 12
    //   pixels, the message in #D32F2F; named the name + "Caption" and the name +
    //   "Error".
    enum class Look { Plain, Styled };

    struct Options
    {
        Look look = Look::Styled;
        // Names the label and the message; the input's object name when empty.
        QString name;
        // The colour of a Styled label.
        QColor labelColour = QColor(0, 0, 0, 153);
        // Between the input and the widgets beside it; -1: that of the box.
        int lineSpacing = -1;
        // A message made beforehand (makeMessage), shown under the input.
        QLabel *message = nullptr;
        // False: no message under the input, unless one is given.
        bool withMessage = true;
    };

    FieldBox(const QString &label, QWidget *input, const Options &options, QWidget *parent = nullptr);
    FieldBox(const QString &label, QWidget *input, QWidget *parent = nullptr);

    // The message of a field named `name`: hidden until a check shows it.
    static QLabel *makeMessage(const QString &name, Look look);
    // A Plain box with the message made beforehand (none when null).
    static FieldBox *plain(const QString &label, QWidget *input, QLabel *message);

    QWidget *input() const { return m_input; }
    QLineEdit *lineEdit() const; // null when the input is not a line edit
    QLabel *label() const { return m_label; }
    QLabel *errorLabel() const { return m_error; }

    // A widget before or after the input, on its line.
    void addBefore(QWidget *widget, Qt::Alignment alignment = {});
    void addAfter(QWidget *widget, Qt::Alignment alignment = {});
    // A glyph at the start of a line edit (the purple icons of the forms).
    void setLeadingIcon(const QIcon &icon);
    // A round button of 40 pixels after the input; returned for its owner to wire.
    QToolButton *addTrailingButton(const QIcon &icon, const QString &toolTip, const QString &name);

    // The text under the field ("" hides it).
    void setError(const QString &message);
    QString error() const;
    // A text under the field at its right (the counter of a limited field).
    void setCounter(const QString &text);
    QLabel *counterLabel() const { return m_counter; }

private:
    Look m_look;
    QLabel *m_label = nullptr;
    QWidget *m_input;
    QHBoxLayout *m_line;
    QHBoxLayout *m_under;
    QLabel *m_error = nullptr;
    QLabel *m_counter = nullptr;
};
