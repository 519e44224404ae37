#include "main_screen/mainCalendar.h"

#include "calendar/calendarGestures.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/clientPicker.h"
#include "calendar/clipboard.h"
#include "calendar/listAttenteDialog.h"
#include "calendar/listCaseHoraireDialog.h"
#include "calendar/menuActions.h"
#include "calendar/receipts.h"
#include "calendar/slotActions.h"
#include "calendar/statusActions.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainCalendarContext.h"
#include "main_screen/mainFrame.h"
#include "main_screen/referenceData.h"
#include "main_screen/sideLists.h"

#include "app/leaveProgram.h"
#include "app/loginPage.h"
#include "app/mainScreenFactory.h"
#include "app/welcomePage.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/loadingOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Every program that holds the main screen opens it from the start-up and
// sign-in screens.
[[maybe_unused]] const bool kMainScreenFactorySet = [] {
    setMainScreenFactory([](const QString &accountKey) { return new MainCalendar(accountKey); });
    return true;
}();

int g_autoRefreshIntervalMs = MainCalendar::kAutoRefreshSeconds * 1000;

constexpr auto kSessionScript = "validateLicenseKeyAndOptions.php";
} // namespace

void MainCalendar::setAutoRefreshIntervalMs(int milliseconds)
{
    g_autoRefreshIntervalMs = milliseconds;
}

MainCalendar::MainCalendar(const QString &accountKey, QWidget *parent)
    : Page(parent)
{
    // The state at creation.
    const QDateTime now = Clock::now();
    m_state.lastTappedDate = now;
    m_state.loadWindowStart = now.addDays(-45);
    const AppSettings &settings = AppSettings::instance();
    m_state.sessionCheckUserName = settings.sessionCheckUserName;
    m_state.sessionCheckPassword = settings.sessionCheckPassword;
    m_state.accountKey = accountKey;

    m_autoRefreshTimer = new QTimer(this);
    m_autoRefreshTimer->setInterval(g_autoRefreshIntervalMs);
    connect(m_autoRefreshTimer, &QTimer::timeout, this, &MainCalendar::onAutoRefreshTick);

    // The parts, each with this screen's context.
    m_links = std::make_unique<Links>(*this);
    Links &context = *m_links;
    m_loader = std::make_unique<CalendarLoader>(context);
    m_navigation = std::make_unique<CalendarNavigation>(context);
    m_gestures = std::make_unique<CalendarGestures>(context);
    m_menus = std::make_unique<MenuActions>(context);
    m_statusActions = std::make_unique<StatusActions>(context);
    m_receipts = std::make_unique<Receipts>(context);
    m_clipboard = std::make_unique<Clipboard>(context);
    m_slotActions = std::make_unique<SlotActions>(context);
    m_stackedList = std::make_unique<ListCaseHoraireDialog>(context);
    m_waitingList = std::make_unique<ListAttenteDialog>(context);
    m_picker = std::make_unique<ClientPicker>(context);
    m_referenceData = std::make_unique<ReferenceData>(context);
    m_sideLists = std::make_unique<SideLists>(context);
    m_frame = std::make_unique<MainFrame>(context);
    m_openers = std::make_unique<EditorOpeners>(context);

    buildFrame();
    connect(this, &Page::pageClosed, this, &MainCalendar::dispose);
    // The opening steps run once the page is on the stack (it needs its navigator).
    QTimer::singleShot(0, this, &MainCalendar::initState);
}

MainCalendar::~MainCalendar()
{
    // The navigator may be going away with its pages: the back handler, bound to
    // this screen, drops by itself.
    m_backHandlerId = 0;
    dispose();
    // The frame goes first: nothing redraws its widgets from now on.
    m_frame.reset();
}

