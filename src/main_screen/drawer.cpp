// The main screen's drawer: the header with the version and the support contact,
// the invoices, the parameters, the export, the legend of the statuses, the
// update, the display options of the calendar and the sign-out.
#include "main_screen/mainFrame.h"

#include "expenses_exports/exportModel.h"
#include "main_screen/frameContext.h"


#include "main_screen/mainFrameWidgets.h"
#include "platform/appSettings.h"
#include "platform/localStore.h"
#include "service/formCodec.h"
#include "utils/hexColor.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed height, in pixels, of each row in the display options box. optionTile sets it as both
// minimum and maximum, so these rows neither grow nor shrink.
constexpr int kOptionRowHeight = 48;

// Drawer icons share the FrameColours::drawerIcon colour so that tiles and small buttons match.
QIcon drawerIcon(const QString &name)
{
    return appIcon(name, FrameColours::drawerIcon);
}

// Builds the borderless 40×40 button used for refresh, minus, plus and the map menu. The 20px
// radius is half its side, so the hover and pressed backgrounds are circles. The hidden menu
// indicator keeps the map button from showing an arrow. The parent passed in owns the button.
QToolButton *smallButton(const QString &icon, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, FrameColours::drawerIcon));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: rgba(0, 0, 0, 15); }"
                                         "QToolButton:pressed { background: rgba(0, 0, 0, 40); }"
                                         "QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

// The program's picture in a purple disc.
QPixmap headerPicture(qreal ratio)
{
    // Drawn at logical size 56 on a buffer scaled by the ratio. With ratio 2 the buffer is 112×112
    // device pixels but lays out as 56×56, so it stays sharp.
    const int size = 56;
    QPixmap disc(QSize(size, size) * ratio);
    disc.setDevicePixelRatio(ratio);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FrameColours::primary);
    painter.drawEllipse(QRectF(0, 0, size, size));
    QPainterPath clip;
    // The picture is clipped to an inner disc inset by 6 on each side, 44 across, which leaves a
    // 6-pixel ring in the primary colour around it.
    clip.addEllipse(QRectF(6, 6, size - 12, size - 12));
    painter.setClipPath(clip);
    // An empty source rectangle draws the whole resource image, scaled into the 44×44 inner
    // square.
    painter.drawPixmap(QRectF(6, 6, size - 12, size - 12), QPixmap(QStringLiteral(":/images/icon.png")), QRectF());
    return disc;
}

// The base address of the product's pages, without a final "/".
QString productPage(const QString &path)
{
    // The setting is read on each call, so a changed base applies to the next page opened.
    QString base = AppSettings::instance().productPagesBaseUrl;
    // Every trailing slash is removed, so the path, which starts with a slash, is joined with
    // exactly one. A base ending in two slashes still yields a single slash before the path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

} // namespace

// ---- Building ----------------------------------------------------------------

