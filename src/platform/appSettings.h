#pragma once

#include <QString>
#include <QUrl>

// The program's settings, read from an INI file: the path in VOSTREL_CONFIG,
// else settings.ini in the user's application configuration folder.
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

    // The settings in force. Loaded on first use from configPath().
    static AppSettings &instance();
    static void setInstance(const AppSettings &settings); // tests
    static AppSettings load(const QString &path);
    static QString configPath();

    // A service address must be https://, or http:// on the loopback only.
    static bool isAllowedServiceUrl(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
};
