/*
 * Draws and drives a side list as a stacked widget with four pages: an empty page, a centred
 * spinning indicator, the tile list, or a failure page with a retry button. SideListModel holds
 * TileContent values plus one footer row. SideListDelegate sizes and paints each tile from the
 * TileContent it reads through TileRole. Its static buttonRect and buttonAt geometry is shared by
 * painting, hit testing and tooltips in SideListListView, and by SideListView::buttonRect, so all
 * of them agree. SideListView keeps the kind shown and its records; beginRequest, showRecords,
 * showFailure and drop move it between Display states, and setDisplay maps each state to a stack
 * page and shows the input barrier only in TilesPending.
 */
#include "main_screen/sideListView.h"

#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPrimary = 0xFF800080;
constexpr QRgb kTitleColour = 0xDD000000;    // black at 87 %
constexpr QRgb kSubtitleColour = 0x8A000000; // black at 54 %
constexpr QRgb kIndigo = 0xFF3F51B5;
constexpr QRgb kDivider = 0x1F000000;
constexpr QRgb kHover = 0x0A000000;

constexpr int kPadH = 16;
constexpr int kPadV = 8;
constexpr int kAvatar = 40;
constexpr int kGap = 16;
constexpr int kButton = 48;
constexpr int kButtonsRightPad = 4;
constexpr int kMinTileHeight = 56;
constexpr int kSubtitleSize = 14;

