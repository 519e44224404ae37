// The main screen's sections: the bottom bar and the popup of its four lists,
// the rules by account type of the guarded controls, and the floating buttons
// (refresh, add, previous and next).
#include "main_screen/mainFrame.h"

#include "main_screen/frameContext.h"


#include "main_screen/mainFrameWidgets.h"
#include "utils/utils.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/notificationBar.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMovie>
#include <QRegion>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Also used as the notification bars' bottom inset and in the body room worked out by
// placeFloatingButtons.
constexpr int kBottomBarHeight = 56;
// Gap between the floating buttons and the body's right and bottom edges.
constexpr int kFloatingMargin = 16;

// The three faces of the refresh button; redrawFloatingButtons restyles it only when the face
// changes.
enum RefreshLook { LoadErrorLook, LoadingLook, ReadyLook };

// The object-name selector limits the style to one button. A colour with alpha 0 is written as
// transparent because name() drops the alpha. Passing half the size as radius makes the button
// round: 45 gives 22.
QString roundButtonStyle(const QString &name, const QColor &background, int radius)
{
    const QString colour = background.alpha() == 0 ? QStringLiteral("transparent") : background.name();
    return QStringLiteral("QToolButton#%1 { background: %2; border: none; border-radius: %3px; }"
                          "QToolButton#%1:hover { border: 2px solid rgba(255, 255, 255, 70); }"
                          "QToolButton#%1:pressed { border: 2px solid rgba(255, 255, 255, 140); }")
        .arg(name, colour)
        .arg(radius);
}

// A fixed square button with a white icon and a soft shadow below; roundButtonStyle makes it a
// circle.
QToolButton *roundButton(const QString &name, const QString &icon, const QColor &background, int size,
                         const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    button->setIcon(appIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(roundButtonStyle(name, background, size / 2));
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 80));
    button->setGraphicsEffect(shadow);
    return button;
}

// The sixth item has no label and shows its icon only.
const char *const kBottomLabels[6] = {"Horaire", "Client", "Race", "Soins", "Rappel", ""};

// Index 5, and any index past it, gets the vertical dots.
QIcon bottomIcon(int index, const QColor &colour)
{
    switch (index) {
    case 0:
        return appIcon(QStringLiteral("calendar"), colour);
    case 1:
        return appIcon(QStringLiteral("account"), colour);
    case 2:
        return appFontGlyph(AppGlyph::Animal, colour);
    case 3:
        return appFontGlyph(AppGlyph::Cut, colour);
    case 4:
        return appIcon(QStringLiteral("clock"), colour);
    default:
        return appIcon(QStringLiteral("dots-vertical"), colour);
    }
}

// The colour is written with its alpha; the current item's text is 14px, the others 12px.
QString bottomItemStyle(const QColor &colour, bool current)
{
    return QStringLiteral("QToolButton { color: %1; font-size: %2px; border: none; background: transparent;"
                          " padding-top: 6px; }"
                          "QToolButton:hover { background: rgba(0, 0, 0, 10); }"
                          "QToolButton::menu-indicator { image: none; width: 0px; }")
        .arg(colour.name(QColor::HexArgb))
        .arg(current ? 14 : 12);
}

} // namespace

// ---- Guarded controls ----------------------------------------------------

void MainFrame::accountTypeRules(const std::function<void()> &action)
{
    // The type is known once the session check has answered.
    if (!m_ctx.state().typeCompte)
        return;
    // Reached only once typeCompte holds a value.
    const QString &type = *m_ctx.state().typeCompte;
    // admin and autonome run the action at once, public must pass the password dialog, user gets a
    // refusal, and any other type does nothing.
    if (type == QLatin1String("admin") || type == QLatin1String("autonome")) {
        if (action)
            action();
    } else if (type == QLatin1String("public")) {
        // The password is compared in the dialog only; without parameters there is
        // nothing to compare with.
        if (!m_ctx.state().paramApp)
            return;
        // The stored password and the action go to the dialog, which decides whether the action
        // runs.
        showDialogPassword(m_ctx.host(), m_ctx.state().paramApp->password, action, {});
    } else if (type == QLatin1String("user")) {
        // A user account never reaches the action.
        showSimpleAlert(m_ctx.host(), QStringLiteral("Accès refusé"),
                        QStringLiteral("Vous n'avez pas l'autorisation sur cette section"), QStringLiteral("fermer"));
    }
}

