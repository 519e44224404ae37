/*
 * Shows a scrollable list in a dialog over a window, with the rows, icons, menus and busy spinner
 * its screens use. ListDialog builds a header of a spacer, a centred title and a close button
 * above a scroll area; a builder callback fills the content layout on each redraw, and
 * openWithContent redraws before opening. A ListTile stacks text labels between an optional
 * leading and trailing widget and emits tapped on a left click released inside it or on Return,
 * Enter or Space. glyphIcon and iconFont depend on iconFontFamily, which looks for the icon font
 * on first use; when none is found, the close and more buttons show a text character instead of an
 * icon.
 */
#include "widgets/listDialog.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kIconFamily = QStringLiteral("Material Design Icons");
const QColor kTitleText = QColor(0, 0, 0, 222);
const QColor kSubtitleText = QColor(0, 0, 0, 153);

// A scroll area as tall and as wide as its content wants, so that the dialog
// scrolls only when its content is taller than the window.
class ContentScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Width is the content's plus both frames plus the vertical bar's hint, e.g. content 300×500,
    // no frame and a bar hint of 12 give 312×500.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        // Room for the scroll bar, so that a long list does not wrap its rows.
        const int bar = verticalScrollBar()->sizeHint().width();
        return QSize(content.width() + frame + bar, content.height() + frame);
    }
    // A small minimum lets the layout make the area shorter than its content, which is what makes
    // it scroll.
    QSize minimumSizeHint() const override { return QSize(120, 48); }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    // Forwards the width less both frames to the content, so rows that wrap report the height they
    // need at that width.
    int heightForWidth(int width) const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->heightForWidth(width - frame) + frame : frame;
    }
};

// The Debian package fonts-materialdesignicons-webfont installs the icon font here.
const char *const kIconFontFiles[] = {
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
    "/usr/share/fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf",
};

// The family of the icon font, loaded from its file once; empty when it is not there.
QString iconFontFamily()
{
    // The static lambda runs once; its result, an empty family included, is kept for the rest of
    // the run.
    static const QString family = [] {
        for (const char *path : kIconFontFiles) {
            if (!QFile::exists(QString::fromLatin1(path)))
                continue;
            // addApplicationFont returns a negative id when the file cannot be loaded, and the
            // next path is tried.
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty())
                    return families.first();
            }
        }
        // With no file loaded, a family of that name already known to the font database is used;
        // otherwise the result is empty.
        return QFontDatabase::families().contains(kIconFamily) ? kIconFamily : QString();
    }();
    return family;
}

} // namespace

QFont iconFont(int pixelSize)
{
    QFont font(iconFontFamily());
    font.setPixelSize(pixelSize);
    // With no font merging, a code point missing from the icon font is not drawn from another
    // font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// ---- Icons ---------------------------------------------------------------

QIcon glyphIcon(char32_t glyph, const QColor &color, int size)
{
    // A null icon tells callers, such as makeCloseButton, to fall back to text.
    if (iconFontFamily().isEmpty())
        return QIcon();
    QIcon icon;
    // Draws at 1× and 2× with the matching device pixel ratio, so both are the same logical size:
    // size 24 gives 24- and 48-pixel maps, and the icon picks the sharper one on dense screens.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(iconFont(size * scale));
        painter.setPen(color);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUcs4(&glyph, 1));
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// ---- The dialog ----------------------------------------------------------

ListDialog::ListDialog(QWidget *context, const QString &title)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("listDialog"));

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    // Made by makeCloseButton below, so it has an icon or the text fallback.
    m_close = makeCloseButton(card());
    m_close->setObjectName(QStringLiteral("listDialogClose"));
    // A space as wide as the close icon on the left keeps the title centred.
    auto *balance = new QWidget(card());
    balance->setFixedSize(m_close->sizeHint());
    m_title = new QLabel(title, card());
    m_title->setObjectName(QStringLiteral("listDialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long title take more lines instead of widening the dialog.
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: rgba(0, 0, 0, 222);"));
    header->addWidget(balance, 0, Qt::AlignTop);
    header->addWidget(m_title, 1);
    header->addWidget(m_close, 0, Qt::AlignTop);
    content()->addLayout(header);
    content()->addSpacing(8);

    // ContentScroll lets the dialog grow with its content up to the window and scroll only beyond
    // it.
    m_scroll = new ContentScroll(card());
    m_scroll->setObjectName(QStringLiteral("listDialogScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable content widget follows the viewport's width, so rows wrap to it; the horizontal
    // bar is therefore always off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }"
                       "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 4px;"
                       " min-height: 32px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // Made without a parent; setWidget gives it to the scroll area.
    m_contentArea = new QWidget;
    m_contentArea->setObjectName(QStringLiteral("listDialogContent"));
    m_contentArea->setAttribute(Qt::WA_StyledBackground, true);
    m_contentArea->setStyleSheet(QStringLiteral("QWidget#listDialogContent { background: white; }"));
    m_contentLayout = new QVBoxLayout(m_contentArea);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_scroll->setWidget(m_contentArea);
    content()->addWidget(m_scroll, 1);

    // The close icon closes the dialog and runs nothing, as a tap outside does.
    connect(m_close, &QToolButton::clicked, this, &ListDialog::dismiss);
}

void ListDialog::setContentBuilder(ContentBuilder builder)
{
    // Kept until redraw runs it; setting it draws nothing by itself.
    m_builder = std::move(builder);
}

void ListDialog::redraw()
{
    // The widgets of the previous build: those not added again go.
    QList<QPointer<QWidget>> previous;
    // takeAt(0) empties the layout one item at a time; deleting the item leaves its widget alive,
    // and QPointer turns null any widget the builder deletes.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            previous.append(widget);
        delete item;
    }
    // The builder may add new widgets or add back widgets of the previous build, which then stay.
    if (m_builder)
        m_builder(m_contentLayout);
    QSet<QWidget *> kept;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget *widget = m_contentLayout->itemAt(i)->widget())
            kept.insert(widget);
    }
    for (const QPointer<QWidget> &widget : previous) {
        // Widgets not added back are hidden at once and deleted only when control returns to the
        // event loop, so a redraw started from one of their own signals leaves the sender alive
        // until the call ends.
        if (widget && !kept.contains(widget.data())) {
            widget->hide();
            widget->deleteLater();
        }
    }
    // Invalidating the layout and updating both geometries makes the scroll area's size hint, and
    // so the dialog's size, follow the new content.
    m_contentLayout->invalidate();
    m_contentArea->updateGeometry();
    m_scroll->updateGeometry();
}