// Copies the base font and overrides pixel size, weight and slant. Bold and italic are always set
// explicitly, so a bold base font comes out regular unless bold is passed.
QFont sized(const QFont &base, int pixelSize, bool bold = false, bool italic = false)
{
    QFont font(base);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont subtitleFont(const QFont &base, TileLineStyle style)
{
    // BoldBlack lines are bold and Italic lines italic; the other styles are regular. Every
    // subtitle line is 14 px, and textBlockHeight and paint both build this same font, so
    // measuring and drawing agree.
    return sized(base, kSubtitleSize, style == TileLineStyle::BoldBlack, style == TileLineStyle::Italic);
}

QColor subtitleColour(TileLineStyle style)
{
    // Indigo and BoldBlack get their own colour; Plain, Italic and any value not listed fall
    // through to the 54 % grey.
    switch (style) {
    case TileLineStyle::Indigo:
        return QColor::fromRgba(kIndigo);
    case TileLineStyle::BoldBlack:
        return Qt::black;
    case TileLineStyle::Plain:
    case TileLineStyle::Italic:
        break;
    }
    return QColor::fromRgba(kSubtitleColour);
}

int textBlockHeight(const TileContent &tile, const QFont &base)
{
    // Measures the block exactly as paint lays it out: one title line spacing per
    // newline-separated title line, plus each subtitle line's spacing in its own font. With a
    // title spacing of 19, a two-line title and one subtitle of spacing 17 give 2*19 + 17 = 55.
    const QFontMetrics title(sized(base, tile.titleSize));
    // Counting '\n' plus one means a title without a newline, even an empty one, still reserves
    // one line.
    int height = title.lineSpacing() * int(tile.title.count(QLatin1Char('\n')) + 1);
    for (const TileLine &line : tile.subtitle)
        height += QFontMetrics(subtitleFont(base, line.style)).lineSpacing();
    return height;
}

// Where the texts go: after the avatar or the leading column, before the buttons.
QRect textRect(const QRect &tileRect, const TileContent &tile)
{
    // The left edge is the padding, then the 40 px avatar or the leading column's width, plus a 16
    // px gap. For an avatar tile starting at x 0, the texts start at 16 + 40 + 16 = 72. With
    // neither, they start at 16.
    int left = tileRect.left() + kPadH;
    if (tile.avatar)
        left += kAvatar + kGap;
    else if (tile.leading)
        left += tile.leading->width + kGap;
    // Without buttons the texts run to the right padding. With buttons they stop 4 px before
    // button 0, which is the leftmost because buttonRect lays buttons out in index order from left
    // to right.
    int right = tileRect.right() - kPadH;
    if (!tile.buttons.isEmpty())
        right = SideListDelegate::buttonRect(tileRect, tile, 0).left() - 4;
    // Top and bottom are inset by the vertical padding; paint centres the text block vertically
    // inside this height.
    return QRect(QPoint(left, tileRect.top() + kPadV), QPoint(right, tileRect.bottom() - kPadV));
}

// Takes every tap, wheel and key while a newer request of the list runs.
class SideListBarrier : public QWidget
{
public:
    // The barrier shares the list's grid cell, so it lies over the list and takes its events. It
    // has no system background, so the tiles stay visible under it. StrongFocus lets setDisplay
    // move the focus here, so keys reach this widget and not the list.
    explicit SideListBarrier(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sideListBarrier"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QGridLayout(this);
        auto *progress = new SideListProgress(this);
        progress->setObjectName(QStringLiteral("sideListBarrierProgress"));
        layout->addWidget(progress, 0, 0, Qt::AlignCenter);
    }

protected:
    // Accepting each press, release, double click, wheel turn and key stops the event here, so
    // nothing reaches the list beneath or the parents.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

} // namespace

// ---- Icons ---------------------------------------------------------------

SideListIcon sideListIcon(TileButtonKind kind)
{
    // Maps each button kind to an icon name and a fallback glyph. drawSideListIcon uses the glyph
    // only when the program has no icon of that name. A value outside the switch yields an empty
    // name and a null glyph.
    switch (kind) {
    case TileButtonKind::Phone:
        return {QStringLiteral("phone"), QChar(0xF3F2)};
    case TileButtonKind::Menu:
        return {QStringLiteral("dots-vertical"), QChar(0xF1D9)};
    case TileButtonKind::Mail:
        return {QStringLiteral("email"), QChar(0xF1EE)};
    case TileButtonKind::Delete:
        return {QStringLiteral("delete"), QChar(0xF1C0)};
    }
    return {};
}

SideListIcon sideListIcon(TileMenuIcon icon)
{
    // Menu item icons, coloured by showAttenteMenu; None and unlisted values yield an empty
    // SideListIcon.
    switch (icon) {
    case TileMenuIcon::MobilePhone:
        return {QStringLiteral("cellphone"), QChar(0xF11C)};
    case TileMenuIcon::Message:
        return {QStringLiteral("message-text"), QChar(0xF369)};
    case TileMenuIcon::Email:
        return {QStringLiteral("email"), QChar(0xF1EE)};
    case TileMenuIcon::Navigation:
        return {QStringLiteral("navigation"), QChar(0xF390)};
    case TileMenuIcon::Contacts:
        return {QStringLiteral("account-box"), QChar(0xF006)};
    case TileMenuIcon::Animal:
        // The animal glyph of the app's icon font.
        return {appFontGlyphName(AppGlyph::Animal), QChar(0xF3E9)};
    case TileMenuIcon::Delete:
        return {QStringLiteral("delete"), QChar(0xF1C0)};
    case TileMenuIcon::None:
        break;
    }
    return {};
}

SideListIcon sideListIcon(TileGlyph glyph)
{
    // Avatar glyphs, which the delegate draws in white at 24 px inside the coloured disc.
    switch (glyph) {
    case TileGlyph::Dog:
        return {appFontGlyphName(AppGlyph::Dog), QChar(0xF3E9)}; // the font has a paw, no dog
    case TileGlyph::Cat:
        return {appFontGlyphName(AppGlyph::Cat), QChar(0xF11B)};
    case TileGlyph::None:
        break;
    }
    return {};
}

void drawSideListIcon(QPainter *painter, const QRect &rect, const SideListIcon &icon, const QColor &colour, int size)
{
    // Prefers the program's icon, rendered at the painter device's pixel ratio (1.0 when the
    // painter has no device) and centred in rect at size×size. For example, a 48×48 rect and size
    // 24 give an offset of 12 px on each axis.
    if (hasAppIcon(icon.name)) {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = appIconPixmap(icon.name, colour, size, ratio);
        const QRect at(rect.left() + (rect.width() - size) / 2, rect.top() + (rect.height() - size) / 2, size, size);
        painter->drawPixmap(at, pixmap);
        return;
    }
    // Fallback: the glyph is drawn centred in the icon font at the same size. save/restore keep
    // the caller's font and pen.
    painter->save();
    painter->setFont(iconFont(size));
    painter->setPen(colour);
    painter->drawText(rect, Qt::AlignCenter, QString(icon.glyph));
    painter->restore();
}

QIcon sideListQIcon(const SideListIcon &icon, const QColor &colour)
{
    if (hasAppIcon(icon.name))
        return appIcon(icon.name, colour);
    // The fallback builds a 24×24 logical pixmap at the application's pixel ratio (1.0 when no
    // application exists yet). It is filled transparent and the icon is drawn at 22 px, which
    // leaves a 1 px margin all round.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(24, 24) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawSideListIcon(&painter, QRect(0, 0, 24, 24), icon, colour, 22);
    return QIcon(pixmap);
}

// ---- Progress indicator --------------------------------------------------

SideListProgress::SideListProgress(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    // The indicator never takes the mouse, so on the barrier every press lands on the barrier
    // itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(40, 40);
    // Every 33 ms the arc turns 12°. That is about 30 frames a second, and a full turn takes 30
    // ticks, about 990 ms.
    m_timer->setInterval(33);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void SideListProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws a 270° arc with a 4 px round-capped pen, inset 4 px so the stroke stays inside the 40
    // px widget. Qt angles are in sixteenths of a degree and positive means counter-clockwise, so
    // negating m_angle turns the start clockwise.
    QPen pen(QColor::fromRgba(kPrimary), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void SideListProgress::showEvent(QShowEvent *)
{
    // The animation runs only while the indicator is visible; hideEvent stops the timer again, so
    // hidden pages cause no repaints.
    m_timer->start();
}

void SideListProgress::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

// ---- Model ---------------------------------------------------------------

void SideListModel::setTiles(const QList<TileContent> &tiles)
{
    // A full reset: data() hands out addresses of elements of m_tiles, and every index, including
    // the footer row, changes meaning with the new list.
    beginResetModel();
    m_tiles = tiles;
    endResetModel();
}

int SideListModel::rowCount(const QModelIndex &parent) const
{
    // There is one row more than there are tiles; the last row is the footer. Three tiles give
    // four rows, and row 3 is the footer with kFooterHeight.
    return parent.isValid() ? 0 : int(m_tiles.size()) + 1; // the free space below the last tile
}

QVariant SideListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Rows at or past the tile count are the footer. The footer answers FooterRole with true and
    // every other role with nothing, so tileOf returns null for it.
    const bool footer = index.row() >= m_tiles.size();
    if (role == FooterRole)
        return footer;
    if (footer)
        return {};
    const TileContent &tile = m_tiles.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // Display and accessible text are the title and each subtitle text joined by newlines. A
        // title "Rex" with one subtitle "Berger" gives "Rex\nBerger".
        QStringList lines{tile.title};
        for (const TileLine &line : tile.subtitle)
            lines.append(line.text);
        return lines.join(QLatin1Char('\n'));
    }
    case TileRole:
        // The tile travels as an untyped address of the element inside m_tiles, and tileOf casts
        // it back. It refers to the model's own list, so it has meaning only until the next
        // setTiles.
        return QVariant::fromValue(static_cast<const void *>(&tile));
    default:
        return {};
    }
}

