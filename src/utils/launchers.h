#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the salon reaches outside the program: routes in a map application, telephone
// and SMS links, e-mail links, web pages, and the opening or sharing of files. Every link
// goes through UrlLauncher::instance(); the platform branches go through Platform.

// The outcome of a launch that reports one. `error` is empty when it succeeded.
struct LaunchResult
{
    bool ok = true;
    QString error;

    explicit operator bool() const { return ok; }
    static LaunchResult success() { return {}; }
    static LaunchResult failure(const QString &reason) { return {false, reason}; }
};

// The map application values that choose a route link; any other value (the stored
// default "Google Maps", the drawer's "Google maps", none) gives Google Maps.
inline constexpr auto kMapAppWaze = "Waze";
inline constexpr auto kMapAppApple = "Apple map";
inline constexpr auto kMapAppDefault = "Google Maps";

// The three route links for an address (the address encoded as one link component).
QString googleMapsLink(const QString &address);
QString wazeLink(const QString &address);
QString appleMapsLink(const QString &address);
// The link that `mapApp` chooses.
QString directionLink(const QString &address, const QString &mapApp);

// The local store's key of the map application.
inline constexpr auto kMapAppStoreKey = "mapApp";

// Reads one text entry of the local store; nothing when the key is not stored.
using StoreTextReader = std::function<std::optional<QString>(const QString &key)>;

// The map application stored under "mapApp", or "Google Maps" when none is stored. This is
// the one place that reads it; `readText` is the local store's reader.
QString storedMapApp(const StoreTextReader &readText);

// Opens the route to the address in the chosen map application; when the system cannot
// open that link, the Google Maps link is opened instead. A failure is not reported.
void showDirection(const QString &address, const QString &mapApp);

// Telephone and SMS links: opened on Android (the dialling form of the phone), iOS and
// macOS (the phone as written); nothing happens on any other platform, Windows included.
// The SMS text is passed on Android only.
void callIntent(const QString &phone);
void smsIntent(const QString &phone, const QString &body);

// The links that callIntent and smsIntent open on the current platform; empty where they
// open nothing.
QString telLink(const QString &phone);
QString smsLink(const QString &phone, const QString &body);

// Opens an e-mail to one address with a subject and a body, on every platform. The
// address is the link's path, so nothing in it can add a recipient or a header.
void mailtoMultiPlatform(const QString &subject, const QString &body, const QString &address);
QString mailtoLink(const QString &subject, const QString &body, const QString &address);

// A client as the contact items of the lists' menus reach them.
struct ClientContact
{
    QString firstName;
    QString phone;
    QString mobile;
    QString email;
    QString address;
};

// The contact items: "appeler" calls the phone, "sms" writes to the mobile and
// "courriel" to the e-mail address, both greeting the client ("Bonjour " + first
// name); "itineraire" shows the way to the address in `mapApp`. False for any
// other key, which the caller handles.
bool openClientContact(const QString &key, const ClientContact &contact, const QString &mapApp);

// Opens a web page. Fails with "Could not launch " + url when nothing can open it.
LaunchResult launchURL(const QString &url);

// Opens a file with the application that the system associates with it; false
// when nothing could open it (no application for its kind, no launcher).
bool openFile(const QString &path);

// What the screens say about a file they write into the documents folder and open:
// it could not be written, or nothing could open it (%1 its name, %2 its folder).
inline constexpr auto kFileWriteFailed = "Le fichier n'a pas pu être écrit.";
inline constexpr auto kFileOpenFailed =
    "Le fichier « %1 » a été écrit dans le dossier %2, mais aucune application n'a pu l'ouvrir.";
// The text of kFileOpenFailed for the file at `path`.
QString fileOpenFailedText(const QString &path);

// Android and iOS: the system share sheet for the file (kind "file"), titled with the
// subject, with the subject and the body. Elsewhere the file is opened (openFile).
// A missing file is reported and nothing is created.
LaunchResult shareFile(const QString &path, const QString &subject, const QString &body);