// ---- The bottom bar --------------------------------------------------------

void MainFrame::buildBottomBar()
{
    // Six items in equal widths: the first five switch sections through _onItemTapped, the sixth
    // only opens the list menu. Both icon colours are made once, so redrawBottomBar only swaps
    // them.
    MainFrameWidgets &f = *m_w;
    f.bottomBar = new QWidget(m_ctx.host());
    f.bottomBar->setObjectName(QStringLiteral("bottomBar"));
    f.bottomBar->setFixedHeight(kBottomBarHeight);
    f.bottomBar->setAttribute(Qt::WA_StyledBackground, true);
    f.bottomBar->setStyleSheet(QStringLiteral("QWidget#bottomBar { background: white;"
                                              " border-top: 1px solid rgba(0, 0, 0, 30); }"));
    auto *row = new QHBoxLayout(f.bottomBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 6; ++i) {
        auto *item = new QToolButton(f.bottomBar);
        item->setObjectName(QStringLiteral("bottomItem%1").arg(i));
        item->setText(QString::fromUtf8(kBottomLabels[i]));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIconSize(QSize(24, 24));
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        item->setCursor(Qt::PointingHandCursor);
        item->setFocusPolicy(Qt::TabFocus);
        f.bottomIcons[i] = bottomIcon(i, FrameColours::inactive);
        f.bottomIconsCurrent[i] = bottomIcon(i, FrameColours::accent);
        if (i < 5)
            connect(item, &QToolButton::clicked, this, [this, i] { _onItemTapped(i); });
        f.bottomItems[i] = item;
        row->addWidget(item, 1);
    }
    // The sixth item: its menu button opens the four lists.
    f.subListMenu = menuOf(f.bottomItems[5], QStringLiteral("subListMenu"));
    // These values are the sub-list indexes 6 to 9 that onSubListChosen accepts.
    const std::pair<int, const char *> lists[] = {
        {6, "Liste d'attente"}, {7, "Modele Horaire"}, {8, "Dépenses"}, {9, "Liste des reçus"}};
    for (const auto &[value, label] : lists) {
        QAction *action = f.subListMenu->addAction(QString::fromUtf8(label));
        action->setData(value);
        // A copy, since the structured binding cannot be captured by the lambda before C++20.
        const int chosen = value;
        connect(action, &QAction::triggered, this, [this, chosen] { onSubListChosen(chosen); });
    }
    f.bottomItems[5]->setMenu(f.subListMenu);
    f.bottomItems[5]->setPopupMode(QToolButton::InstantPopup);
    // The screen's notification bars stack above the bottom bar, never over it.
    NotificationBar::setBottomInset(m_ctx.host(), kBottomBarHeight);
    // The filter lets eventFilter see notification bars added to the screen later.
    m_ctx.host()->installEventFilter(this);
}

// On the screen, a burst of ChildAdded events schedules a single zero-delay scan, and
// m_barsScanPending keeps a second one from being queued. On a notification bar, any move, resize,
// show or hide places the floating buttons again. Events are never consumed: the base result is
// returned.
bool MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ctx.host()) {
        // A bar is made as a child of the screen: watched once it is whole.
        if (event->type() == QEvent::ChildAdded && !m_barsScanPending) {
            m_barsScanPending = true;
            QTimer::singleShot(0, this, [this] {
                m_barsScanPending = false;
                watchBars();
            });
        }
    } else if (qobject_cast<NotificationBar *>(watched)) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (m_w)
                placeFloatingButtons();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The property marks a bar that already has the filter, so repeated scans install it once per bar;
// only direct children of the screen are looked at.
void MainFrame::watchBars()
{
    if (!m_w)
        return;
    static constexpr auto kWatched = "vostrelFrameWatches";
    for (NotificationBar *bar : m_ctx.host()->findChildren<NotificationBar *>(Qt::FindDirectChildrenOnly)) {
        if (!bar->property(kWatched).toBool()) {
            bar->setProperty(kWatched, true);
            bar->installEventFilter(this);
        }
    }
    placeFloatingButtons();
}