Qt::ItemFlags SideListModel::flags(const QModelIndex &index) const
{
    // The footer and invalid indexes are disabled. Tiles are enabled but not selectable, in line
    // with the view's NoSelection mode.
    if (!index.isValid() || index.row() >= m_tiles.size())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}

// ---- Delegate ------------------------------------------------------------

namespace {
const TileContent *tileOf(const QModelIndex &index)
{
    // Null for the footer row and for invalid indexes, whose TileRole data is an empty QVariant.
    return static_cast<const TileContent *>(index.data(SideListModel::TileRole).value<const void *>());
}
} // namespace

int SideListDelegate::tileHeight(const TileContent &tile)
{
    // Measures with the application font, and the block is never less than the 40 px avatar. A 55
    // px block gives max(56, 55 + 16 + 4) = 75. A single 19 px title line is raised to 40 and
    // gives 60.
    const int block = std::max(kAvatar, textBlockHeight(tile, QApplication::font()));
    return std::max(kMinTileHeight, block + 2 * kPadV + 4);
}

QSize SideListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The footer keeps the view's width and the fixed footer height. A row whose tile cannot be
    // read gets the minimum tile height.
    if (index.data(SideListModel::FooterRole).toBool())
        return QSize(option.rect.width(), SideListModel::kFooterHeight);
    const TileContent *tile = tileOf(index);
    return QSize(option.rect.width(), tile ? tileHeight(*tile) : kMinTileHeight);
}