void ListDialog::openWithContent(QWidget *focus)
{
    // Building first means the dialog opens already sized to its content.
    redraw();
    open(focus);
}

QList<QWidget *> ListDialog::contentWidgets() const
{
    // Only widget items are listed; spacers and nested layouts are skipped.
    QList<QWidget *> widgets;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget *widget = m_contentLayout->itemAt(i)->widget())
            widgets.append(widget);
    }
    return widgets;
}

// ---- Rows ----------------------------------------------------------------

ListTile::ListTile(QWidget *parent)
    : QFrame(parent)
    , m_texts(new QVBoxLayout)
{
    setObjectName(QStringLiteral("listTile"));
    // Hover events are needed for the :hover rule, and a styled background for the rules'
    // background to be painted.
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_StyledBackground, true);
    // Strong focus lets the keyboard reach each row, which the :focus rule and keyPressEvent use.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame#listTile { background: transparent; border-radius: 4px; }"
                                 "QFrame#listTile:hover { background: rgba(0, 0, 0, 10); }"
                                 "QFrame#listTile:focus { background: rgba(0, 0, 0, 20); }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(16);
    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(2);
    // The texts take the free width; setLeading inserts at 0 before them and setTrailing appends
    // after them.
    row->addLayout(m_texts, 1);
}

void ListTile::setLeading(QWidget *leading)
{
    // The row made in the constructor is this frame's layout.
    auto *row = static_cast<QHBoxLayout *>(layout());
    // A previous leading widget is deleted later; passing null just removes it.
    if (m_leading)
        m_leading->deleteLater();
    m_leading = leading;
    if (leading)
        row->insertWidget(0, leading, 0, Qt::AlignTop);
}

void ListTile::setTrailing(QWidget *trailing)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

namespace {

// A row's text as its label lays it out: at most what a row of a list shows
// (a text of the service's may be a megabyte), a word longer than a line
// given places to break (a zero-width space), so that it wraps in its row
// instead of widening the list.
QString tileText(const QString &text)
{
    // At most 1000 UTF-16 units are kept, plus an ellipsis, and a run of more than 40 non-space
    // characters gets a break point.
    constexpr qsizetype kMostCharacters = 1000;
    constexpr qsizetype kLongestUnbroken = 40;
    QString shown = text.size() > kMostCharacters ? text.left(kMostCharacters) + QChar(0x2026) : text;
    // After a cut the text has 1001 units; if unit 999, the last kept, opens a surrogate pair, it
    // is dropped so no half character stays before the ellipsis.
    if (shown.size() > kMostCharacters && shown.at(kMostCharacters - 1).isHighSurrogate())
        shown.remove(kMostCharacters - 1, 1);
    QString broken;
    broken.reserve(shown.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        // A space resets the run; 100 letters without one get a zero-width space before the 41st
        // and before the 81st.
        run = c.isSpace() ? 0 : run + 1;
        // No break goes before the second half of a surrogate pair or a combining mark; the run
        // stays above 40 and the break moves to the next character allowed.
        if (run > kLongestUnbroken && !c.isLowSurrogate() && !c.isMark()) {
            broken.append(QChar(0x200B));
            run = 1;
        }
        broken.append(c);
    }
    return broken;
}

} // namespace