void MainFrame::buildDrawer()
{
    // m_w must already exist when this runs. Each widget created here is stored in it so that
    // redrawDrawer can update it later.
    MainFrameWidgets &f = *m_w;
    // The drawer is built once. The entries are appended to its layout in the order below, and
    // that order is the top-to-bottom order on screen.
    f.drawer = new MainDrawer(m_ctx.host());
    QVBoxLayout *list = f.drawer->entries();
    const AppSettings &settings = AppSettings::instance();

    // Header: the picture, "Vostrel v3.2.9" and the support contact.
    f.header = new QWidget;
    f.header->setObjectName(QStringLiteral("drawerHeader"));
    auto *headerRow = new QHBoxLayout(f.header);
    headerRow->setContentsMargins(16, 20, 16, 16);
    headerRow->setSpacing(16);
    auto *picture = new QLabel(f.header);
    picture->setObjectName(QStringLiteral("drawerPicture"));
    // Uses the host's device pixel ratio at build time, the same ratio openLegendePage and
    // redrawDrawer read when they paint.
    picture->setPixmap(headerPicture(m_ctx.host()->devicePixelRatioF()));
    picture->setFixedSize(56, 56);
    headerRow->addWidget(picture, 0, Qt::AlignTop);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Vostrel v") + kAppVersion, f.header);
    title->setObjectName(QStringLiteral("drawerTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 500; color: rgba(0, 0, 0, 222);"));
    headerText->addWidget(title);
    f.supportButton = new QPushButton(f.header);
    f.supportButton->setObjectName(QStringLiteral("supportContact"));
    // Each ampersand is doubled so the button shows it as text rather than turning the next letter
    // into a keyboard mnemonic.
    f.supportButton->setText(QString(settings.supportContactText).replace(u'&', QStringLiteral("&&")));
    f.supportButton->setCursor(Qt::PointingHandCursor);
    f.supportButton->setFlat(true);
    f.supportButton->setStyleSheet(QStringLiteral("QPushButton { color: #9E9E9E; font-size: 13px; border: none;"
                                                  " padding: 0px; margin: 0px; text-align: left; background: transparent; }"
                                                  "QPushButton:hover { text-decoration: underline; }"));
    // The phone number is read from the settings when the button is clicked, not when the drawer
    // is built.
    connect(f.supportButton, &QPushButton::clicked, this,
            [] { callIntent(AppSettings::instance().supportPhoneNumber); }); // nothing on Windows
    headerText->addWidget(f.supportButton, 0, Qt::AlignLeft);
    // With no support contact set, nothing shows there (and nothing takes the focus).
    f.supportButton->setVisible(!settings.supportContactText.trimmed().isEmpty());
    headerText->addStretch(1);
    headerRow->addLayout(headerText, 1);
    list->addWidget(f.header);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 30);"));
    list->addWidget(line);

    // "Factures": the count of unpaid invoices, and a refresh of it and of the version.
    f.facturesTile = new DrawerTile(drawerIcon(QStringLiteral("cash")), QStringLiteral("Factures"));
    f.facturesTile->setObjectName(QStringLiteral("facturesTile"));
    // The badge sits on the tile's icon label; redrawDrawer sets its visibility and count from the
    // state.
    f.facturesBadge = new IconBadge(f.facturesTile->iconLabel());
    f.facturesBadge->setObjectName(QStringLiteral("facturesBadge"));
    QToolButton *facturesRefresh = smallButton(QStringLiteral("refresh"), QStringLiteral("facturesRefresh"), f.facturesTile);
    facturesRefresh->setToolTip(QStringLiteral("Rafraîchir"));
    // This refresh button and the one on the update tile call the same slot, which asks for both
    // the unpaid invoice count and the latest version.
    connect(facturesRefresh, &QToolButton::clicked, this, &MainFrame::refreshInvoicesAndVersion);
    f.facturesTile->setTrailing(facturesRefresh);
    // The click does not open the page directly: the opening is handed to accountTypeRules as a
    // callback, and that method decides whether it runs.
    connect(f.facturesTile, &DrawerTile::clicked, this, [this] { accountTypeRules([this] { openInvoicesPage(); }); });
    list->addWidget(f.facturesTile);

    // "Paramètres" and "Export CSV (Excel)": the parameters editor with the key the
    // screen received, the export with the state's account key.
    f.parametresTile = new DrawerTile(drawerIcon(QStringLiteral("settings")), QStringLiteral("Paramètres"));
    f.parametresTile->setObjectName(QStringLiteral("parametresTile"));
    connect(f.parametresTile, &DrawerTile::clicked, this, [this] {
        // The licence key is read from the context at click time, so a key that changes after
        // building is still the one used.
        accountTypeRules([this] { m_ctx.requestEditor(paramAppRequest(m_ctx.globalLicenceKey())); });
    });
    list->addWidget(f.parametresTile);
    f.exportTile = new DrawerTile(drawerIcon(QStringLiteral("swap-vertical")), QString::fromUtf8(kExportTitle));
    f.exportTile->setObjectName(QStringLiteral("exportTile"));
    connect(f.exportTile, &DrawerTile::clicked, this, [this] {
        // The export request is built from the current state on each click, so it carries the
        // account key held at that moment.
        accountTypeRules([this] { m_ctx.requestEditor(exportRequest(m_ctx.state())); });
    });
    list->addWidget(f.exportTile);

    f.legendeTile = new DrawerTile(drawerIcon(QStringLiteral("format-list-bulleted")), QStringLiteral("Légende"));
    f.legendeTile->setObjectName(QStringLiteral("legendeTile"));
    // The legend, like the update tile, opens directly, without going through accountTypeRules as
    // the invoice, parameter and export tiles do.
    connect(f.legendeTile, &DrawerTile::clicked, this, &MainFrame::openLegendePage);
    list->addWidget(f.legendeTile);

    f.updateTile = new DrawerTile(drawerIcon(QStringLiteral("update")), QStringLiteral("Mise-à-jour"));
    f.updateTile->setObjectName(QStringLiteral("updateTile"));
    f.updateBadge = new IconBadge(f.updateTile->iconLabel());
    f.updateBadge->setObjectName(QStringLiteral("updateBadge"));
    QToolButton *updateRefresh = smallButton(QStringLiteral("refresh"), QStringLiteral("updateRefresh"), f.updateTile);
    updateRefresh->setToolTip(QStringLiteral("Rafraîchir"));
    connect(updateRefresh, &QToolButton::clicked, this, &MainFrame::refreshInvoicesAndVersion);
    f.updateTile->setTrailing(updateRefresh);
    // Clicking the tile opens the download page; the refresh button beside it only asks for the
    // version again.
    connect(f.updateTile, &DrawerTile::clicked, this, &MainFrame::openDownloadPage);
    list->addWidget(f.updateTile);

    // "Options d'affichage", folded or unfolded.
    f.optionsTile = new DrawerTile(drawerIcon(QStringLiteral("brightness-6")), QStringLiteral("Options d'affichage"));
    f.optionsTile->setObjectName(QStringLiteral("optionsTile"));
    // The arrow starts with no pixmap; redrawDrawer fills it with the up or down chevron according
    // to displayOptionsOpen.
    f.optionsArrow = new QLabel(f.optionsTile);
    f.optionsArrow->setObjectName(QStringLiteral("optionsArrow"));
    f.optionsArrow->setFixedSize(40, 40);
    f.optionsArrow->setAlignment(Qt::AlignCenter);
    f.optionsTile->setTrailing(f.optionsArrow);
    // A click only flips the state flag and redraws; the box and the arrow follow that flag in
    // redrawDrawer.
    connect(f.optionsTile, &DrawerTile::clicked, this, &MainFrame::toggleDisplayOptions);
    list->addWidget(f.optionsTile);

    // The options box is created without a parent and is added to the list only after all its
    // rows, just above the logout tile. redrawDrawer shows or hides it as one block.
    f.optionsBox = new QWidget;
    f.optionsBox->setObjectName(QStringLiteral("displayOptions"));
    auto *options = new QVBoxLayout(f.optionsBox);
    // The 12-pixel left margin indents the option rows under the options tile.
    options->setContentsMargins(12, 0, 0, 0);
    options->setSpacing(0);
    // Captures the options layout by reference, so it may only be called while this function runs.
    // Each call appends one fixed-height row to the options box and returns it.
    const auto optionTile = [&](const QIcon &icon, const QString &title, const QString &name) {
        auto *tile = new DrawerTile(icon, title);
        tile->setObjectName(name);
        tile->setMinimumHeight(kOptionRowHeight);
        tile->setMaximumHeight(kOptionRowHeight);
        tile->row()->setContentsMargins(8, 0, 8, 0);
        tile->row()->setSpacing(12);
        tile->iconLabel()->setFixedWidth(32);
        tile->titleLabel()->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0, 0, 0, 222);"));
        options->addWidget(tile);
        return tile;
    };
    // Gives a row a minus and a plus button that call the given member with -1 and +1. Button
    // names are the prefix plus Minus or Plus, for example fontSizeMinus and fontSizePlus.
    const auto minusPlus = [&](DrawerTile *tile, const QString &prefix, void (MainFrame::*change)(int)) {
        auto *pair = new QWidget(tile);
        auto *h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        QToolButton *minus = smallButton(QStringLiteral("minus"), prefix + QStringLiteral("Minus"), pair);
        QToolButton *plus = smallButton(QStringLiteral("plus"), prefix + QStringLiteral("Plus"), pair);
        // The member pointer is captured by value, so the lambdas stay valid after this function
        // returns.
        connect(minus, &QToolButton::clicked, this, [this, change] { (this->*change)(-1); });
        connect(plus, &QToolButton::clicked, this, [this, change] { (this->*change)(+1); });
        h->addWidget(minus);
        h->addWidget(plus);
        tile->setTrailing(pair);
    };
    // The font size row uses a font glyph instead of a named icon, drawn in the same drawer
    // colour.
    f.fontSizeTile = optionTile(appFontGlyph(AppGlyph::FontSize, FrameColours::drawerIcon),
                                QStringLiteral("Grandeur police"), QStringLiteral("fontSizeOption"));
    minusPlus(f.fontSizeTile, QStringLiteral("fontSize"), &MainFrame::changeCalendarFontSize);
    f.cellHeightTile = optionTile(drawerIcon(QStringLiteral("format-line-spacing")), QStringLiteral("Hauteur cellule"),
                                  QStringLiteral("cellHeightOption"));
    minusPlus(f.cellHeightTile, QStringLiteral("cellHeight"), &MainFrame::changeCellHeight);
    f.automaticHeightTile = optionTile(drawerIcon(QStringLiteral("fullscreen")), QStringLiteral("hauteur automatique"),
                                       QStringLiteral("automaticHeightOption"));
    // The automatic height and fit-to-screen rows have no trailing control; a click anywhere on
    // the row applies the setting.
    connect(f.automaticHeightTile, &DrawerTile::clicked, this, &MainFrame::setAutomaticHeight);
    f.fitToScreenTile = optionTile(drawerIcon(QStringLiteral("fullscreen-exit")), QStringLiteral("Ajuster à l'écran"),
                                   QStringLiteral("fitToScreenOption"));
    connect(f.fitToScreenTile, &DrawerTile::clicked, this, &MainFrame::setFitToScreen);
    // Each check row returns its box. The frame keeps it so that redrawDrawer can set its checked
    // state from the state.
    const auto checkTile = [&](const QIcon &icon, const QString &title, const QString &name,
                               void (MainFrame::*set)(bool)) {
        DrawerTile *tile = optionTile(icon, title, name);
        auto *box = new QCheckBox(tile);
        box->setObjectName(name + QStringLiteral("Box"));
        box->setCursor(Qt::PointingHandCursor);
        // QCheckBox::clicked fires on user clicks and on click(), not on setChecked, so
        // redrawDrawer ticking the boxes does not call these setters back.
        connect(box, &QCheckBox::clicked, this, [this, set](bool on) { (this->*set)(on); });
        // The row ticks its box as well.
        connect(tile, &DrawerTile::clicked, box, &QCheckBox::click);
        tile->setTrailing(box);
        return box;
    };
    f.infoAbregeBox = checkTile(drawerIcon(QStringLiteral("note-text")), QStringLiteral("Infos abrégés"),
                                QStringLiteral("infoAbregeOption"), &MainFrame::setInfoAbrege);
    f.groupDayBox = checkTile(drawerIcon(QStringLiteral("account-multiple")), QStringLiteral("Grouper RDV mode jour"),
                              QStringLiteral("groupRdvDayOption"), &MainFrame::setGroupRdvDay);
    f.groupWeekBox = checkTile(drawerIcon(QStringLiteral("account-multiple")),
                               QStringLiteral("Grouper RDV mode semaine"), QStringLiteral("groupRdvWeekOption"),
                               &MainFrame::setGroupRdvWeek);
    // The map row starts with an empty title; redrawDrawer writes the chosen map app into it.
    f.mapTile = optionTile(drawerIcon(QStringLiteral("map")), QString(), QStringLiteral("mapOption"));
    QToolButton *mapButton = smallButton(QStringLiteral("dots-vertical"), QStringLiteral("mapMenuButton"), f.mapTile);
    f.mapMenu = new QMenu(mapButton);
    f.mapMenu->setObjectName(QStringLiteral("mapMenu"));
    // Each of the three names becomes a menu action, and that name is what setMapApp stores as the
    // chosen map app.
    for (const char *app : {"Google maps", "Apple map", "Waze"}) {
        const QString name = QString::fromUtf8(app);
        QAction *action = f.mapMenu->addAction(name);
        connect(action, &QAction::triggered, this, [this, name] { setMapApp(name); });
    }
    mapButton->setMenu(f.mapMenu);
    // InstantPopup opens the menu on the first press, with no hold or separate arrow to click.
    mapButton->setPopupMode(QToolButton::InstantPopup);
    f.mapTile->setTrailing(mapButton);
    // Added after the options tile, so the box of option rows appears just below it when unfolded.
    list->addWidget(f.optionsBox);

    f.logoutTile = new DrawerTile(drawerIcon(QStringLiteral("power")), QStringLiteral("Déconnexion"));
    f.logoutTile->setObjectName(QStringLiteral("logoutTile"));
    connect(f.logoutTile, &DrawerTile::clicked, this, [this] { m_ctx.logout(); });
    list->addWidget(f.logoutTile);
    // The stretch keeps the entries packed at the top of the drawer.
    list->addStretch(1);
}