QRect SideListDelegate::buttonRect(const QRect &tileRect, const TileContent &tile, int button)
{
    // Buttons are 48 px squares, vertically centred and packed so the last one ends 4 px inside
    // the right edge; button i starts at right - (count - i) * 48. For a tile spanning x 0..299
    // with two buttons, right = 296, button 0 covers 200..247 and button 1 covers 248..295.
    // Out-of-range indexes give an empty rect.
    const int count = int(tile.buttons.size());
    if (button < 0 || button >= count)
        return {};
    const int right = tileRect.right() + 1 - kButtonsRightPad;
    const int left = right - (count - button) * kButton;
    const int top = tileRect.top() + (tileRect.height() - kButton) / 2;
    return QRect(left, top, kButton, kButton);
}

int SideListDelegate::buttonAt(const QRect &tileRect, const TileContent &tile, const QPoint &point)
{
    // Buttons never overlap, so at most one rect matches. The result -1 means the point lies on
    // the tile body.
    for (int i = 0; i < tile.buttons.size(); ++i) {
        if (buttonRect(tileRect, tile, i).contains(point))
            return i;
    }
    return -1;
}

void SideListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TileContent *tile = tileOf(index);
    // The footer has no tile and paints nothing, so the list's white background shows there.
    if (!tile)
        return;
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The hover state depends on the mouse tracking and the viewport's WA_Hover set in
    // SideListListView's constructor.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(r, QColor::fromRgba(kHover));

    // Painting measures with the option's font, while tileHeight uses the application font.
    const QFont base = option.font;
    // Avatar or leading column.
    if (tile->avatar) {
        // A 40 px disc, vertically centred and filled with the record's colour. A glyph takes
        // precedence over the letters.
        const QRect circle(r.left() + kPadH, r.top() + (r.height() - kAvatar) / 2, kAvatar, kAvatar);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(tile->avatar->colour));
        painter->drawEllipse(circle);
        painter->setPen(Qt::white);
        if (tile->avatar->glyph != TileGlyph::None) {
            drawSideListIcon(painter, circle, sideListIcon(tile->avatar->glyph), Qt::white, 24);
        } else {
            painter->setFont(sized(base, 18));
            painter->drawText(circle, Qt::AlignCenter, tile->avatar->letters);
        }
    } else if (tile->leading) {
        // The leading column spans the full tile height at the width the tile asks for. textRect
        // shifts the texts by that same width plus the gap.
        const QRect column(r.left() + kPadH, r.top(), tile->leading->width, r.height());
        painter->setFont(sized(base, 16, true));
        painter->setPen(QColor::fromRgba(kTitleColour));
        const Qt::Alignment align = Qt::AlignVCenter | (tile->leading->alignRight ? Qt::AlignRight : Qt::AlignLeft);
        painter->drawText(column, int(align), tile->leading->text);
    }

    // Title and subtitle lines, the block centred in the tile.
    const QRect texts = textRect(r, *tile);
    // This offset centres the text block inside textRect, clamped at 0 so a taller block starts at
    // the top and overflows downwards. For a 75 px tile the area is 59 px; a 55 px block gives y =
    // top + 2.
    int y = texts.top() + std::max(0, (texts.height() - textBlockHeight(*tile, base)) / 2);
    const QFont titleFont = sized(base, tile->titleSize);
    const QFontMetrics titleMetrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(QColor::fromRgba(kTitleColour));
    // Each title line is elided at the text width rather than wrapped, so the number of lines
    // drawn matches what textBlockHeight counted.
    for (const QString &line : tile->title.split(QLatin1Char('\n'))) {
        painter->drawText(QRect(texts.left(), y, texts.width(), titleMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(line, Qt::ElideRight, texts.width()));
        y += titleMetrics.lineSpacing();
    }
    // Each subtitle line uses its own style's font and colour and moves down by its own line
    // spacing, just as textBlockHeight adds it up.
    for (const TileLine &line : tile->subtitle) {
        const QFont font = subtitleFont(base, line.style);
        const QFontMetrics metrics(font);
        painter->setFont(font);
        painter->setPen(subtitleColour(line.style));
        painter->drawText(QRect(texts.left(), y, texts.width(), metrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(line.text, Qt::ElideRight, texts.width()));
        y += metrics.lineSpacing();
    }

    // Buttons.
    for (int i = 0; i < tile->buttons.size(); ++i) {
        const TileButton &button = tile->buttons.at(i);
        // Each button is drawn at the same rect that buttonAt tests, as a 24 px icon centred in
        // its 48 px square, in the button's own colour.
        drawSideListIcon(painter, buttonRect(r, *tile, i), sideListIcon(button.kind), QColor::fromRgba(button.colour),
                         24);
    }

    painter->setPen(QColor::fromRgba(kDivider));
    // A divider on the tile's last pixel row, inset by the horizontal padding on both sides.
    painter->drawLine(QPoint(r.left() + kPadH, r.bottom()), QPoint(r.right() - kPadH, r.bottom()));
    painter->restore();
}

// ---- List ----------------------------------------------------------------

SideListListView::SideListListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("sideList"));
    // No selection and no editing; taps come out as tileTapped and buttonClicked. Per-pixel
    // scrolling suits tiles of different heights. Mouse tracking and WA_Hover on the viewport give
    // the delegate State_MouseOver.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setStyleSheet(QStringLiteral("QListView#sideList { background: white; }"));
}

