/*
 * Builds the editors' top bar in one of two ways, chosen by its look: a row coloured through the
 * palette and sized by the style, or a 56-pixel row painted by a style sheet with round 48-pixel
 * buttons. Either build fills the same four members: back arrow, title, text save button and icon
 * save button. The constructor can then set the title, focus policies and signal connections once
 * for every look. m_row must exist before either build, since both add to it, and addBeforeTitle
 * depends on the title already being in the row.
 */
#include "widgets/editorAppBar.h"

#include "widgets/appIcons.h"
#include "widgets/appStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The fixed height of the Wide, WideFlat and Compact bars; the row's top and bottom margins are 0,
// so the 48-pixel buttons fit inside it.
constexpr int kStyledHeight = 56;

// A round button of the styled bars, named for the screen readers by its tooltip.
QToolButton *roundButton(const QString &icon, const QString &toolTip, const QString &name, QWidget *parent)
{
    // The tooltip is also used as the accessible name, so a button built with an empty tooltip, as
    // the Compact back arrow is, gets an empty accessible name.
    QToolButton *button = roundBarButton(icon, toolTip, name, parent);
    button->setAccessibleName(toolTip);
    return button;
}

} // namespace

EditorAppBar::EditorAppBar(const QString &title, Look look, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    m_row = new QHBoxLayout(this);
    // Palette is the only look without a style sheet; buildStyled tells Wide, WideFlat and Compact
    // apart itself.
    if (look == Look::Palette)
        buildPalette();
    else
        buildStyled(look);
    m_title->setText(title);
    // A click on a save button leaves the focus in the field being typed in.
    m_saveText->setFocusPolicy(Qt::TabFocus);
    // With Qt::TabFocus the buttons can still be reached with Tab, but a mouse click does not move
    // the focus to them.
    m_saveIcon->setFocusPolicy(Qt::TabFocus);
    // The bar only passes clicks on as signals, and both save buttons feed the same saveRequested;
    // what leaving or saving does is up to the receiver.
    connect(m_back, &QToolButton::clicked, this, &EditorAppBar::backRequested);
    connect(m_saveText, &QPushButton::clicked, this, &EditorAppBar::saveRequested);
    connect(m_saveIcon, &QToolButton::clicked, this, &EditorAppBar::saveRequested);
}

void EditorAppBar::addBeforeTitle(QWidget *widget)
{
    // Inserting at the title's current index puts the widget just before the title, after anything
    // already there. In Wide the row is arrow, spacing, title, so the widget goes in at index 2,
    // after the spacing; in Compact it goes in at index 1, right after the arrow.
    m_row->insertWidget(m_row->indexOf(m_title), widget);
}

void EditorAppBar::buildPalette()
{
    // Without auto-fill, the Window colour set below would not be painted behind the row.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kThemePrimaryColor);
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::ButtonText, Qt::white);
    setPalette(colours);

    // These widgets have no parent yet; adding them to m_row at the end reparents them to the bar.
    m_back = new QToolButton;
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(appIcon(QStringLiteral("arrow-left"), Qt::white));
    m_back->setAutoRaise(true);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText); // a groomer's name from the service, never markup
    m_saveText = new QPushButton(QStringLiteral("enreg."));
    m_saveText->setObjectName(QStringLiteral("saveButton"));
    m_saveText->setFlat(true);
    m_saveText->setPalette(colours);
    m_saveIcon = new QToolButton;
    m_saveIcon->setObjectName(QStringLiteral("saveIconButton"));
    m_saveIcon->setIcon(appIcon(QStringLiteral("content-save"), Qt::white));
    m_saveIcon->setToolTip(QStringLiteral("ENREGISTRER"));
    m_saveIcon->setAutoRaise(true);
    m_row->addWidget(m_back);
    m_row->addWidget(m_title, 1);
    m_row->addWidget(m_saveText);
    m_row->addWidget(m_saveIcon);
}

void EditorAppBar::buildStyled(Look look)
{
    const bool compact = look == Look::Compact;
    setFixedHeight(kStyledHeight);
    // A QWidget subclass paints a style-sheet background only with this attribute, so without it
    // the appBar rule below would leave the bar unpainted.
    setAttribute(Qt::WA_StyledBackground, true);
    QString tints;
    if (look == Look::Wide)
        tints = QStringLiteral("QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                               "QToolButton:pressed { background: rgba(255, 255, 255, 60); }"
                               "QPushButton:hover { background: rgba(255, 255, 255, 30); }");
    else if (look == Look::WideFlat)
        tints = QStringLiteral("QToolButton:hover { background: rgba(255, 255, 255, 40); }");
    else
        tints = QStringLiteral("QToolButton:hover, QToolButton:focus { background: rgba(255, 255, 255, 40); }");
    const QString saveText = compact
        ? QStringLiteral("QPushButton { color: white; font-size: 12px; border: none; background: transparent;"
                         " padding: 4px; }")
        : QStringLiteral("QPushButton { color: white; font-size: 15px; font-weight: 500; border: none;"
                         " background: transparent; padding: 8px 12px; border-radius: 4px; }");
    const QString buttons = compact
        ? QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 24px; }")
        : QStringLiteral("QToolButton { border: none; border-radius: 24px; }");
    // The rules are joined into one sheet on the bar, so they also reach its child buttons: the
    // bar's background first, then the buttons' shape, the look's tints and the text button's
    // rule.
    setStyleSheet(QStringLiteral("QWidget#appBar { background: %1; }").arg(kThemePrimaryColor.name()) + buttons
                  + tints + saveText);
    // Compact keeps 8 pixels after the save icon and 4 between widgets; the other looks keep 4 at
    // each end and no spacing.
    m_row->setContentsMargins(4, 0, compact ? 8 : 4, 0);
    m_row->setSpacing(compact ? 4 : 0);

    m_back = roundButton(QStringLiteral("arrow-left"), compact ? QString() : QStringLiteral("Retour"),
                         QStringLiteral("backArrow"), this);
    m_row->addWidget(m_back);
    // Only Wide puts fixed spacing between the arrow and the title; WideFlat pads the title's own
    // text instead.
    if (look == Look::Wide)
        m_row->addSpacing(16);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 500;")
                           + (look == Look::WideFlat ? QStringLiteral(" padding-left: 16px;") : QString()));
    m_row->addWidget(m_title, 1);

    m_saveText = new QPushButton(QStringLiteral("enreg."), this);
    m_saveText->setObjectName(QStringLiteral("saveText"));
    m_saveText->setFlat(true);
    m_saveText->setCursor(Qt::PointingHandCursor);
    m_row->addWidget(m_saveText);

    m_saveIcon = roundButton(QStringLiteral("content-save"), QStringLiteral("ENREGISTRER"), QStringLiteral("saveIcon"),
                             this);
    m_row->addWidget(m_saveIcon);
}

QToolButton *roundBarButton(const QString &icon, const QString &toolTip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    // The 24-pixel icon sits in a fixed 48-pixel square, which the styled sheets' 24-pixel border
    // radius rounds into a circle.
    button->setFixedSize(48, 48);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