QLabel *ListTile::addText(const QString &text, Role role, int flags)
{
    auto *label = new QLabel(tileText(text), this);
    label->setObjectName(role == Role::Title ? QStringLiteral("tileTitle") : QStringLiteral("tileSubtitle"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // With no text interaction, clicks on the label go to the tile and make it tapped.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setPixelSize(role == Role::Title ? 16 : 14);
    // The flags are bits, so any mix of bold, italic and underline can be asked for.
    font.setBold(flags & Bold);
    font.setItalic(flags & Italic);
    font.setUnderline(flags & Underline);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, role == Role::Title ? kTitleText : kSubtitleText);
    label->setPalette(palette);
    m_texts->addWidget(label);
    return label;
}

QLabel *ListTile::addLabelledSubtitle(const QString &label, const QString &text)
{
    // A labelled line is a bold name and a wrapped value side by side; the value's label is
    // returned.
    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("tileLabelledLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QFont font = this->font();
    font.setPixelSize(14);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kSubtitleText);
    // An empty label gives a line with the value only.
    if (!label.isEmpty()) {
        auto *name = new QLabel(label, line);
        name->setObjectName(QStringLiteral("tileNoteLabel"));
        name->setTextFormat(Qt::PlainText);
        QFont bold = font;
        bold.setBold(true);
        name->setFont(bold);
        name->setPalette(palette);
        row->addWidget(name, 0, Qt::AlignTop);
    }
    auto *value = new QLabel(tileText(text), line);
    value->setObjectName(QStringLiteral("tileSubtitle"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setFont(font);
    value->setPalette(palette);
    row->addWidget(value, 1);
    m_texts->addWidget(line);
    return value;
}

QStringList ListTile::texts() const
{
    QStringList lines;
    for (int i = 0; i < m_texts->count(); ++i) {
        QWidget *widget = m_texts->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // The zero-width spaces from tileText are removed, so a plain line reads as its text
            // was given, up to the 1000-unit cut.
            lines.append(label->text().remove(QChar(0x200B)));
        } else if (widget) {
            // A labelled line reads as the texts of its direct child labels joined with nothing
            // between.
            QStringList parts;
            for (QLabel *part : widget->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                parts.append(part->text());
            lines.append(parts.join(QString()));
        }
    }
    return lines;
}

void ListTile::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ListTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and release with the release inside the row; dragging out before
    // releasing cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}

void ListTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        Q_EMIT tapped();
        return;
    }
    // Other keys go on to QFrame, so focus navigation keeps working.
    QFrame::keyPressEvent(event);
}

ListAvatar::ListAvatar(const QColor &color, const QString &letter, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_letter(letter)
{
    setObjectName(QStringLiteral("listAvatar"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ListAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // Shrinking by one pixel keeps the antialiased disc inside the 40-pixel square; the focus ring
    // below is inset one more pixel.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0, 0, 0, 90), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect().adjusted(1, 1, -2, -2));
    }
    if (!m_letter.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }
}

QToolButton *makeCloseButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(QStringLiteral("Fermer"));
    button->setAccessibleName(QStringLiteral("Fermer"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(24, 24));
    const QIcon icon = glyphIcon(ListIcons::close, QColor(0, 0, 0, 138));
    // Without the icon font the button shows a text cross.
    if (icon.isNull())
        button->setText(QStringLiteral("✕"));
    else
        button->setIcon(icon);
    return button;
}

QToolButton *makeMoreButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("moreButton"));
    button->setToolTip(QString::fromUtf8(kShowMenuToolTip));
    button->setAccessibleName(QString::fromUtf8(kShowMenuToolTip));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(24, 24));
    const QIcon icon = glyphIcon(ListIcons::dotsVertical, QColor(0, 0, 0, 138));
    if (icon.isNull())
        button->setText(QStringLiteral("⋮"));
    else
        button->setIcon(icon);
    return button;
}

// ---- Menus ---------------------------------------------------------------

