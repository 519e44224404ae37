#include "platform/urlLauncher.h"

#include <QDesktopServices>

#include <atomic>

namespace {
UrlLauncher *g_override = nullptr;

// The link being handed over, as the toolkit's messages may spell it, and what
// those messages say in its place: a link's query may carry an account's
// secrets (the invoices page's "idkey" and "token"), never written out.
struct LaunchedLink
{
    QStringList spellings;
    QString shown;
};
std::atomic<const LaunchedLink *> g_launched = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void withoutLaunchedLink(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QString text = message;
    if (const LaunchedLink *link = g_launched.load()) {
        for (const QString &spelling : link->spellings) {
            if (!spelling.isEmpty())
                text.replace(spelling, link->shown);
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
} // namespace

UrlLauncher &UrlLauncher::instance()
{
    static DesktopUrlLauncher desktop;
    return g_override ? *g_override : desktop;
}

void UrlLauncher::setInstance(UrlLauncher *launcher)
{
    g_override = launcher;
}

bool DesktopUrlLauncher::canLaunch(const QUrl &url)
{
    return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    // The toolkit writes the whole link when no browser can be found ("Unable
    // to detect a web browser to launch ..."): its messages name the link
    // without its query, user and fragment while it is handed over.
    const LaunchedLink link{{url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString(),
                             QString::fromUtf8(url.toEncoded())},
                            url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString()};
    g_launched = &link;
    g_previousHandler = qInstallMessageHandler(withoutLaunchedLink);
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(g_previousHandler);
    g_launched = nullptr;
    return opened;
}

bool RecordingUrlLauncher::canLaunch(const QUrl &url)
{
    asked.append(url);
    return answerCanLaunch;
}

bool RecordingUrlLauncher::launch(const QUrl &url)
{
    if (!answerLaunch)
        return false;
    launched.append(url);
    return true;
}