// ---- Opening and drawing -----------------------------------------------------

void MainFrame::openDrawer()
{
    // Does nothing before the widgets exist. The drawer is redrawn before it is shown so it never
    // opens with stale badges, checks or titles.
    if (!m_w)
        return;
    redrawDrawer();
    m_w->drawer->open();
}

bool MainFrame::isDrawerOpen() const
{
    // False both before the widgets are built and while the drawer is closed.
    return m_w && m_w->drawer->isOpen();
}

QWidget *MainFrame::drawer() const
{
    // Null until the widgets exist.
    return m_w ? m_w->drawer : nullptr;
}

void MainFrame::redrawDrawer()
{
    // Unlike openDrawer, there is no null check here, so callers must make sure m_w is set first.
    MainFrameWidgets &f = *m_w;
    // The invoices tile is hidden for one configured account key; isFacturesHidden makes that
    // comparison.
    f.facturesTile->setVisible(!isFacturesHidden());
    // The first argument is true only for a positive count; for example, 3 unpaid invoices give
    // true and the text "3".
    f.facturesBadge->setBadge(m_ctx.state().unpaidInvoiceCount > 0, QString::number(m_ctx.state().unpaidInvoiceCount));
    // Any latest version that differs from kAppVersion, older or newer, turns the badge on; no
    // version order is compared.
    f.updateBadge->setBadge(m_ctx.state().latestVersion != kAppVersion);
    const QString arrow = m_ctx.state().displayOptionsOpen ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down");
    // The arrow name is kept in a dynamic property so the pixmap is rebuilt only when it changes.
    // On the first redraw the property is empty and so always differs.
    if (f.optionsArrow->property("arrow").toString() != arrow) {
        f.optionsArrow->setProperty("arrow", arrow);
        f.optionsArrow->setPixmap(appIconPixmap(arrow, FrameColours::drawerIcon, 24, m_ctx.host()->devicePixelRatioF()));
    }
    f.optionsBox->setVisible(m_ctx.state().displayOptionsOpen);
    // setChecked emits no clicked signal, so restoring the boxes from the state does not store the
    // values again.
    f.infoAbregeBox->setChecked(m_ctx.state().infoAbrege);
    f.groupDayBox->setChecked(m_ctx.state().groupRdvDay);
    f.groupWeekBox->setChecked(m_ctx.state().groupRdvWeek);
    // With a chosen map app, the title is "Map", then a colon with two spaces after it, then the
    // app name.
    const QString mapTitle = QStringLiteral("Map") + QStringLiteral(" :  ") + m_ctx.state().mapApp;
    // The title is set only when it changed, to avoid a needless update on every redraw.
    if (f.mapTile->text() != mapTitle)
        f.mapTile->setTitle(mapTitle);
}