void SideListListView::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first for focus and the current index. The press state is then
    // cleared, so a right press or a press on the footer leaves nothing pending.
    QListView::mousePressEvent(event);
    m_pressed = QPersistentModelIndex();
    m_pressedButton = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const TileContent *tile = index.isValid() ? tileOf(index) : nullptr;
    if (!tile)
        return;
    m_pressed = index;
    // Remembers the button under the press, or -1 for the tile body; the release must match it.
    m_pressedButton = SideListDelegate::buttonAt(visualRect(index), *tile, event->position().toPoint());
}

void SideListListView::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only when the release lands on the same row and the same button, or the body,
    // as the press. Pressing button 1 and releasing on button 0 emits nothing. The state is copied
    // and cleared first, so every release ends the gesture whatever its outcome.
    QListView::mouseReleaseEvent(event);
    const QPersistentModelIndex pressed = m_pressed;
    const int pressedButton = m_pressedButton;
    m_pressed = QPersistentModelIndex();
    m_pressedButton = -1;
    if (event->button() != Qt::LeftButton || !pressed.isValid())
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A model reset between press and release invalidates the persistent index, and the validity
    // check above then drops the gesture.
    if (index != QModelIndex(pressed))
        return;
    const TileContent *tile = tileOf(index);
    if (!tile)
        return;
    const int button = SideListDelegate::buttonAt(visualRect(index), *tile, event->position().toPoint());
    if (button != pressedButton)
        return;
    if (button >= 0)
        Q_EMIT buttonClicked(index.row(), button);
    else
        Q_EMIT tileTapped(index.row());
}

void SideListListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no new tap: an editor opens once.
    event->accept();
}

void SideListListView::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space on the current tile act like a tap on its body; no key reaches the
    // buttons. Other keys, and these keys on the footer row, go to the list's own navigation.
    const QModelIndex index = currentIndex();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && index.isValid() && tileOf(index)) {
        Q_EMIT tileTapped(index.row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

bool SideListListView::viewportEvent(QEvent *event)
{
    // A tooltip shows only over a button that has a non-empty tooltip, and stays while the pointer
    // remains inside that button's rect. Elsewhere any tooltip is hidden. Returning true in both
    // cases keeps the base class from showing an item tooltip.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const TileContent *tile = index.isValid() ? tileOf(index) : nullptr;
        const int button = tile ? SideListDelegate::buttonAt(visualRect(index), *tile, help->pos()) : -1;
        if (button >= 0 && !tile->buttons.at(button).toolTip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tile->buttons.at(button).toolTip, viewport(),
                               SideListDelegate::buttonRect(visualRect(index), *tile, button));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

// ---- View ----------------------------------------------------------------

SideListView::SideListView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sideListView"));
    // The white window background is filled automatically, so the empty and indicator pages are
    // white as well.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The page order matters: setDisplay picks pages 0 (empty), 1 (indicator) and 2 (tiles) by
    // index, so these three are added in this order. The failure page is picked by widget.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_empty = new QWidget(this);
    m_stack->addWidget(m_empty);

    m_indicatorPage = new QWidget(this);
    auto *centre = new QGridLayout(m_indicatorPage);
    m_indicator = new SideListProgress(m_indicatorPage);
    m_indicator->setObjectName(QStringLiteral("sideListProgress"));
    centre->addWidget(m_indicator, 0, 0, Qt::AlignCenter);
    m_stack->addWidget(m_indicatorPage);

    auto *listPage = new QWidget(this);
    auto *grid = new QGridLayout(listPage);
    grid->setContentsMargins(0, 0, 0, 0);
    m_list = new SideListListView(listPage);
    m_model = new SideListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SideListDelegate(m_list));
    // The barrier shares the list's grid cell, so it covers the list exactly. It starts hidden and
    // is shown only in TilesPending.
    m_barrier = new SideListBarrier(listPage);
    m_barrier->hide();
    grid->addWidget(m_list, 0, 0);
    grid->addWidget(m_barrier, 0, 0);
    m_stack->addWidget(listPage);

    // A failed load: what happened, and a way to ask again.
    m_failurePage = new QWidget(this);
    m_failurePage->setObjectName(QStringLiteral("sideListFailure"));
    auto *failure = new QVBoxLayout(m_failurePage);
    failure->addStretch(1);
    auto *message = new QLabel(QString::fromUtf8(kSideListFailureText), m_failurePage);
    message->setObjectName(QStringLiteral("sideListFailureMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0, 0, 0, 222);"));
    failure->addWidget(message);
    m_retryButton = new QPushButton(QString::fromUtf8(kSideListRetryText), m_failurePage);
    m_retryButton->setObjectName(QStringLiteral("sideListRetry"));
    m_retryButton->setCursor(Qt::PointingHandCursor);
    m_retryButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #800080; border: none;"
                                                " border-radius: 4px; font-size: 16px; padding: 8px 24px; }"
                                                "QPushButton:hover, QPushButton:focus { background: #6A006A; }"));
    failure->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    m_stack->addWidget(m_failurePage);
    // Retry is only forwarded as retryRequested; the view never asks for data itself.
    connect(m_retryButton, &QPushButton::clicked, this, &SideListView::retryRequested);

    connect(m_list, &SideListListView::tileTapped, this, &SideListView::tileTapped);
    connect(m_list, &SideListListView::buttonClicked, this, &SideListView::buttonClicked);
    // Starts on the empty page with the barrier hidden.
    setDisplay(Display::Nothing);
}

