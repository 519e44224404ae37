/*
 * Loads the program's settings from an INI file into one AppSettings value and keeps it as the
 * process-wide instance. load reads every plain key as text, then for each secret prefers the
 * keychain entry, and falls back to the file's value only when the file's permissions keep other
 * users out. A refused secret is cleared and its key recorded, so secretRefusedText can explain it
 * later. instance loads lazily from configPath on first call, and setInstance replaces the value
 * outright. isAllowedServiceUrl accepts https to any host, and plain http only toward a loopback
 * host.
 */
#include "platform/appSettings.h"

#include "platform/secretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

#if defined(Q_OS_WIN)
// Qt reads the files' access lists only while this is raised.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

Q_LOGGING_CATEGORY(lcSettings, "vostrel.settings")

namespace {
// Empty until instance() or setInstance() fills it, then held for the rest of the process.
std::optional<AppSettings> g_settings;
}

QString AppSettings::configPath()
{
    // An empty variable counts as unset, so VOSTREL_CONFIG= falls back to the default location.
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
    // Read through toString then toInt, so "abc", "0" or "-5" all give the 60-second default; e.g.
    // "30" gives 30 and "0" gives 60.
    const int timeout = ini.value(QStringLiteral("requestTimeoutSeconds")).toString().toInt(&ok);
    s.requestTimeoutSeconds = ok && timeout > 0 ? timeout : 60;

    // The secrets: the keychain's entry first, else the file's value when only its
    // owner may read the file.
    s.path = path;
    // Listed in the same order as kSecretKeys, so index i names the field it fills; changing one
    // list without the other would pair keys with the wrong fields.
    QString *secrets[] = {&s.smtpPassword, &s.mapsApiKey, &s.sessionCheckPassword};
    bool fileIsPrivate = true;
    bool fileChecked = false;
    for (qsizetype i = 0; i < kSecretKeys.size(); ++i) {
        QString &value = *secrets[i];
        // A keychain entry wins even when it holds an empty text, and it skips the file check
        // entirely.
        if (std::optional<QString> kept = readKeychainSetting(kSecretKeys.at(i))) {
            value = *kept;
            continue;
        }
        // An empty file value needs no permission check and is not reported as refused.
        if (value.isEmpty())
            continue;
        // The file's permissions are looked up at most once, and only if some secret would really
        // come from the file.
        if (!fileChecked) {
            fileIsPrivate = isReadableByOwnerOnly(path);
            fileChecked = true;
        }
        if (!fileIsPrivate) {
            // Cleared rather than kept, so no feature uses a secret that others may read; the
            // warning names only the key, never the value.
            value.clear();
            s.refusedSecrets.append(kSecretKeys.at(i));
            qCWarning(lcSettings).noquote() << "the settings file may be read by others than its owner:"
                                            << kSecretKeys.at(i) << "is not read from it";
        }
    }
    return s;
}

bool AppSettings::isReadableByOwnerOnly(const QString &path)
{
#if defined(Q_OS_WIN)
    // The flag is a counter, so raising and lowering it around this one query leaves any other
    // user's count as it was.
    ++qt_ntfs_permission_lookup;
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    --qt_ntfs_permission_lookup;
    // The access list: "other" is everyone else.
    return !permissions.testFlag(QFileDevice::ReadOther);
#else
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    // Owner-only here means neither group nor others may read; the owner's own bits are not looked
    // at.
    return !permissions.testFlag(QFileDevice::ReadGroup) && !permissions.testFlag(QFileDevice::ReadOther);
#endif
}

QString AppSettings::secretRefusedText(const QString &key) const
{
    // Native separators make the path in the message match what the user's system shows.
    const QString file = QDir::toNativeSeparators(path);
#if defined(Q_OS_WIN)
    const QString fixFile = QStringLiteral("retirez aux autres utilisateurs le droit de lire ce fichier");
    const QString keychain = QStringLiteral("le gestionnaire d'identifiants de Windows (identifiant générique "
                                            "« Vostrel/%1 »)")
                                 .arg(key);
#else
    const QString fixFile = QStringLiteral("rendez ce fichier lisible par vous seul (chmod 600 « %1 »)").arg(file);
    const QString keychain =
        QStringLiteral("le trousseau de clés du système (service « Vostrel », entrée « %1 »)").arg(key);
#endif
    return QStringLiteral("le réglage %1 n'est pas lu : le fichier des réglages « %2 » peut être lu par "
                          "d'autres utilisateurs que vous. Pour le corriger, %3, ou placez ce secret dans %4.")
        .arg(key, file, fixFile, keychain);
}

AppSettings &AppSettings::instance()
{
    // Loaded once; a later edit of the file is not seen until setInstance replaces the value.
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
    // Matched by name first, because QHostAddress parses only numeric addresses.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool AppSettings::isAllowedServiceUrl(const QUrl &url)
{
    // A URL with no host is refused, even when its scheme is https.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}