bool MainFrame::isFacturesHidden() const
{
    // The whole account key must equal the configured setting exactly for the tile to be hidden.
    return m_ctx.state().accountKey == AppSettings::instance().invoicesHiddenAccountKey;
}

// ---- The entries -------------------------------------------------------------

QString MainFrame::invoicesPageUrl() const
{
    // Without parameters, both values are empty. Present parameters missing an idkey or token also
    // give an empty value, and both values are trimmed before encoding.
    const QString idkey = m_ctx.state().paramApp ? m_ctx.state().paramApp->idkey.value_or(QString()).trimmed() : QString();
    const QString token = m_ctx.state().paramApp ? m_ctx.state().paramApp->token.value_or(QString()).trimmed() : QString();
    // Each value percent-encoded, so that "+", "&" or "#" reach the page as they are.
    return productPage(QStringLiteral("/factures/?idkey=")) + QString::fromLatin1(percentEncode(idkey))
        + QStringLiteral("&token=") + QString::fromLatin1(percentEncode(token));
}

void MainFrame::openInvoicesPage()
{
    if (!m_ctx.state().paramApp)
        return; // nothing before the parameters
    launchURL(invoicesPageUrl()); // a page that cannot open shows nothing
}

void MainFrame::openDownloadPage()
{
    // Uses the same trailing-slash-free base as the invoices page.
    launchURL(productPage(QStringLiteral("/download.html")));
}