QMenu *popupListMenu(QWidget *anchor, const QList<ListMenuItem> &items,
                     std::function<void(const QString &key)> chosen, bool alignRight)
{
    if (!anchor)
        return nullptr;
    // Parented to the anchor so it goes with the anchor if the anchor is deleted first.
    auto *menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("listMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 6px 0px; }"
                                       "QMenu::item { padding: 8px 24px 8px 12px; color: rgba(0, 0, 0, 222); }"
                                       "QMenu::item:disabled { color: rgba(0, 0, 0, 97); }"
                                       "QMenu::item:selected { background: rgba(0, 0, 0, 20); }"
                                       "QMenu::icon { padding-left: 12px; }"));
    for (const ListMenuItem &item : items) {
        QAction *action = menu->addAction(item.icon, item.label);
        // The key rides on the action and is what chosen receives.
        action->setData(item.key);
        action->setEnabled(item.enabled);
        action->setIconVisibleInMenu(true);
    }
    // Only an enabled action reaches chosen, and only when chosen is set.
    QObject::connect(menu, &QMenu::triggered, menu, [chosen = std::move(chosen)](QAction *action) {
        if (action->isEnabled() && chosen)
            chosen(action->data().toString());
    });
    // Each menu deletes itself when it hides, so the returned pointer is valid only while it is
    // open.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Opens under the anchor's bottom-left corner; with alignRight its right edge meets the
    // anchor's, e.g. anchor right edge at x 500 and menu hint 180 wide give x 320.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (alignRight)
        at.rx() = anchor->mapToGlobal(QPoint(anchor->width(), 0)).x() - menu->sizeHint().width();
    menu->popup(at);
    return menu;
}

QList<ListMenuItem> contactMenuItems(bool hasCellNumber, bool hasEmail, bool hasAddress)
{
    // Six entries in a fixed order: calling and both records are always enabled, SMS needs a cell
    // number, email an address and the route a street address.
    return {
        {QStringLiteral("appeler"), QStringLiteral("Appeler"), glyphIcon(ListIcons::cellphone, kListPrimary), true},
        {QStringLiteral("sms"), QStringLiteral("SMS"), glyphIcon(ListIcons::message, kListPrimary), hasCellNumber},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), glyphIcon(ListIcons::email, kListPrimary), hasEmail},
        {QStringLiteral("itineraire"), QStringLiteral("Itinéraire"), glyphIcon(ListIcons::navigation, kListPrimary),
         hasAddress},
        {QStringLiteral("ficheClient"), QStringLiteral("Client"), glyphIcon(ListIcons::accountBox, kListPrimary), true},
        {QStringLiteral("ficheAnimal"), QStringLiteral("Fiche animal"), glyphIcon(ListIcons::paw, kListPrimary), true},
    };
}

void clearListRows(QList<QPointer<QWidget>> &rows)
{
    // Rows already deleted are skipped through QPointer; the rest are hidden at once and deleted
    // later, and the list is emptied.
    for (const QPointer<QWidget> &row : std::as_const(rows)) {
        if (row) {
            row->hide();
            row->deleteLater();
        }
    }
    rows.clear();
}

QString leftOutRowsText(qsizetype leftOut)
{
    // The count is formatted for French (Canada); a count of 1 takes the singular text.
    const QString count = QLocale(QLocale::French, QLocale::Canada).toString(leftOut);
    return leftOut == 1 ? QStringLiteral("… et 1 autre, non affiché")
                        : QStringLiteral("… et %1 autres, non affichés").arg(count);
}

QWidget *leftOutRow(qsizetype leftOut, QWidget *parent)
{
    // Zero or a negative count gives no row, so callers can add the result only when it is not
    // null.
    if (leftOut <= 0)
        return nullptr;
    auto *row = new QLabel(leftOutRowsText(leftOut), parent);
    row->setObjectName(QStringLiteral("leftOutRow"));
    row->setTextFormat(Qt::PlainText);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setContentsMargins(12, 8, 12, 8);
    // Made hidden; the caller shows it when it is placed.
    row->hide();
    return row;
}

// ---- Busy indicator ------------------------------------------------------

BusyIndicator::BusyIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("busyIndicator"));
    setFixedSize(40, 40);
    // Every 40 ms the arc turns 12 degrees, so one turn takes 30 ticks, 1.2 seconds.
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kListPrimary, 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(6, 6, -6, -6);
    // Angles are in sixteenths of a degree; starting at minus the angle turns the 270-degree arc
    // clockwise as the angle grows.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    // The timer runs only while the indicator is shown, so a hidden one repaints nothing.
    m_timer->start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}
