#include "widgets/suggestionField.h"

#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/navigation.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kErrorText = QColor(0xFFD32F2F);

} // namespace

SuggestionField::SuggestionField(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("suggestionField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_edit->setObjectName(QStringLiteral("suggestionFieldEdit"));
    column->addWidget(m_edit);
    m_error->setObjectName(QStringLiteral("suggestionFieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    // The colours of the messages under the editors' fields, on their white,
    // so that it reads on a coloured bar as on the form.
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, kErrorText);
    palette.setColor(QPalette::Window, Qt::white);
    m_error->setPalette(palette);
    m_error->setAutoFillBackground(true);
    m_error->setContentsMargins(4, 2, 4, 2);
    QFont font = m_error->font();
    font.setPixelSize(12);
    m_error->setFont(font);
    m_error->hide();
    column->addWidget(m_error);
    setFocusProxy(m_edit);

    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &SuggestionField::onTextChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_submitHandler)
            m_submitHandler(m_edit->text());
    });
}

SuggestionField::~SuggestionField()
{
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
    watchAncestors(false);
    m_edit->removeEventFilter(this);
    // The box lives in the window, beside the screens: it goes with its field.
    delete m_box.data();
}

void SuggestionField::setSuggestionBoxHeight(int height)
{
    m_boxHeight = std::max(0, height);
    if (m_box) {
        m_box->setFixedHeight(m_boxHeight);
        placeBox();
    }
}

QString SuggestionField::text() const
{
    return m_edit->text();
}

void SuggestionField::setText(const QString &text)
{
    m_edit->setText(text);
}

SuggestionValue SuggestionField::value() const
{
    if (m_picked && m_picked->text == m_edit->text())
        return m_picked;
    if (m_conversion)
        return m_conversion(m_edit->text());
    return std::nullopt;
}

QString SuggestionField::validate()
{
    const QString message = m_validator ? m_validator(value()) : QString();
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    return message;
}

QString SuggestionField::errorText() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

void SuggestionField::clearError()
{
    m_error->clear();
    m_error->hide();
}

bool SuggestionField::isSuggestionBoxShown() const
{
    return m_box && m_box->isVisible();
}

QWidget *SuggestionField::suggestionBox() const
{
    return m_box;
}

QList<ListTile *> SuggestionField::suggestionTiles() const
{
    QList<ListTile *> tiles;
    for (const QPointer<QWidget> &widget : m_tiles) {
        if (auto *tile = qobject_cast<ListTile *>(widget.data()))
            tiles.append(tile);
    }
    return tiles;
}

void SuggestionField::onTextChanged()
{
    if (m_picking)
        return;
    if (m_edit->hasFocus())
        refreshSuggestions();
    else
        report(); // a change while the field has no focus, the program's too
}

void SuggestionField::report()
{
    if (m_changeHandler)
        m_changeHandler(value());
}

