/*
 * Builds the box of an editor's field as a column of three rows: the label, a line with the input
 * stretched between widgets added before or after it, and a line under it for the check's message
 * and, once asked for, a counter at its right. The constructor takes names, margins and colours
 * from the Look, then either adopts a message made beforehand with makeMessage or makes its own.
 * setError and error act only when a message exists. addTrailingButton and setCounter add to the
 * lines the constructor built, m_line and m_under.
 */
#include "widgets/fieldBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kMessageRed = QColor::fromRgba(0xFFD32F2F);

// Opaque colours go out as their #rrggbb name; others as rgba() with an alpha of 0 to 255, e.g.
// QColor(0, 0, 0, 153) gives "rgba(0, 0, 0, 153)".
QString cssColour(const QColor &colour)
{
    if (colour.alpha() == 255)
        return colour.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// The 12-pixel text of a Styled box.
QLabel *smallText(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColour(colour)));
    return label;
}

} // namespace

FieldBox::FieldBox(const QString &label, QWidget *input, QWidget *parent)
    : FieldBox(label, input, Options(), parent)
{
}

FieldBox::FieldBox(const QString &label, QWidget *input, const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_look(options.look)
    , m_input(input)
{
    const bool styled = m_look == Look::Styled;
    // An empty Options::name falls back to the input's object name, so both the label's and the
    // message's names follow the input.
    const QString name = options.name.isEmpty() ? input->objectName() : options.name;
    auto *column = new QVBoxLayout(this);
    // Only Styled gets 4 pixels above and below and 2 between rows; Plain keeps the style's
    // spacing at zero.
    column->setContentsMargins(0, styled ? 4 : 0, 0, styled ? 4 : 0);
    column->setSpacing(styled ? 2 : 0);
    if (styled) {
        m_label = smallText(label, options.labelColour, this);
        m_label->setObjectName(name + QStringLiteral("Caption"));
        // The buddy makes a mnemonic in the label move focus to the input.
        m_label->setBuddy(input);
    } else {
        m_label = new QLabel(label, this);
        m_label->setTextFormat(Qt::PlainText); // labels the salon names itself (the notes' labels)
        m_label->setObjectName(QStringLiteral("label_") + name);
    }
    column->addWidget(m_label);

    m_line = new QHBoxLayout;
    m_line->setContentsMargins(0, 0, 0, 0);
    if (options.lineSpacing >= 0)
        m_line->setSpacing(options.lineSpacing);
    // Stretch 1 gives the input all the line's free width; widgets added beside it get 0.
    m_line->addWidget(input, 1);
    column->addLayout(m_line);

    m_under = new QHBoxLayout;
    m_under->setContentsMargins(0, 0, 0, 0);
    // A given message is used as it is; with none given and withMessage false, m_error stays null,
    // so setError does nothing and error returns an empty string.
    m_error = options.message;
    if (!m_error && options.withMessage)
        m_error = makeMessage(name, m_look);
    if (m_error)
        m_under->addWidget(m_error, 1);
    column->addLayout(m_under);
}

QLabel *FieldBox::makeMessage(const QString &name, Look look)
{
    QLabel *message = nullptr;
    if (look == Look::Styled) {
        // No parent here, so a message can be made before its box and handed in through
        // Options::message; it becomes the box's child once its line joins the column.
        message = smallText(QString(), kMessageRed, nullptr);
        message->setObjectName(name + QStringLiteral("Error"));
    } else {
        message = new QLabel;
        message->setTextFormat(Qt::PlainText);
        message->setObjectName(QStringLiteral("message_") + name);
        QPalette palette = message->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        message->setPalette(palette);
    }
    message->hide();
    return message;
}

FieldBox *FieldBox::plain(const QString &label, QWidget *input, QLabel *message)
{
    Options options;
    options.look = Look::Plain;
    options.message = message;
    options.withMessage = message != nullptr;
    return new FieldBox(label, input, options);
}

QLineEdit *FieldBox::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_input);
}

void FieldBox::addBefore(QWidget *widget, Qt::Alignment alignment)
{
    // Inserting at the input's current index puts each widget directly before the input, after
    // earlier ones: adding A then B gives A, B, input.
    m_line->insertWidget(m_line->indexOf(m_input), widget, 0, alignment);
}

void FieldBox::addAfter(QWidget *widget, Qt::Alignment alignment)
{
    m_line->addWidget(widget, 0, alignment);
}

void FieldBox::setLeadingIcon(const QIcon &icon)
{
    // Inputs that are not line edits are left without the icon.
    if (QLineEdit *line = lineEdit())
        line->addAction(icon, QLineEdit::LeadingPosition);
}

QToolButton *FieldBox::addTrailingButton(const QIcon &icon, const QString &toolTip, const QString &name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: rgba(0, 0, 0, 20); }"
                                         "QToolButton::menu-indicator { image: none; width: 0px; }"));
    addAfter(button, Qt::AlignTop);
    return button;
}

void FieldBox::setError(const QString &message)
{
    if (!m_error)
        return;
    m_error->setText(message);
    // An empty message hides the label as well as clearing it.
    m_error->setVisible(!message.isEmpty());
}

QString FieldBox::error() const
{
    // A hidden message counts as none, whatever text it still holds.
    return m_error && m_error->isVisible() ? m_error->text() : QString();
}

void FieldBox::setCounter(const QString &text)
{
    // The counter is made on the first call only and sits after the message, pushed to the right.
    if (!m_counter) {
        m_counter = smallText(QString(), QColor(0, 0, 0, 153), this);
        m_counter->setObjectName(QStringLiteral("fieldCounter"));
        m_under->addWidget(m_counter, 0, Qt::AlignRight);
    }
    m_counter->setText(text);
}