void MainFrame::refreshInvoicesAndVersion()
{
    if (!m_ctx.state().paramApp)
        return; // nothing before the parameters
    const ParamAppInfo &param = *m_ctx.state().paramApp;
    // The unpaid count is requested only when both idkey and token are present; the latest version
    // is requested whenever parameters exist.
    if (param.idkey && param.token)
        m_ctx.getNbFactureNonPaye(*param.idkey, *param.token);
    m_ctx.getLatestVersion();
}

QList<StatutInfo> MainFrame::getLegendeList() const
{
    // The legend lists the state's statuses in their stored order.
    return m_ctx.state().statuses;
}

void MainFrame::openLegendePage()
{
    // A new dialog is built on each call, so the legend reflects the statuses at the moment it
    // opens.
    auto *dialog = new LegendDialog(m_ctx.host());
    auto *title = new QLabel(QStringLiteral("Légende"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: black;"));
    dialog->content()->addWidget(title);
    dialog->content()->addSpacing(8);
    for (const StatutInfo &status : getLegendeList()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("legendRow"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(5, 5, 5, 5);
        h->setSpacing(0);
        auto *dot = new QLabel(row);
        dot->setObjectName(QStringLiteral("legendDot"));
        QColor colour = Qt::transparent;
        try {
            // HexColor reports an unreadable colour by throwing ConversionError. The throw is
            // caught per status, so one bad colour does not stop the remaining rows.
            colour = HexColor(status.couleur.value_or(QString())).color();
        } catch (const ConversionError &) {
            // A colour that cannot be read draws no dot.
        }
        // The colour is also kept on the dot as a dynamic property, next to the pixmap painted
        // from it.
        dot->setProperty("colour", colour);
        // Scaled by the device pixel ratio like the header picture, so the dot is 16×16 logical
        // pixels at any ratio.
        QPixmap disc(QSize(16, 16) * m_ctx.host()->devicePixelRatioF());
        disc.setDevicePixelRatio(m_ctx.host()->devicePixelRatioF());
        disc.fill(Qt::transparent);
        {
            // The painter lives in its own block so it finishes before the pixmap is handed to the
            // label.
            QPainter painter(&disc);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(0, 0, 16, 16));
        }
        dot->setPixmap(disc);
        dot->setAlignment(Qt::AlignCenter);
        // A status with no name shows an empty, word-wrapped label.
        auto *name = new QLabel(status.statut.value_or(QString()), row);
        name->setObjectName(QStringLiteral("legendName"));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0, 0, 0, 222);"));
        // Stretch factors 1 and 6 split the row's free width between the dot and the name.
        h->addWidget(dot, 1);
        h->addWidget(name, 6);
        dialog->content()->addWidget(row);
    }
    // Statuses that could not be loaded are said where they are looked for,
    // with a way to ask for them again.
    if (m_ctx.state().statusesFailed) {
        // The failure flag is read when the dialog opens; the retry button only calls getStatut
        // and does not rebuild the rows of a dialog already open.
        auto *failed = new QLabel(QString::fromUtf8(kStatusesFailedText));
        failed->setObjectName(QStringLiteral("legendFailed"));
        failed->setTextFormat(Qt::PlainText);
        failed->setWordWrap(true);
        failed->setStyleSheet(QStringLiteral("font-size: 14px; color: #D32F2F;"));
        dialog->content()->addWidget(failed);
        dialog->addButton(QString::fromUtf8(kStatusesRetryText), kDialogBlue, [this] { m_ctx.getStatut(); });
    }
    // Has an empty callback, so the button only closes the dialog. The stylesheet below gives it
    // the blue background, and a shade darker by 115 on hover and focus.
    QPushButton *close = dialog->addButton(QStringLiteral("fermer"), Qt::white, {});
    close->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px;"
                                        " font-size: 20px; padding: 8px 32px; }"
                                        "QPushButton:hover, QPushButton:focus { background: %2; }")
                             .arg(kDialogBlue.name(), kDialogBlue.darker(115).name()));
    dialog->open();
}

