/*
 * Builds the links that leave the program (map routes, tel:, sms:, mailto:, web pages and local
 * files) as percent-encoded text and hands them to UrlLauncher::instance(). Every user-given part
 * goes through encodeComponent. Links are parsed back with QUrl::fromEncoded in strict mode, so a
 * malformed link is refused instead of launched. Telephone and SMS links depend on
 * Platform::current(): Android gets the dialling form from preparePhoneForIntent, iOS and macOS
 * get the phone as written, and other platforms get an empty link, which openLink refuses. Route,
 * call, SMS and mail launches swallow failures; launchURL and shareFile report theirs as a
 * LaunchResult.
 */
#include "utils/launchers.h"

#include "platform/platform.h"
#include "platform/shareSheet.h"
#include "platform/urlLauncher.h"
#include "utils/utils.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// UTF-8 percent-encoding of one link component: every byte outside A-Z a-z 0-9 - . _ ~
// and the characters of `keep` is written %XX (so a blank is %20, never "+").
QString encodeComponent(const QString &text, const QByteArray &keep = {})
{
    // toPercentEncoding works on bytes, so the UTF-8 form is taken first: "é" gives %C3%A9. The
    // result is pure ASCII, which fromLatin1 reads unchanged.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

// A phone in a tel: or sms: link: its "+", "-" and the visual separators "(", ")" and "."
// stay as they are; anything that could end the number or start a query, a fragment or
// a parameter ("?", "#", "&", ";", ",", a blank...) is encoded.
QString encodePhone(const QString &phone)
{
    // Only "+", "(" and ")" need listing, because "-" and "." are unreserved and encodeComponent
    // keeps them anyway.
    return encodeComponent(phone, QByteArrayLiteral("+()"));
}

bool openLink(const QString &encodedLink)
{
    // An empty link is what telLink and smsLink give on platforms without phone links; it is
    // refused before parsing.
    if (encodedLink.isEmpty())
        return false;
    const QUrl url = QUrl::fromEncoded(encodedLink.toLatin1(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return UrlLauncher::instance().launch(url);
}

bool phoneLinksOpen()
{
    const PlatformKind platform = Platform::current();
    return platform == PlatformKind::Android || platform == PlatformKind::IOS
        || platform == PlatformKind::MacOS;
}

QString queryPair(const char *key, const QString &value)
{
    const QString name = QLatin1String(key);
    // An empty value gives the bare key, so mailtoLink with no subject produces
    // "?subject&body=...".
    if (value.isEmpty())
        return name;
    return name + QLatin1Char('=') + encodeComponent(value);
}

bool launchLocalFile(const QString &path)
{
    // A relative path is first resolved against the current directory, so the launcher always
    // receives an absolute file URL.
    return UrlLauncher::instance().launch(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QString googleMapsLink(const QString &address)
{
    return QStringLiteral("https://www.google.com/maps/search/?api=1&query=")
        + encodeComponent(address);
}

QString wazeLink(const QString &address)
{
    return QStringLiteral("https://waze.com/ul?q=") + encodeComponent(address);
}

QString appleMapsLink(const QString &address)
{
    return QStringLiteral("https://maps.apple.com/?q=") + encodeComponent(address);
}

QString directionLink(const QString &address, const QString &mapApp)
{
    if (mapApp == QLatin1String(kMapAppWaze))
        return wazeLink(address);
    if (mapApp == QLatin1String(kMapAppApple))
        return appleMapsLink(address);
    return googleMapsLink(address);
}

QString storedMapApp(const StoreTextReader &readText)
{
    // An empty reader counts as a store where nothing is stored.
    const std::optional<QString> stored =
        readText ? readText(QLatin1String(kMapAppStoreKey)) : std::nullopt;
    return stored ? *stored : QLatin1String(kMapAppDefault);
}

void showDirection(const QString &address, const QString &mapApp)
{
    const QString chosen = directionLink(address, mapApp);
    const QUrl url = QUrl::fromEncoded(chosen.toLatin1(), QUrl::StrictMode);
    // The fallback to Google Maps is taken only when the chosen link fails to parse or canLaunch
    // refuses it. After canLaunch succeeds, the result of launch is not checked.
    if (url.isValid() && UrlLauncher::instance().canLaunch(url)) {
        UrlLauncher::instance().launch(url);
        return;
    }
    openLink(googleMapsLink(address));
}

QString telLink(const QString &phone)
{
    switch (Platform::current()) {
    case PlatformKind::Android:
        // Android dials the normalised form: "(514) 555.1234" becomes "+1 514-555-1234", and then
        // "tel:+1%20514-555-1234" because the blank is encoded.
        return QStringLiteral("tel:") + encodePhone(preparePhoneForIntent(phone));
    case PlatformKind::IOS:
    case PlatformKind::MacOS:
        return QStringLiteral("tel:") + encodePhone(phone);
    default:
        return {};
    }
}

QString smsLink(const QString &phone, const QString &body)
{
    switch (Platform::current()) {
    case PlatformKind::Android:
        // The text is encoded as a query value, so an "&" or a "#" in it stays in the text.
        return QStringLiteral("sms:") + encodePhone(preparePhoneForIntent(phone))
            + QStringLiteral("?body=") + encodeComponent(body);
    case PlatformKind::IOS:
    case PlatformKind::MacOS:
        // The iOS and macOS SMS link carries no body, so the greeting is not passed on there.
        return QStringLiteral("sms:") + encodePhone(phone);
    default:
        return {};
    }
}

void callIntent(const QString &phone)
{
    if (phoneLinksOpen())
        openLink(telLink(phone));
}

void smsIntent(const QString &phone, const QString &body)
{
    if (phoneLinksOpen())
        openLink(smsLink(phone, body));
}

QString mailtoLink(const QString &subject, const QString &body, const QString &address)
{
    // The address is the link's path: "?", "&", "#", "," and ";" in it are encoded, so it
    // can neither start a query (a "bcc" or "cc") nor list a second recipient.
    return QStringLiteral("mailto:") + encodeComponent(address, QByteArrayLiteral("@+"))
        + QLatin1Char('?') + queryPair("subject", subject) + QLatin1Char('&')
        + queryPair("body", body);
}

void mailtoMultiPlatform(const QString &subject, const QString &body, const QString &address)
{
    openLink(mailtoLink(subject, body, address));
}

bool openClientContact(const QString &key, const ClientContact &contact, const QString &mapApp)
{
    const QString greeting = QStringLiteral("Bonjour ") + contact.firstName;
    if (key == QLatin1String("appeler"))
        callIntent(contact.phone);
    else if (key == QLatin1String("sms"))
        smsIntent(contact.mobile, greeting);
    else if (key == QLatin1String("courriel"))
        mailtoMultiPlatform(QString(), greeting, contact.email);
    else if (key == QLatin1String("itineraire"))
        showDirection(contact.address, mapApp);
    else
        return false;
    return true;
}

LaunchResult launchURL(const QString &url)
{
    // QUrl(url) parses in tolerant mode, unlike openLink. A text with no scheme, such as
    // "example.com", is refused.
    const QUrl parsed(url);
    UrlLauncher &launcher = UrlLauncher::instance();
    if (!parsed.isValid() || parsed.scheme().isEmpty() || !launcher.canLaunch(parsed)
        || !launcher.launch(parsed))
        return LaunchResult::failure(QStringLiteral("Could not launch ") + url);
    return LaunchResult::success();
}

bool openFile(const QString &path)
{
    return launchLocalFile(path);
}

QString fileOpenFailedText(const QString &path)
{
    const QFileInfo file(path);
    // %1 is the bare file name and %2 its absolute folder, written with the platform's separators
    // (backslashes on Windows).
    return QString::fromUtf8(kFileOpenFailed).arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

LaunchResult shareFile(const QString &path, const QString &subject, const QString &body)
{
    // This is checked first on every platform, so a missing path is reported before any share
    // sheet or launcher is asked.
    if (!QFileInfo(path).isFile())
        return LaunchResult::failure(QStringLiteral("No file to share at ") + path);
    if (Platform::isMobile()) {
        if (!ShareSheet::instance().share(path, QStringLiteral("file"), subject, body))
            return LaunchResult::failure(QStringLiteral("Could not share ") + path);
        return LaunchResult::success();
    }
    // Outside Android and iOS the file is opened instead of shared, with the same launch that
    // openFile uses.
    if (!launchLocalFile(path))
        return LaunchResult::failure(QStringLiteral("Could not open ") + path);
    return LaunchResult::success();
}
