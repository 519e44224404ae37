#include "app/welcomePage.h"

#include "app/loginPage.h"
#include "app/mainScreenFactory.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "widgets/loadingOverlay.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// On macOS the store is read one second after the first frame.
constexpr int kMacOSPauseMs = 1000;
}

WelcomePage::WelcomePage(QWidget *parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("welcomePage"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QLatin1String(kWaitingText), this);
    text->setObjectName(QStringLiteral("waitingText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 25px; background: transparent; }"));
    layout->addWidget(text, 0, Qt::AlignCenter);

    // Always on: nothing on this page reacts to the user.
    m_overlay = new LoadingOverlay(this, LoadingOverlay::Look::HalfWhite);
    m_overlay->setActive(true);

    if (Platform::isMacOS())
        m_waitForFirstFrame = true; // read after the first frame, see paintEvent
    else
        loadSharedPref();
}

void WelcomePage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.end();
    Page::paintEvent(event);
    if (m_waitForFirstFrame) {
        m_waitForFirstFrame = false;
        // The pause does not freeze the window: the progress indicator keeps turning.
        QTimer::singleShot(kMacOSPauseMs, this, &WelcomePage::loadSharedPref);
    }
}

void WelcomePage::loadSharedPref()
{
    if (m_readStarted)
        return;
    m_readStarted = true;
    AccountKeyStore::instance().read(this, [this](const AccountKeyRead &read) { onKeyRead(read); });
}

void WelcomePage::onKeyRead(const AccountKeyRead &read)
{
    m_readDone = true;
    if (read.found())
        m_storedKey = read.key;
    Q_EMIT storeRead();

    Navigator *nav = navigator();
    if (!nav || isClosing())
        return;
    if (!m_storedKey) {
        // No key, or one that cannot be recovered: the sign-in screen in place of
        // this page and of any page left beneath it. It is the root: back leads
        // nowhere from it.
        nav->pushAsRoot(new LoginPage(true));
        return;
    }
    const QString key = *m_storedKey;
    if (!Platform::isWindows())
        closePage();
    if (Page *mainScreen = createMainScreen(key))
        nav->push(mainScreen);
}