void SideListView::setDisplay(Display display)
{
    m_display = display;
    switch (display) {
    case Display::Nothing:
        m_stack->setCurrentIndex(0);
        break;
    case Display::Indicator:
        m_stack->setCurrentIndex(1);
        break;
    case Display::Tiles:
    case Display::TilesPending:
        m_stack->setCurrentIndex(2);
        break;
    case Display::Failure:
        m_stack->setCurrentWidget(m_failurePage);
        break;
    }
    // Each time the barrier shows, it is raised above the list. It takes the focus only when the
    // list had it, so keys are swallowed too. showRecords gives the focus back to the list.
    const bool pending = display == Display::TilesPending;
    m_barrier->setVisible(pending);
    if (pending) {
        m_barrier->raise();
        if (m_list->hasFocus())
            m_barrier->setFocus();
    }
}

void SideListView::beginRequest(SideListKind kind)
{
    // Another kind clears the records and tiles at once and shows the indicator, so the old list's
    // tiles are never shown for the new kind.
    if (kind != m_kind) {
        m_kind = kind;
        m_records = std::monostate();
        m_model->setTiles({});
        setDisplay(Display::Indicator);
        return;
    }
    // For the same kind, shown tiles stay visible behind the barrier and an empty view shows the
    // indicator. Indicator, TilesPending and Failure are left as they are.
    if (m_display == Display::Tiles)
        setDisplay(Display::TilesPending);
    else if (m_display == Display::Nothing)
        setDisplay(Display::Indicator);
}

void SideListView::showRecords(SideListKind kind, SideListRecords records, const QList<TileContent> &tiles)
{
    // Answers for a kind other than the one shown are dropped.
    if (kind != m_kind)
        return;
    // The focus is read before setDisplay hides the barrier, so it can be handed back to the list.
    const bool focused = m_barrier->hasFocus();
    m_records = std::move(records);
    m_model->setTiles(tiles);
    setDisplay(Display::Tiles);
    if (focused)
        m_list->setFocus();
}

void SideListView::showFailure(SideListKind kind)
{
    // The same kind check applies. The failed list's tiles are discarded. A retry started from
    // Failure stays on the failure page until its answer arrives, because beginRequest leaves
    // Failure as it is.
    if (kind != m_kind)
        return;
    m_records = std::monostate();
    m_model->setTiles({});
    setDisplay(Display::Failure);
}

void SideListView::drop()
{
    // With the kind back to None, the next beginRequest of any kind counts as a change and shows
    // the indicator. The scroll position returns to the top for the next list.
    m_kind = SideListKind::None;
    m_records = std::monostate();
    m_model->setTiles({});
    m_list->verticalScrollBar()->setValue(0);
    setDisplay(Display::Nothing);
}

QRect SideListView::tileRect(int row) const
{
    // Viewport coordinates of the row; the footer row has a rect too.
    return m_list->visualRect(m_model->index(row, 0));
}

QRect SideListView::buttonRect(int row, int button) const
{
    // Out-of-range rows give an empty rect; the delegate checks the button bounds.
    if (row < 0 || row >= tileCount())
        return {};
    return SideListDelegate::buttonRect(tileRect(row), tile(row), button);
}