void MainCalendar::buildFrame()
{
    setObjectName(QStringLiteral("mainCalendar"));
    // The screen's own shell: French (Canada) is the program's only locale.
    setWindowTitle(QStringLiteral("Calendar Localization"));
    setLocale(QLocale(QLocale::French, QLocale::Canada));
    // The back action never closes this screen's dialogs: each closes through its
    // own buttons (the legend through "fermer").
    setDialogsStayOpenOnBack(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_frame->build(column);
}

void MainCalendar::initState()
{
    // 1. The Windows store's handle.
    m_links->takeStoreHandle(true);
    // 2. On phones, the toast "Connexion".
    if (Platform::isMobile())
        textToastBottom(this, QStringLiteral("Connexion"));
    // 3. The calendar controller.
    m_state.calendarControl = new CalendarController(this);
    m_state.calendarControl->setView(m_state.currentView);
    m_loader->followShownDays();
    // 4. The key, in the state and for the file.
    _globalLicenceKey = m_state.accountKey;
    // 5. No client chosen yet.
    m_picker->dismissBarAnimalClient();
    // 6. The session check, without waiting.
    getData_validateLicenseKey();
    // 7. The back-button handler.
    if (Navigator *nav = navigator()) {
        m_backHandlerId = nav->back()->addHandler(this, [this](bool consumed) {
            return myInterceptor(consumed);
        });
    }
    redraw();
}

void MainCalendar::getData_validateLicenseKey()
{
    m_state.session = MainCalendarState::Session::Checking;
    m_unreachableMessage.clear();
    m_loader->setCalendarOverlay(true);
    ServiceClient::instance().post(QString::fromLatin1(kSessionScript),
                                   {{QStringLiteral("license"), m_state.accountKey},
                                    {QStringLiteral("username"), m_state.sessionCheckUserName},
                                    {QStringLiteral("password"), m_state.sessionCheckPassword}},
                                   this, [this](const ServiceAnswer &answer) { onSessionAnswer(answer); });
}

void MainCalendar::onSessionAnswer(const ServiceAnswer &answer)
{
    if (m_disposed)
        return;
    // Without its password the check cannot be trusted, whatever the answer: say
    // how to fix the settings.
    const AppSettings &settings = AppSettings::instance();
    if (settings.isSecretRefused(QStringLiteral("sessionCheckPassword"))) {
        showUnreachable(QStringLiteral("La session ne peut pas être vérifiée : ")
                        + settings.secretRefusedText(QStringLiteral("sessionCheckPassword")));
        return;
    }
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    // A refusal: back to the sign-in screen, key left stored. Only the service's
    // own answer (status 200) can refuse the key; an error page of another
    // status (a gateway's 502 that holds "error") means it could not be asked.
    if (text && answer.status == 200 && actionAnswerFailed(*text)) {
        m_autoRefreshTimer->stop();
        endRefusedSession();
        return;
    }
    const QStringList fields = text ? text->split(QLatin1Char('~')) : QStringList();
    // Blanks and line breaks around a field are not part of it.
    auto field = [&fields](int index) { return fields.at(index).trimmed(); };
    // No answer, another status, too few fields or no key: the service could not
    // be asked. The key is kept as it is and the refresh button tries again.
    if (!text || answer.status != 200 || fields.size() < 6 || field(5).isEmpty()) {
        showUnreachable(answer.answered && answer.status != 200
                            ? unexpectedStatusText(QStringLiteral("la vérification de la session"), answer)
                            : QString::fromUtf8(kNoAnswerText));
        return;
    }
    // a. Parameters and statuses go out with the key as it was.
    m_referenceData->getParamApp();
    m_referenceData->getStatut();
    // b. Who the user is and the key from now on.
    m_state.sessionEmployeeId = field(3);
    m_state.typeCompte = field(4);
    m_state.accountKey = field(5);
    m_state.session = MainCalendarState::Session::Accepted;
    // c. The groomers, with the new values.
    m_referenceData->getData_fillListToiletteuse();
    // d. The periodic refresh.
    m_autoRefreshTimer->start();
    redraw();
}

void MainCalendar::showUnreachable(const QString &message)
{
    m_unreachableMessage = message;
    if (m_state.session == MainCalendarState::Session::Checking)
        m_state.session = MainCalendarState::Session::Unreachable;
    m_loader->setLoadError(true);
    m_loader->setCalendarOverlay(false);
}

QString MainCalendar::unreachableMessage() const
{
    if (m_unreachableMessage.isEmpty() && m_state.paramAppFailed)
        return QString::fromUtf8(kParamAppFailedText);
    return m_unreachableMessage;
}

void MainCalendar::clearUnreachable()
{
    m_unreachableMessage.clear();
    m_loader->setLoadError(false);
}

void MainCalendar::onRefreshPressed()
{
    if (m_state.session == MainCalendarState::Session::Unreachable) {
        getData_validateLicenseKey();
        return;
    }
    if (m_state.paramAppFailed)
        m_referenceData->getParamApp();
    if (m_state.statusesFailed)
        m_referenceData->getStatut();
    if (m_state.employeeLists.ids.isEmpty() || !m_unreachableMessage.isEmpty()) {
        // The session was accepted but the groomers could not be loaded.
        m_unreachableMessage.clear();
        m_loader->setCalendarOverlay(true);
        m_referenceData->getData_fillListToiletteuse();
        return;
    }
    m_loader->calendarReload();
}

void MainCalendar::onAutoRefreshTick()
{
    // Clearing the flag first lets the reload start even after an unfinished load.
    m_loader->clearLoading();
    redraw();
    m_loader->getData_fillCaseHoraire(getDatePart(m_state.loadWindowStart), m_state.selectedEmployee.id);
}

bool MainCalendar::myInterceptor(bool alreadyConsumed)
{
    // The back action belongs to what is in front alone: a dialog, a picker or
    // a page over this screen that took it leaves this screen as it is.
    if (alreadyConsumed)
        return true;
    // A page over this screen that takes no back action of its own closes, as
    // its back arrow does.
    if (navigator() && navigator()->top() != this)
        return false;
    if (m_state.mainSectionIndex != 0) {
        m_frame->backToCalendarSection();
        redraw();
        m_loader->calendarReload();
    }
    return true; // the back action never leaves the main screen
}

void MainCalendar::endRefusedSession()
{
    Navigator *nav = navigator();
    if (!m_sessionRefused && nav) {
        // An editor kept with its edits ("Annuler") postpones the sign-in screen
        // until this screen is on top again.
        connect(nav, &Navigator::topChanged, this, [this](Page *top) {
            if (top == this && !isClosing())
                endRefusedSession();
        });
    }
    m_sessionRefused = true;
    const QPointer<MainCalendar> self(this);
    leaveOpenEditors(nav, this, [self] {
        if (!self || self->isClosing())
            return;
        // The sign-in screen takes the place of this screen and of any page
        // beneath or above.
        if (Navigator *navigator = self->navigator())
            navigator->pushAsRoot(new LoginPage(false));
        self->closePage();
    });
}

void MainCalendar::logout()
{
    // A second sign-out while the first one removes the key does nothing.
    if (m_signingOut)
        return;
    const QPointer<MainCalendar> self(this);
    leaveOpenEditors(navigator(), this, [self] {
        if (self)
            self->signOut();
    });
}

void MainCalendar::closePagesAbove()
{
    Navigator *nav = navigator();
    if (!nav)
        return;
    // Every editor over this screen was saved or left: none outlives the session.
    for (int left = nav->depth(); left > 0 && nav->top() && nav->top() != this && nav->pages().contains(this); --left)
        nav->top()->closePage();
}

void MainCalendar::signOut()
{
    if (m_signingOut)
        return;
    m_signingOut = true;
    closePagesAbove();
    // Stop every request of this screen before the key goes: no request may leave
    // with a removed key, and the start-up screen must find no key. Disposed, the
    // screen also starts no further pass of a load whose answer comes while the
    // key store finishes.
    dispose();
    AccountKeyStore &keys = AccountKeyStore::instance();
    keys.remove();
    const QPointer<MainCalendar> self(this);
    auto openWelcome = [self] {
        if (!self)
            return;
        if (Navigator *nav = self->navigator())
            nav->push(new WelcomePage);
        Q_EMIT self->signedOut();
        self->closePage();
    };
    if (keys.hasPendingWork())
        connect(&keys, &AccountKeyStore::pendingWorkDone, this, openWelcome, Qt::SingleShotConnection);
    else
        openWelcome();
}

void MainCalendar::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_autoRefreshTimer)
        m_autoRefreshTimer->stop();
    if (Navigator *nav = navigator(); nav && m_backHandlerId)
        nav->back()->removeHandler(m_backHandlerId);
    m_backHandlerId = 0;
}

void MainCalendar::redraw()
{
    if (m_frame)
        m_frame->redraw();
    Q_EMIT redrawn();
}

void MainCalendar::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    if (m_frame)
        m_frame->onResized();
}