bool SuggestionField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            // The user's coming into the field opens its list; the focus given
            // back by the program (after a load over the form, a client filled)
            // opens none over the fields.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                refreshSuggestions();
        } else if (event->type() == QEvent::FocusOut) {
            const auto *focus = static_cast<QFocusEvent *>(event);
            const Qt::FocusReason reason = focus->reason();
            // The window going to the background, or a menu opening over the
            // field, leaves the box where it is.
            const bool kept = reason == Qt::ActiveWindowFocusReason
                || (reason == Qt::PopupFocusReason && QApplication::activePopupWidget());
            if (!kept)
                hideBox();
            // An in-window dialog takes the focus and gives it back: the field was not left.
            if (focusLeavesField(focus))
                report();
        }
    } else if (m_box && m_box->isVisible()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            placeBox();
            break;
        case QEvent::Hide:
            hideBox();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SuggestionField::refreshSuggestions()
{
    clearListRows(m_tiles);
    QList<SuggestionItem> results;
    if (m_search && !m_edit->isReadOnly() && m_edit->isEnabled())
        results = m_search(m_edit->text());
    // Each suggestion is a widget: those past the most are counted, not made.
    const qsizetype leftOut = std::max<qsizetype>(0, results.size() - kMaxSuggestions);
    if (leftOut > 0)
        results.resize(kMaxSuggestions);
    if (results.isEmpty()) {
        hideBox();
        return;
    }
    showBox();
    for (const SuggestionItem &item : std::as_const(results)) {
        auto *tile = new ListTile(m_list);
        // A tap on a tile must leave the focus in the field until the tile takes it away.
        tile->setFocusPolicy(Qt::NoFocus);
        if (m_tileFiller)
            m_tileFiller(tile, item);
        else
            tile->addTitle(item.text);
        connect(tile, &ListTile::tapped, this, [this, item] { pick(item); });
        m_listLayout->insertWidget(m_listLayout->count() - 1, tile);
        tile->show();
        m_tiles.append(tile);
    }
    if (QWidget *rest = leftOutRow(leftOut, m_list)) {
        m_listLayout->insertWidget(m_listLayout->count() - 1, rest);
        rest->show();
        m_tiles.append(rest);
    }
    m_scroll->verticalScrollBar()->setValue(0);
    // Tall enough for the suggestions, three at least when there are three.
    int rows = 4; // the box's border and margins
    const int width = std::max(1, m_edit->width() - 2);
    for (qsizetype i = 0; i < m_tiles.size() && i < 3; ++i) {
        const QWidget *tile = m_tiles.at(i);
        rows += tile->hasHeightForWidth() ? tile->heightForWidth(width) : tile->sizeHint().height();
    }
    m_box->setFixedHeight(std::max(m_boxHeight, rows));
    placeBox();
}

void SuggestionField::showBox()
{
    if (!m_box) {
        auto *box = new QFrame(window());
        box->setObjectName(QStringLiteral("suggestionBox"));
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_StyledBackground, true);
        box->setStyleSheet(QStringLiteral("QFrame#suggestionBox { background: white;"
                                          " border: 1px solid rgba(0, 0, 0, 40); }"));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(1, 1, 1, 1);
        m_scroll = new QScrollArea(box);
        m_scroll->setObjectName(QStringLiteral("suggestionScroll"));
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list = new QWidget;
        m_list->setObjectName(QStringLiteral("suggestionList"));
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setAttribute(Qt::WA_StyledBackground, true);
        m_list->setStyleSheet(QStringLiteral("QWidget#suggestionList { background: white; }"));
        m_listLayout = new QVBoxLayout(m_list);
        m_listLayout->setContentsMargins(0, 0, 0, 0);
        m_listLayout->setSpacing(0);
        m_listLayout->addStretch(1);
        m_scroll->setWidget(m_list);
        layout->addWidget(m_scroll);
        box->setFixedHeight(m_boxHeight);
        box->hide();
        m_box = box;
    }
    if (m_box->parentWidget() != window()) {
        m_box->setParent(window());
        m_box->hide();
    }
    watchAncestors(true);
    placeBox();
    // While the box is shown, the back action closes it and nothing else.
    if (!m_backHandler) {
        if (Navigator *navigator = Navigator::of(this)) {
            m_dispatcher = navigator->back();
            m_backHandler = m_dispatcher->addHandler(this, [this](bool consumed) {
                if (consumed || !isSuggestionBoxShown())
                    return false;
                hideBox();
                return true;
            });
        }
    }
    m_box->show();
    m_box->raise();
    // An in-window dialog raises itself when a child joins the window: over it too.
    QTimer::singleShot(0, m_box, [box = m_box] {
        if (box && box->isVisible())
            box->raise();
    });
}

void SuggestionField::hideBox()
{
    if (m_dispatcher && m_backHandler)
        m_dispatcher->removeHandler(m_backHandler);
    m_backHandler = 0;
    watchAncestors(false);
    if (m_box)
        m_box->hide();
    clearListRows(m_tiles);
}

void SuggestionField::placeBox()
{
    if (!m_box || !m_box->parentWidget())
        return;
    // Under the field's message too, when one shows.
    const QWidget *above = m_error->isVisibleTo(this) ? static_cast<QWidget *>(m_error) : m_edit;
    const QPoint below = mapTo(m_box->parentWidget(), QPoint(m_edit->x(), above->geometry().bottom() + 1));
    const int height = m_box->height();
    int y = below.y();
    // Inside the window: above the field where there is no room below it.
    if (y + height > m_box->parentWidget()->height()) {
        const int top = mapTo(m_box->parentWidget(), QPoint(0, m_edit->y())).y() - height;
        if (top >= 0)
            y = top;
    }
    m_box->setGeometry(below.x(), y, m_edit->width(), height);
}

void SuggestionField::watchAncestors(bool watch)
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch)
        return;
    // Whatever moves the field (a scrolled form, a resized window) moves its box.
    for (QWidget *widget = this; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
    window()->installEventFilter(this);
    m_watched.append(window());
}

void SuggestionField::showSuggestions(bool shown)
{
    if (shown)
        refreshSuggestions();
    else
        hideBox();
}

void SuggestionField::pick(const SuggestionItem &item)
{
    const bool focused = m_edit->hasFocus();
    m_picked = item;
    if (m_pickHandler)
        m_pickHandler(item);
    // The text goes in while the field still has the focus (no new list, no
    // report); leaving the field then reports the item.
    m_picking = true;
    m_edit->setText(item.text);
    m_picking = false;
    hideBox();
    if (focused)
        m_edit->clearFocus();
    else
        report(); // a box left open without the focus: no leaving reports it
}
