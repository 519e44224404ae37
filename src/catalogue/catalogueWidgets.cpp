#include "catalogue/catalogueWidgets.h"

#include "app/saveGate.h"
#include "app/unsavedChangesGuard.h"
#include "catalogue/catalogueSave.h"
#include "service/serviceClient.h"
#include "widgets/appIcons.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAppBarHeight = 56;

class FocusWatcher : public QObject
{
public:
    FocusWatcher(QWidget *field, int type, std::function<void()> action)
        : QObject(field)
        , m_type(type)
        , m_fieldClass(field->metaObject())
        , m_action(std::move(action))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A field that is being destroyed loses its focus too (its page's state
        // is gone by then): its class is no longer its own.
        if (watched == parent() && event->type() == m_type && watched->metaObject() == m_fieldClass && m_action)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    int m_type;
    const QMetaObject *m_fieldClass;
    std::function<void()> m_action;
};

QToolButton *barButton(const QString &icon, const QString &toolTip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

EditorAppBar::EditorAppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editorAppBar"));
    setFixedHeight(kAppBarHeight);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("EditorAppBar { background: %1; }"
                                 "QToolButton { border: none; border-radius: 24px; }"
                                 "QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                                 "QToolButton:pressed { background: rgba(255, 255, 255, 60); }"
                                 "QPushButton { color: white; font-size: 15px; font-weight: 500; border: none;"
                                 " background: transparent; padding: 8px 12px; border-radius: 4px; }"
                                 "QPushButton:hover { background: rgba(255, 255, 255, 30); }")
                      .arg(CatalogueLook::kPurple.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);

    m_back = barButton(QStringLiteral("arrow-left"), QStringLiteral("Retour"), QStringLiteral("backArrow"), this);
    connect(m_back, &QToolButton::clicked, this, &EditorAppBar::backRequested);
    row->addWidget(m_back);
    row->addSpacing(16);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("editorTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 500;"));
    row->addWidget(m_title);
    row->addStretch(1);

    m_saveText = new QPushButton(QStringLiteral("enreg."), this);
    m_saveText->setObjectName(QStringLiteral("saveText"));
    m_saveText->setCursor(Qt::PointingHandCursor);
    m_saveText->setFocusPolicy(Qt::TabFocus);
    connect(m_saveText, &QPushButton::clicked, this, &EditorAppBar::saveRequested);
    row->addWidget(m_saveText);

    m_saveIcon = barButton(QStringLiteral("content-save"), QStringLiteral("ENREGISTRER"), QStringLiteral("saveIcon"), this);
    connect(m_saveIcon, &QToolButton::clicked, this, &EditorAppBar::saveRequested);
    row->addWidget(m_saveIcon);
}

LabelledField::LabelledField(const QString &label, const QString &hint, QWidget *input, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 153); font-size: 12px;"));
    column->addWidget(m_label);

    if (!input) {
        auto *line = new QLineEdit;
        line->setPlaceholderText(hint);
        input = line;
    }
    m_input = input;
    m_inputRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_input, 1);
    column->addWidget(m_inputRow);
    m_label->setBuddy(m_input);

    auto *under = new QHBoxLayout;
    under->setContentsMargins(0, 0, 0, 0);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(CatalogueLook::kError.name()));
    m_error->hide();
    under->addWidget(m_error, 1);
    column->addLayout(under);
}

QLineEdit *LabelledField::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_input);
}

void LabelledField::setLeadingIcon(const QIcon &icon)
{
    if (QLineEdit *line = lineEdit())
        line->addAction(icon, QLineEdit::LeadingPosition);
}

QToolButton *LabelledField::addTrailingButton(const QIcon &icon, const QString &toolTip, const QString &name)
{
    auto *button = new QToolButton(m_inputRow);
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
    static_cast<QHBoxLayout *>(m_inputRow->layout())->addWidget(button, 0, Qt::AlignTop);
    return button;
}

void LabelledField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QString LabelledField::error() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void LabelledField::setCounter(const QString &text)
{
    if (!m_counter) {
        m_counter = new QLabel(this);
        m_counter->setObjectName(QStringLiteral("fieldCounter"));
        m_counter->setTextFormat(Qt::PlainText);
        m_counter->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 153); font-size: 12px;"));
        auto *under = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(2)->layout());
        under->addWidget(m_counter, 0, Qt::AlignRight);
    }
    m_counter->setText(text);
}

GrowingTextEdit::GrowingTextEdit(bool multiline, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_multiline(multiline)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    fitHeight();
}

QSize GrowingTextEdit::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), height());
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), height());
}

void GrowingTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_multiline && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void GrowingTextEdit::fitHeight()
{
    // The lines the wrapped text takes, at least one.
    const QFontMetrics metrics = fontMetrics();
    const int width = std::max(10, viewport()->width() - int(2 * document()->documentMargin()));
    int lines = 0;
    for (const QString &paragraph : toPlainText().split(QLatin1Char('\n'))) {
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                               paragraph.isEmpty() ? QStringLiteral(" ") : paragraph);
        lines += std::max(1, (box.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    const int height = lines * lineHeight + int(2 * document()->documentMargin()) + margins.top() + margins.bottom();
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

QString catalogueFormStyle()
{
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit { background: white; color: rgba(0, 0, 0, 222); border: none;"
               " border-bottom: 1px solid rgba(0, 0, 0, 97); padding: 6px 2px; font-size: 16px;"
               " selection-background-color: %1; }"
               "QLineEdit:focus, QPlainTextEdit:focus { border-bottom: 2px solid %2; }"
               "QLineEdit:read-only { color: rgba(0, 0, 0, 222); }"
               "QLineEdit:disabled, QPlainTextEdit:disabled { color: rgba(0, 0, 0, 97); }"
               "QCheckBox { font-size: 15px; spacing: 8px; }")
        .arg(CatalogueLook::kTeal.name(), CatalogueLook::kPurple.name());
}

QVBoxLayout *buildEditorFrame(Page *page, const QString &objectName, const QString &title,
                              UnsavedChangesGuard *guard, std::function<void()> save, EditorAppBar **appBar)
{
    page->setObjectName(objectName);
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(objectName) + catalogueFormStyle());
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new EditorAppBar(title, page);
    QObject::connect(bar, &EditorAppBar::backRequested, guard, &UnsavedChangesGuard::onLeavePage);
    QObject::connect(bar, &EditorAppBar::saveRequested, page, std::move(save));
    outer->addWidget(bar);
    *appBar = bar;
    return outer;
}

void postEditorSave(Page *page, SaveGate &gate, LoadingOverlay *overlay, const QString &script,
                    const FormFields &form, std::function<void(const CatalogueSaveAnswer &)> notSaved)
{
    if (!gate.begin())
        return;
    overlay->setActive(true);
    ServiceClient::instance().post(script, form, page, [page, &gate, overlay, notSaved](const ServiceAnswer &answer) {
        gate.end();
        overlay->setActive(false);
        const CatalogueSaveAnswer outcome = readCatalogueSaveAnswer(answer);
        if (outcome.kind == CatalogueSaveAnswer::Saved)
            page->closePage(QStringLiteral("saved"));
        else if (notSaved)
            notSaved(outcome);
    });
}

void onFocusChange(QWidget *field, int focusEventType, std::function<void()> action)
{
    new FocusWatcher(field, focusEventType, std::move(action));
}
