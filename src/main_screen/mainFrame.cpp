// The main screen's frame: the column of the app bar, the message shown when the
// service cannot be reached, the body of the section shown and the bottom bar,
// with the floating buttons and the drawer above them.
#include "main_screen/mainFrame.h"

#include "main_screen/frameContext.h"
#include "main_screen/mainFrameWidgets.h"
#include "utils/utils.h"
#include "widgets/loadingOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

MainFrame::MainFrame(FrameContext &context)
    : m_ctx(context)
{
}

// The widgets go with the screen; nothing redraws them once the frame is gone.
MainFrame::~MainFrame() = default;

void MainFrame::build(QVBoxLayout *column)
{
    QWidget *host = m_ctx.host();
    m_w = std::make_unique<MainFrameWidgets>();
    MainFrameWidgets &f = *m_w;

    // App bar, then the message shown when the service cannot be reached.
    buildAppBar();
    column->addWidget(f.appBar);
    m_messageLabel = new QLabel(host);
    m_messageLabel->setObjectName(QStringLiteral("unreachableMessage"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setContentsMargins(16, 8, 16, 8);
    m_messageLabel->setStyleSheet(QStringLiteral("QLabel#unreachableMessage { background: #FFF3E0;"
                                                 " color: rgba(0, 0, 0, 222); font-size: 14px; }"));
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);

    // The body: the calendar area of sections 0 and 4, or the body of a list.
    f.body = new QStackedWidget(host);
    f.body->setObjectName(QStringLiteral("sectionBody"));
    m_calendarArea = new QWidget;
    m_calendarArea->setObjectName(QStringLiteral("calendarArea"));
    f.body->addWidget(m_calendarArea);
    f.emptyBody = new QWidget;
    f.emptyBody->setObjectName(QStringLiteral("emptySectionBody"));
    f.body->addWidget(f.emptyBody);
    m_calendarOverlay = new LoadingOverlay(m_calendarArea, LoadingOverlay::Look::HalfWhite);
    m_calendarOverlay->setActive(true);
    // Every pointer-down over the calendar: where the menus open.
    f.pointerListener = new PointerListener(m_calendarArea,
                                            [this](const QPoint &position) { m_ctx.onTapPosition(position); });
    column->addWidget(f.body, 1);
    // The room of the notification bars resting above the bottom bar: the body
    // ends above them, so that they hide none of it.
    m_barsRoom = new QWidget(host);
    m_barsRoom->setObjectName(QStringLiteral("barsRoom"));
    m_barsRoom->setFixedHeight(0);
    column->addWidget(m_barsRoom);

    buildBottomBar();
    column->addWidget(f.bottomBar);
    buildFloatingButtons();
    buildDrawer();
}

void MainFrame::redraw()
{
    if (!m_w)
        return;
    MainFrameWidgets &f = *m_w;
    if (f.redrawing) {
        // Asked again while drawing (a body that redraws): once more afterwards.
        f.redrawAgain = true;
        return;
    }
    f.redrawing = true;
    do {
        f.redrawAgain = false;
        f.landscape = isLandscape(m_ctx.host());
        m_calendarOverlay->setActive(m_ctx.state().calendarLoadFlags.overlay);
        const QString message = m_ctx.unreachableMessage();
        m_messageLabel->setText(message);
        m_messageLabel->setVisible(!message.isEmpty());
        // The search field of the list shown, which its list reads.
        m_ctx.state().listSearchFields = listSearchField(m_ctx.state().mainSectionIndex, m_ctx.state().mainSubListIndex);
        redrawAppBar();
        QWidget *body = m_ctx.getSectionBody(m_ctx.state().mainSectionIndex);
        if (!body)
            body = f.emptyBody;
        if (f.body->indexOf(body) < 0)
            f.body->addWidget(body);
        if (f.body->currentWidget() != body)
            f.body->setCurrentWidget(body);
        body->show();
        redrawBottomBar();
        redrawFloatingButtons();
        redrawDrawer();
    } while (f.redrawAgain);
    f.redrawing = false;
}

void MainFrame::onResized()
{
    if (!m_w)
        return;
    placeFloatingButtons();
    // A turn between portrait and landscape changes the app bar and the floating buttons.
    if (isLandscape(m_ctx.host()) != m_w->landscape)
        m_ctx.redraw();
}

void MainFrame::backToCalendarSection()
{
    // "Tous", if "Rappel" showed the session's groomer in its place.
    if (const std::optional<SelectedEmployee> before = m_ctx.state().employeeBeforeRappel)
        m_ctx.setSelectedEmployee(before->name, before->id);
    // The view first: the section then keeps it as the one it shows.
    setCalendarView(m_ctx.state().savedView);
    showCalendarSection();
}

void MainFrame::showCalendarSection()
{
    m_ctx.state().mainSectionIndex = 0;
    // Back on the calendar, by whatever road: the groomer it shows now stands.
    m_ctx.state().employeeBeforeRappel.reset();
    keepShownView();
}

void MainFrame::setCalendarView(CalendarViewType view)
{
    MainCalendarState &state = m_ctx.state();
    state.currentView = view;
    keepShownView();
    // The controller tells its listeners only when the view changes.
    if (state.calendarControl && state.calendarControl->view() != view)
        state.calendarControl->setView(view);
}

void MainFrame::keepShownView()
{
    // The view the calendar section shows, whatever changed it (the view menu,
    // a header, a day of the month, a groomer), is the one it comes back in
    // after a list or "Rappel".
    MainCalendarState &state = m_ctx.state();
    if (state.mainSectionIndex == 0)
        state.savedView = state.currentView;
}

void MainFrame::applyCalendarMode(bool allEmployees)
{
    MainCalendarState &state = m_ctx.state();
    if (allEmployees) {
        if (state.cellHeight != -1)
            state.savedCellHeight = state.cellHeight;
        state.cellHeight = -1;
        state.calendarInterval = 30;
    } else {
        if (state.cellHeight == -1)
            state.cellHeight = state.savedCellHeight;
        state.calendarInterval = state.calendarScale == 30 ? 30 : 15;
    }
}

void MainFrame::applyStoredDisplayOptions(const StoredDisplayOptions &options)
{
    MainCalendarState &state = m_ctx.state();
    state.calendarFontSize = options.calendarFontSize;
    state.calendarScale = options.calendarScale;
    if (options.cellHeight)
        state.cellHeight = *options.cellHeight;
    state.groupRdvWeek = options.groupRdvWeek;
    state.groupRdvDay = options.groupRdvDay;
    state.infoAbrege = options.infoAbrege;
    state.mapApp = options.mapApp;
}
