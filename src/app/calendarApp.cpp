#include "app/calendarApp.h"

#include "widgets/appStyle.h"

#include "app/leaveProgram.h"
#include "app/welcomePage.h"
#include "platform/appSettings.h"
#include "platform/localTimeZone.h"
#include "platform/memoryReturn.h"
#include "platform/secretStore.h"
#include "platform/smtpSender.h"
#include "platform/terminationSignals.h"
#include "utils/workerThreads.h"
#include "widgets/dialogs.h"
#include "widgets/navigation.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QSessionManager>
#include <QStyle>
#include <QTranslator>

namespace {

QTranslator *g_qtTranslator = nullptr;

QPalette themePalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    const QColor background = QColor::fromRgba(0xFFFAFAFA);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Highlight, CalendarApp::kPrimaryColor);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, CalendarApp::kPrimaryColor);
    palette.setColor(QPalette::LinkVisited, CalendarApp::kPrimaryColor);
    return palette;
}

void installQtTranslations()
{
    if (g_qtTranslator)
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // qtbase_fr_CA.qm if Qt ever ships one, else qtbase_fr.qm.
    if (translator->load(QLocale(QLocale::French, QLocale::Canada), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator)) {
        g_qtTranslator = translator;
    } else {
        qWarning("Qt's French texts (qtbase_fr.qm) were not found; Qt's dialogs stay in English");
        delete translator;
    }
}

} // namespace

void CalendarApp::applyApplicationSettings()
{
    QCoreApplication::setApplicationName(QLatin1String(kTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.2.9"));

    // One look on every platform.
    QApplication::setStyle(new AppStyle);
    QApplication::setPalette(themePalette());
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Roboto"), font.family()});
    QApplication::setFont(font);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));

    // French (Canada) only.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    installQtTranslations();
}

bool CalendarApp::qtTranslationsLoaded()
{
    return g_qtTranslator != nullptr;
}

CalendarApp::CalendarApp(QObject *parent)
    : QObject(parent)
{
    applyApplicationSettings();
    m_window = new Navigator;
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setWindowTitle(QLatin1String(kTitle));
    m_window->setLocale(QLocale(QLocale::French, QLocale::Canada));
    m_window->resize(1280, 800);
    m_window->push(new WelcomePage);
    // Closing the window (or quitting) asks first where an editor holds edits.
    guardWindowClose(m_window);
    // So do a termination signal, which closes the window as its close button
    // does, and the end of the desktop session.
    connect(new TerminationSignals(this), &TerminationSignals::requested, m_window, [this] { m_window->close(); });
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        answerSessionEnd(m_window, [&manager] { return manager.allowsInteraction(); }, [&manager] { manager.cancel(); });
    });
#endif

    connect(&AccountKeyStore::instance(), &AccountKeyStore::keptForSessionOnly, this,
            &CalendarApp::showSessionOnlyNotice);
}

CalendarApp::~CalendarApp()
{
    delete m_window;
}

void CalendarApp::show()
{
    m_window->show();
}

void CalendarApp::showSessionOnlyNotice()
{
    if (!m_window)
        return;
    QWidget *context = m_window->top();
    if (!context)
        context = m_window;
    showSimpleAlert(context, QString(), AccountKeyStore::sessionOnlyNotice(), QStringLiteral("Fermer"));
}

int CalendarApp::run(int argc, char **argv)
{
    pinSystemTimeZone();
    handLargeBlocksBackWhenFreed();
    QApplication app(argc, argv);
    // The settings, their secrets from the keychain among them, before any page.
    AppSettings::instance();
    int code = 0;
    {
        CalendarApp shell;
        shell.show();
        code = app.exec();
    }
    // The work handed to the program's own threads ends while the application
    // object and the static objects it may use are still there: a conversion or
    // a list's release under way, a receipt being sent.
    stopWorkers();
    waitForMessagesBeingSent();
    // A key written just before quitting is stored before the program ends.
    if (!AccountKeyStore::instance().waitForPendingWork())
        qWarning("the account key could not be stored before quitting");
    return code;
}