// Cases 0 to 4 end in the redraw below, even when the account rules refuse section 1 to 3; the
// sixth item returns before it.
void MainFrame::_onItemTapped(int index)
{
    switch (index) {
    case 0:
        backToCalendarSection();
        m_ctx.onSelectToiletteuseId(m_ctx.state().selectedEmployee.id);
        break;
    case 4:
        // The calendar section kept the view it showed last (savedView);
        // "Rappel" itself shows the month.
        m_ctx.state().mainSectionIndex = 4;
        setCalendarView(CalendarViewType::Month);
        // The reminders fill one calendar: that of the session's groomer, named
        // with its own id (never "Tous"'s), until the calendar section brings
        // "Tous" back.
        if (m_ctx.state().isAllGroomers()) {
            const EmployeeLists &lists = m_ctx.state().employeeLists;
            const int at = findInArrayString(lists.ids, m_ctx.state().sessionEmployeeId);
            // The last id is left out, as it is the Tous entry. Example: ids [a, b, c, Tous] with
            // session id b gives at 1, so b becomes the selected groomer and the previous one is
            // kept in employeeBeforeRappel; a session id not found gives -1 and nothing changes.
            if (at >= 0 && at < lists.ids.size() - 1 && at < lists.labels.size()) {
                m_ctx.state().employeeBeforeRappel = m_ctx.state().selectedEmployee;
                m_ctx.setSelectedEmployee(lists.labels.at(at), lists.ids.at(at));
            }
        }
        m_ctx.calendarReload();
        break;
    case 1:
    case 2:
    case 3:
        // The lambda redraws on its own because the password dialog may run it after this call has
        // returned.
        accountTypeRules([this, index] {
            m_ctx.state().mainSectionIndex = index;
            m_ctx.redraw();
        });
        break;
    default:
        return; // the sixth item: its menu button opens the popup
    }
    m_ctx.redraw();
}

void MainFrame::onSubListChosen(int subListIndex)
{
    // Only 6 to 9 are accepted; anything else leaves the section as it is.
    if (subListIndex < 6 || subListIndex > 9)
        return;
    m_ctx.state().mainSectionIndex = 5;
    m_ctx.state().mainSubListIndex = subListIndex;
    m_ctx.redraw();
}

void MainFrame::redrawBottomBar()
{
    MainFrameWidgets &f = *m_w;
    // Out-of-range sections are clamped: -1 draws as 0 and 9 as 5.
    const int current = std::clamp(m_ctx.state().mainSectionIndex, 0, 5);
    // Nothing is restyled while the current item stays the same.
    if (current == f.bottomCurrent)
        return;
    f.bottomCurrent = current;
    for (int i = 0; i < 6; ++i) {
        const bool isCurrent = i == current;
        f.bottomItems[i]->setIcon(isCurrent ? f.bottomIconsCurrent[i] : f.bottomIcons[i]);
        f.bottomItems[i]->setStyleSheet(
            bottomItemStyle(isCurrent ? FrameColours::accent : FrameColours::inactive, isCurrent));
    }
}

// ---- Floating buttons ------------------------------------------------------

