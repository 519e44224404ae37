/*
 * Supplies the pieces the catalogue editor pages are built from: a labelled line field, a
 * plain-text box that sets its own fixed height from its wrapped lines, the shared form style
 * sheet, the page frame with its app bar, and a focus watcher. buildEditorFrame creates the page's
 * layout, so it runs first, and the form then goes into the column it returns. onFocusChange
 * attaches a watcher object whose parent is the field, so the watcher lives exactly as long as the
 * field.
 */
#include "catalogue/catalogueWidgets.h"

#include "app/unsavedChangesGuard.h"
#include "widgets/appStyle.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/navigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// An event filter owned by the field it watches. It runs the action on one event type, and only
// while the field still reports the class it had when the watch began.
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
        // Never consumes the event, so the field still handles its own focus change.
        return QObject::eventFilter(watched, event);
    }

private:
    int m_type;
    const QMetaObject *m_fieldClass;
    std::function<void()> m_action;
};

} // namespace

FieldBox *lineFieldBox(const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(label);
    // For example, name "x" gives the box "x" and the edit "xEdit".
    edit->setObjectName(name + QStringLiteral("Edit"));
    auto *box = new FieldBox(label, edit);
    box->setObjectName(name);
    return box;
}

GrowingTextEdit::GrowingTextEdit(bool multiline, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_multiline(multiline)
{
    // Tab moves to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // No scroll bars: fitHeight makes the box tall enough for every line.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed vertically, so the height comes only from fitHeight.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    // Sets the starting height of one empty line before any text or resize arrives.
    fitHeight();
}

QSize GrowingTextEdit::sizeHint() const
{
    // Reports the current fixed height, so a layout never asks for a different one.
    return QSize(QPlainTextEdit::sizeHint().width(), height());
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), height());
}

void GrowingTextEdit::keyPressEvent(QKeyEvent *event)
{
    // In a single-line box, Return and Enter are ignored, so they go on to the parent widget and
    // insert no line break.
    if (!m_multiline && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width can change how many lines the text wraps into.
    fitHeight();
}

void GrowingTextEdit::fitHeight()
{
    // The lines the wrapped text takes, at least one.
    const QFontMetrics metrics = fontMetrics();
    // The viewport width minus the document margin on both sides. It is at least 10px, so a box
    // that is not yet laid out still gives a usable count.
    const int width = std::max(10, viewport()->width() - int(2 * document()->documentMargin()));
    int lines = 0;
    // Each paragraph is measured on its own, because '\n' always starts a new line.
    for (const QString &paragraph : toPlainText().split(QLatin1Char('\n'))) {
        // The rectangle is 2^20px tall, so only the width limits the wrap. An empty paragraph is
        // measured as a blank, so it still counts as a line.
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                               paragraph.isEmpty() ? QStringLiteral(" ") : paragraph);
        // Rounds up to whole lines: a box 45px high with a 20px line spacing counts as 3 lines.
        lines += std::max(1, (box.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    // For example, 3 lines at 20px with a document margin of 4 and no contents margins gives 3*20
    // + 8 = 68px.
    const int height = lines * lineHeight + int(2 * document()->documentMargin()) + margins.top() + margins.bottom();
    // Only a real change sets the height, so textChanged and resizeEvent don't keep setting the
    // same value.
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

QString catalogueFormStyle()
{
    // %1 is the selection colour (teal), %2 the focused underline (purple) and %3 the read-only
    // background.
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit { background: white; color: rgba(0, 0, 0, 222); border: none;"
               " border-bottom: 1px solid rgba(0, 0, 0, 97); padding: 6px 2px; font-size: 16px;"
               " selection-background-color: %1; }"
               "QLineEdit:focus, QPlainTextEdit:focus { border-bottom: 2px solid %2; }"
               "QLineEdit:read-only { color: rgba(0, 0, 0, 222); background: %3; }"
               "QLineEdit:disabled, QPlainTextEdit:disabled { color: rgba(0, 0, 0, 97); }"
               "QCheckBox { font-size: 15px; spacing: 8px; }")
        .arg(CatalogueLook::kTeal.name(), CatalogueLook::kPurple.name(), kReadOnlyFieldColour.name());
}

QVBoxLayout *buildEditorFrame(Page *page, const QString &objectName, const QString &title,
                              UnsavedChangesGuard *guard, std::function<void()> save, EditorAppBar **appBar)
{
    page->setObjectName(objectName);
    // Lets the style sheet's background rule paint this page.
    page->setAttribute(Qt::WA_StyledBackground, true);
    // The page's own rule comes first, then the form style, which the page's children inherit.
    page->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(objectName) + catalogueFormStyle());
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new EditorAppBar(title, EditorAppBar::Look::Wide, page);
    QObject::connect(bar, &EditorAppBar::backRequested, guard, &UnsavedChangesGuard::onLeavePage);
    // The page is the context of this connection, so the connection ends with the page.
    QObject::connect(bar, &EditorAppBar::saveRequested, page, std::move(save));
    outer->addWidget(bar);
    *appBar = bar;
    return outer;
}

void onFocusChange(QWidget *field, int focusEventType, std::function<void()> action)
{
    // The watcher is parented to the field, which deletes it; no pointer to it is kept here.
    new FocusWatcher(field, focusEventType, std::move(action));
}