void MainFrame::toggleDisplayOptions()
{
    // Only the flag changes here; the arrow and the box follow it when the drawer is next redrawn.
    m_ctx.state().displayOptionsOpen = !m_ctx.state().displayOptionsOpen;
    m_ctx.redraw();
}

// ---- The display options -----------------------------------------------------

void MainFrame::changeCalendarFontSize(int step)
{
    // The step is added before the check, so a decrease that would fall below
    // kSmallestCalendarFontSize is refused whole: nothing is stored and there is no redraw.
    // Increases have no upper limit.
    const double size = m_ctx.state().calendarFontSize + step;
    if (size < kSmallestCalendarFontSize)
        return;
    m_ctx.state().calendarFontSize = size;
    LocalStore::writeDouble(DisplayOptionKeys::calendarFontSize, size);
    m_ctx.redraw();
}

void MainFrame::changeCellHeight(int step)
{
    // A reference, so each change below writes straight into the state.
    double &height = m_ctx.state().cellHeight;
    // -1 is the value setFitToScreen sets. Stepping from it starts at 20, so a minus gives 19 and
    // a plus gives 21.
    if (height == -1)
        height = 20; // from the automatic height
    if (step < 0) {
        // Stepping never goes below 10: at 10 a minus leaves the height unchanged and writes
        // nothing.
        if (height > 10) {
            height -= 1;
            writeCellHeight();
        }
    } else {
        // Increases have no upper limit and are always stored.
        height += 1;
        writeCellHeight();
    }
    // Redraws even when a minus was refused.
    m_ctx.redraw();
}

