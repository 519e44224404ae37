#pragma once

// What the tiles of the main screen's side lists show, without drawing them:
// the avatar, the leading column, the title, the subtitle lines and the buttons
// of one record, and the items of the tiles' menus with the rules that enable
// them. The list view draws these contents; the tests read them.

#include "records/attenteInfo.h"
#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"
#include "records/modeleHoraireInfo.h"
#include "records/raceInfo.h"
#include "records/soinsInfo.h"
#include "service/serviceClient.h"

#include <QList>
#include <QString>

#include <optional>

// The seven lists, each the body of one section of the main screen.
enum class SideListKind : int { None, Client, Race, Soins, Attente, ModeleHoraire, Depense, Recu };

// The list of a section (`mainSectionIndex`, and `mainSubListIndex` on section 5),
// None for the calendar sections and any other value.
SideListKind sideListKindFor(int section, int subList);
// The script that loads a list.
QString sideListScript(SideListKind kind);

// The avatar colours. `actif` "1" gives the section's colour (clients 0xFF993299,
// breeds 0xFF94004A), anything else grey.
enum class AvatarSection { Client, Race };
quint32 getClientAvatarColor(const RecordText &actif, AvatarSection section);
// `nonUtilise` other than "0" gives grey; otherwise teal for the species "1" and
// 0xFF39C9BB for any other.
quint32 getSoinsAvatarColor(const RecordText &nonUtilise, const RecordText &idEspece);

// The two species glyphs of a care-service avatar.
enum class TileGlyph { None, Dog, Cat };

struct TileAvatar
{
    QString letters;                // the avatar's text (empty with a glyph)
    TileGlyph glyph = TileGlyph::None;
    quint32 colour = 0;             // ARGB background; the text or glyph is white
    bool operator==(const TileAvatar &) const = default;
};

// The bold column at the left of expense and receipt tiles.
struct TileLeading
{
    QString text;
    int width = 0;            // logical pixels
    bool alignRight = false;
    bool operator==(const TileLeading &) const = default;
};

enum class TileLineStyle { Plain, Indigo, BoldBlack, Italic };

struct TileLine
{
    QString text;
    TileLineStyle style = TileLineStyle::Plain;
    bool operator==(const TileLine &) const = default;
};

enum class TileButtonKind { Phone, Menu, Mail, Delete };

struct TileButton
{
    TileButtonKind kind = TileButtonKind::Menu;
    quint32 colour = 0;  // ARGB of the icon
    QString toolTip;     // empty: none
    bool operator==(const TileButton &) const = default;
};

struct TileContent
{
    std::optional<TileAvatar> avatar;
    std::optional<TileLeading> leading;
    QString title;          // may hold line breaks
    int titleSize = 16;     // logical pixels
    QList<TileLine> subtitle;
    QList<TileButton> buttons;
    bool operator==(const TileContent &) const = default;
};

TileContent clientTile(const ClientInfo &client);
TileContent raceTile(const RaceInfo &race);
TileContent soinsTile(const SoinsInfo &soins);
// `groomer`: the entry's or template's groomer as the groomer menus name it
// (recordGroomer), so that two groomers of one first name stay apart.
TileContent attenteTile(const AttenteInfo &attente, const QString &groomer);
TileContent modeleHoraireTile(const ModeleHoraireInfo &modele, const QString &groomer);
TileContent depenseTile(const DepenseInfo &depense);
TileContent recuTile(const CaseHoraire &recu);

// "Temps : " + the decimal hours as "HH:mm" with ":" written "h" (0.5: "00h30").
QString tileDurationText(const RecordText &hours);
// The width of the expense column: 75 for a total of 1000 or more (in size), else 60.
int depenseColumnWidth(const RecordText &montantTotal);

// The number the telephone button and "Appeler" of a client dial: the first ten
// characters of telCell followed by telMaison; nothing when they hold fewer than ten.
std::optional<QString> clientDialNumber(const ClientInfo &client);
// "Bonjour " + prenomClient + ",\n": the SMS and e-mail body of the client list.
QString clientGreeting(const ClientInfo &client);
// "Bonjour " + prenomClient: the SMS and e-mail body of the waiting list.
QString attenteGreeting(const AttenteInfo &attente);

// The items of the tiles' menus, in their order.
enum class TileMenuAction { Appeler, Sms, Courriel, Itineraire, Client, FicheAnimal, Supprimer };

enum class TileMenuIcon { None, MobilePhone, Message, Email, Navigation, Contacts, Animal, Delete };

struct TileMenuItem
{
    QString label;
    TileMenuAction action = TileMenuAction::Appeler;
    bool enabled = true;
    TileMenuIcon icon = TileMenuIcon::None;
    bool operator==(const TileMenuItem &) const = default;
};

// "Appeler", "SMS", "courriel", "Itinéraire" (no icons).
QList<TileMenuItem> clientMenu(const ClientInfo &client);
// "Appeler", "SMS", "courriel", "Itinéraire", "Client", "Fiche animal", "SUPPRIMER".
QList<TileMenuItem> attenteMenu(const AttenteInfo &attente);

// The texts of the deletions.
inline constexpr auto kDeleteDepenseTitle = "Supprimer cette dépense?";
inline constexpr auto kDeleteAttenteTitle = "Supprimer ce client de la liste d'attente";
inline constexpr auto kDeleteCancelText = "annuler";
// A list that could not be loaded, and the button that asks for it again.
inline constexpr auto kSideListFailureText = "La liste n'a pas pu être chargée.";
inline constexpr auto kSideListRetryText = "Réessayer";
inline constexpr auto kDeleteConfirmText = "SUPPRIMER";