void MainFrame::buildFloatingButtons()
{
    // A see-through column of refresh, add and a previous/next row; placeFloatingButtons sizes,
    // places and masks it.
    MainFrameWidgets &f = *m_w;
    f.floatingButtons = new QWidget(m_ctx.host());
    f.floatingButtons->setObjectName(QStringLiteral("floatingButtons"));
    f.floatingButtons->setAttribute(Qt::WA_TranslucentBackground, true);
    auto *column = new QVBoxLayout(f.floatingButtons);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    m_refreshButton = roundButton(QStringLiteral("refreshButton"), QStringLiteral("refresh"), FrameColours::button,
                                  45, QStringLiteral("Rafraîchir"), f.floatingButtons);
    connect(m_refreshButton, &QToolButton::clicked, this, &MainFrame::onPressFabRefresh);
    // The movie belongs to the button and, on each frame, sets that frame as the button's icon; it
    // runs only in the loading face.
    f.loadingMovie = new QMovie(QStringLiteral(":/images/loading.gif"), QByteArray(), m_refreshButton);
    connect(f.loadingMovie, &QMovie::frameChanged, m_refreshButton,
            [button = m_refreshButton, movie = f.loadingMovie] { button->setIcon(QIcon(movie->currentPixmap())); });
    column->addWidget(m_refreshButton, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    f.addButton = roundButton(QStringLiteral("addButton"), QStringLiteral("plus"), FrameColours::button, 45,
                              QString(), f.floatingButtons);
    connect(f.addButton, &QToolButton::clicked, this, &MainFrame::onPressFab);
    column->addWidget(f.addButton, 0, Qt::AlignHCenter);

    f.previousNextRow = new QWidget(f.floatingButtons);
    f.previousNextRow->setObjectName(QStringLiteral("previousNextRow"));
    auto *row = new QHBoxLayout(f.previousNextRow);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(8);
    f.previousButton = roundButton(QStringLiteral("previousButton"), QStringLiteral("arrow-left"),
                                   FrameColours::accent, 40, QStringLiteral("Préc."), f.previousNextRow);
    connect(f.previousButton, &QToolButton::clicked, this, [this] { m_ctx.gotoPreviousCalendar(); });
    f.nextButton = roundButton(QStringLiteral("nextButton"), QStringLiteral("arrow-right"), FrameColours::accent,
                               40, QStringLiteral("Suiv."), f.previousNextRow);
    connect(f.nextButton, &QToolButton::clicked, this, [this] { m_ctx.gotoNextCalendar(); });
    row->addWidget(f.previousButton);
    row->addWidget(f.nextButton);
    column->addWidget(f.previousNextRow, 0, Qt::AlignHCenter);
}

void MainFrame::placeFloatingButtons()
{
    MainFrameWidgets &f = *m_w;
    // The body makes room for the bars at rest, at once: what is under them
    // moves above them.
    QWidget *host = m_ctx.host();
    // Example: a screen 800 high with the bar stack top at 700 gives 800 - 56 - 700 = 44; a stack
    // top lower than that gives 0 by the clamp.
    const int barsHeight = std::max(0, host->height() - kBottomBarHeight - NotificationBar::stackTop(host));
    // Layout is activated only when the room changes, and before the body's geometry is read
    // below, so that geometry is current.
    if (m_barsRoom && m_barsRoom->maximumHeight() != barsHeight) {
        m_barsRoom->setFixedHeight(barsHeight);
        if (host->layout())
            host->layout()->activate();
    }
    // Sized and laid out first so width and height count only the buttons now shown.
    f.floatingButtons->adjustSize();
    f.floatingButtons->layout()->activate();
    const QRect body = f.body->geometry();
    // Above the body's bottom, and above the notification bars resting there.
    const int bottom = std::min(body.bottom() + 1, NotificationBar::stackTop(m_ctx.host()));
    f.floatingButtons->move(body.right() + 1 - kFloatingMargin - f.floatingButtons->width(),
                            bottom - kFloatingMargin - f.floatingButtons->height());
    // Only the buttons (and their shadows) take clicks: the calendar stays reachable between them.
    QRegion buttons;
    // Each visible button's rect grows by 4 on each side and 6 below to take in its shadow, offset
    // 2 down; hidden buttons add nothing to the mask.
    for (QToolButton *button : {m_refreshButton, f.addButton, f.previousButton, f.nextButton}) {
        if (button->isVisibleTo(f.floatingButtons))
            buttons += QRect(button->mapTo(f.floatingButtons, QPoint(0, 0)), button->size()).adjusted(-4, -4, 4, 6);
    }
    f.floatingButtons->setMask(buttons);
    // A bar sliding in or out passes behind the bottom bar.
    f.bottomBar->raise();
    f.floatingButtons->raise();
    if (f.drawer && f.drawer->isVisible())
        f.drawer->raise();
}

// Error wins over loading: loadError with loading set still shows the error face. The loadError
// property is set on every call, the style only when the face changes.
void MainFrame::redrawFloatingButtons()
{
    MainFrameWidgets &f = *m_w;
    const CalendarLoadFlags &flags = m_ctx.state().calendarLoadFlags;
    const int look = flags.loadError ? LoadErrorLook : flags.loading ? LoadingLook : ReadyLook;
    m_refreshButton->setProperty("loadError", flags.loadError);
    if (look != f.refreshLook) {
        f.refreshLook = look;
        const QString name = m_refreshButton->objectName();
        switch (look) {
        case LoadErrorLook:
            f.loadingMovie->stop();
            m_refreshButton->setIconSize(QSize(24, 24));
            m_refreshButton->setIcon(appIcon(QStringLiteral("wifi-off"), Qt::white));
            m_refreshButton->setStyleSheet(roundButtonStyle(name, FrameColours::error, 22));
            break;
        case LoadingLook:
            // Larger icon on a transparent circle so the loading frames fill the button.
            m_refreshButton->setIconSize(QSize(40, 40));
            m_refreshButton->setStyleSheet(roundButtonStyle(name, Qt::transparent, 22));
            f.loadingMovie->start();
            break;
        default:
            f.loadingMovie->stop();
            m_refreshButton->setIconSize(QSize(24, 24));
            m_refreshButton->setIcon(appIcon(QStringLiteral("refresh"), Qt::white));
            m_refreshButton->setStyleSheet(roundButtonStyle(name, FrameColours::button, 22));
            break;
        }
    }
    // The add button follows isFabShown, its tooltip getFabTooltip.
    f.addButton->setVisible(isFabShown());
    f.addButton->setToolTip(getFabTooltip());
    const bool allEmployees = m_ctx.state().isAllGroomers();
    // Previous and next only on section 0, and only with all groomers selected or in landscape.
    f.previousNextRow->setVisible(m_ctx.state().mainSectionIndex == 0 && (allEmployees || f.landscape));
    // Placed again after the visibility changes, because the mask is built from the buttons shown.
    placeFloatingButtons();
}

// Sections 1 to 3 and sub lists 6 to 8 of section 5; sub list 9, the receipts, has no add button.
bool MainFrame::isFabShown() const
{
    switch (m_ctx.state().mainSectionIndex) {
    case 1:
    case 2:
    case 3:
        return true;
    case 5:
        return m_ctx.state().mainSubListIndex >= 6 && m_ctx.state().mainSubListIndex <= 8;
    default:
        return false; // the two calendars and the receipts
    }
}

// Empty wherever isFabShown has no button.
QString MainFrame::getFabTooltip() const
{
    switch (m_ctx.state().mainSectionIndex) {
    case 1:
        return QStringLiteral("Nouv. Client");
    case 2:
        return QStringLiteral("Nouv. Race");
    case 3:
        return QStringLiteral("Nouv. Soin");
    case 5:
        switch (m_ctx.state().mainSubListIndex) {
        case 6:
            return QStringLiteral("Ajout de client à la liste d'attente");
        case 7:
            return QStringLiteral("Ajout d'un modèle horaire");
        case 8:
            return QStringLiteral("Ajouter dépense");
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QString();
}

void MainFrame::onPressFab()
{
    // A new record ("0") in the editor of the list shown.
    const MainCalendarState &state = m_ctx.state();
    const QString fresh = QStringLiteral("0");
    // The cases match isFabShown; any other section or sub list opens nothing.
    switch (state.mainSectionIndex) {
    case 1:
        m_ctx.requestEditor(clientRequest(state, fresh));
        break;
    case 2:
        m_ctx.requestEditor(raceRequest(fresh));
        break;
    case 3:
        m_ctx.requestEditor(soinsRequest(fresh, QString(), QString()));
        break;
    case 5:
        switch (state.mainSubListIndex) {
        case 6:
            m_ctx.requestEditor(attenteRequest(state, fresh));
            break;
        case 7:
            m_ctx.requestEditor(modeleHoraireRequest(state, fresh));
            break;
        case 8:
            m_ctx.requestEditor(depenseRequest(state, fresh));
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void MainFrame::onPressFabRefresh()
{
    // Before the session check answers there is nothing to refresh; when the
    // session or the groomers could not be loaded, the button tries again.
    if (m_ctx.state().session == MainCalendarState::Session::Checking)
        return;
    // Any of an unreachable session, an empty groomer list or a pending unreachable message routes
    // the press to onRefreshPressed instead of a reload.
    if (m_ctx.state().session == MainCalendarState::Session::Unreachable || m_ctx.state().employeeLists.ids.isEmpty()
        || !m_ctx.unreachableMessage().isEmpty()) {
        m_ctx.onRefreshPressed();
        return;
    }
    switch (m_ctx.state().mainSectionIndex) {
    case 0:
        // On section 0 a press during a load is dropped.
        if (!m_ctx.state().calendarLoadFlags.loading)
            m_ctx.calendarReload();
        break;
    case 4:
        m_ctx.calendarReload(); // the load itself ignores it while one runs
        break;
    default:
        // The section stays; the list shown is requested again.
        m_ctx.redraw();
        m_ctx.refreshSideList();
        break;
    }
}
