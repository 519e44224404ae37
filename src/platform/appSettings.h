#pragma once

#include <QString>
#include <QUrl>

#include <QStringList>

// The program's settings, read from an INI file: the path in VOSTREL_CONFIG,
// else settings.ini in the user's application configuration folder.
//
// The secrets among them (smtpPassword, mapsApiKey, sessionCheckPassword) are
// read from the system keychain when an entry holds them (readKeychainSetting),
// else from the file, and from the file only when its owner alone may read it.
// A secret left unread is named in refusedSecrets; the feature that needs it
// tells the user how to fix it (secretRefusedText). No secret is ever logged.
struct AppSettings
{
    QString serviceBaseUrl;
    QString productPagesBaseUrl;
    QString sessionCheckUserName;
    QString sessionCheckPassword;
    QString invoicesHiddenAccountKey;
    QString supportContactText;
    QString supportPhoneNumber;
    QString smtpHost;
    QString smtpSenderAddress;
    QString smtpPassword;
    QString mapsApiKey;
    QString mapsBaseUrl;
    QString placesBaseUrl;
    int requestTimeoutSeconds = 60;

    // The file read, and the secrets it holds that were not taken from it because
    // others than its owner may read it.
    QString path;
    QStringList refusedSecrets;

    static inline const QStringList kSecretKeys = {QStringLiteral("smtpPassword"), QStringLiteral("mapsApiKey"),
                                                   QStringLiteral("sessionCheckPassword")};

    bool isSecretRefused(const QString &key) const { return refusedSecrets.contains(key); }
    // What the user is told when the secret `key` was refused: why, and the two
    // ways to fix it. A phrase to follow "...: "; it holds no secret.
    QString secretRefusedText(const QString &key) const;
    // Whether nobody but the file's owner may read the file.
    static bool isReadableByOwnerOnly(const QString &path);

    // The settings in force. Loaded on first use from configPath().
    static AppSettings &instance();
    static void setInstance(const AppSettings &settings); // tests
    static AppSettings load(const QString &path);
    static QString configPath();

    // A service address must be https://, or http:// on the loopback only.
    static bool isAllowedServiceUrl(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
};