void MainFrame::writeCellHeight()
{
    LocalStore::writeDouble(DisplayOptionKeys::cellHeight, m_ctx.state().cellHeight);
}

void MainFrame::setAutomaticHeight()
{
    // Scale and interval move together to 15, and the cell height to 25. Only the scale is written
    // to local storage here.
    m_ctx.state().calendarScale = 15;
    m_ctx.state().calendarInterval = 15;
    m_ctx.state().cellHeight = 25;
    LocalStore::writeDouble(DisplayOptionKeys::calendarScale, m_ctx.state().calendarScale);
    m_ctx.redraw();
}

void MainFrame::setFitToScreen()
{
    // Sets scale and interval to 30 and the cell height to -1, which changeCellHeight treats as a
    // start from 20.
    m_ctx.state().calendarScale = 30;
    m_ctx.state().calendarInterval = 30;
    m_ctx.state().cellHeight = -1;
    LocalStore::writeDouble(DisplayOptionKeys::calendarScale, m_ctx.state().calendarScale);
    m_ctx.redraw();
}

void MainFrame::setInfoAbrege(bool on)
{
    // These setters each write the state, store the value under their own key, then redraw, so the
    // redraw reads the new value.
    m_ctx.state().infoAbrege = on;
    LocalStore::writeBool(DisplayOptionKeys::infoAbrege, on);
    m_ctx.redraw();
}

void MainFrame::setGroupRdvDay(bool on)
{
    m_ctx.state().groupRdvDay = on;
    LocalStore::writeBool(DisplayOptionKeys::groupRdvDay, on);
    m_ctx.redraw();
}

void MainFrame::setGroupRdvWeek(bool on)
{
    m_ctx.state().groupRdvWeek = on;
    LocalStore::writeBool(DisplayOptionKeys::groupRdvWeek, on);
    m_ctx.redraw();
}

void MainFrame::setMapApp(const QString &mapApp)
{
    // Stores the name exactly as the menu action carried it; redrawDrawer shows it in the map
    // row's title.
    m_ctx.state().mapApp = mapApp;
    LocalStore::writeText(DisplayOptionKeys::mapApp, mapApp);
    m_ctx.redraw();
}
