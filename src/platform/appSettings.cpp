#include "platform/appSettings.h"

#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {
std::optional<AppSettings> g_settings;
}

QString AppSettings::configPath()
{
    const QString fromEnv = qEnvironmentVariable("VOSTREL_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("settings.ini"));
}

AppSettings AppSettings::load(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    AppSettings s;
    auto text = [&ini](const char *key) { return ini.value(QLatin1String(key)).toString(); };
    s.serviceBaseUrl = text("serviceBaseUrl");
    s.productPagesBaseUrl = text("productPagesBaseUrl");
    s.sessionCheckUserName = text("sessionCheckUserName");
    s.sessionCheckPassword = text("sessionCheckPassword");
    s.invoicesHiddenAccountKey = text("invoicesHiddenAccountKey");
    s.supportContactText = text("supportContactText");
    s.supportPhoneNumber = text("supportPhoneNumber");
    s.smtpHost = text("smtpHost");
    s.smtpSenderAddress = text("smtpSenderAddress");
    s.smtpPassword = text("smtpPassword");
    s.mapsApiKey = text("mapsApiKey");
    s.mapsBaseUrl = text("mapsBaseUrl");
    s.placesBaseUrl = text("placesBaseUrl");
    bool ok = false;
    const int timeout = ini.value(QStringLiteral("requestTimeoutSeconds")).toString().toInt(&ok);
    s.requestTimeoutSeconds = ok && timeout > 0 ? timeout : 60;
    return s;
}

AppSettings &AppSettings::instance()
{
    if (!g_settings)
        g_settings = load(configPath());
    return *g_settings;
}

void AppSettings::setInstance(const AppSettings &settings)
{
    g_settings = settings;
}

bool AppSettings::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool AppSettings::isAllowedServiceUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}
