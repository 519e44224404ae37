#include "platform/urlLauncher.h"

#include <QDesktopServices>

namespace {
UrlLauncher *g_override = nullptr;
}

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
    return QDesktopServices::openUrl(url);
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
