/*
 * Turns side-list records into TileContent values: the avatar, the leading column, the title, the
 * subtitle lines, the buttons and the menu items with their enabled rules. sideListKindFor maps
 * the screen's section and sub-list to a list kind, and sideListScript gives the script that loads
 * that kind. Each tile builder then formats one record with the shared helpers for initials,
 * phones, durations and money. Fields are read through shownText, and nothing here draws or posts.
 */
#include "main_screen/sideListTiles.h"

#include "messaging/statusLabels.h"
#include "utils/utils.h"

#include <cmath>

namespace {

constexpr quint32 kGrey = 0xFF9E9E9E;
constexpr quint32 kClientActive = 0xFF993299;
constexpr quint32 kRaceActive = 0xFF94004A;
constexpr quint32 kTeal = 0xFF009688;
constexpr quint32 kAccent = 0xFF39C9BB;
constexpr quint32 kPurple = 0xFF800080;
constexpr quint32 kGreen = 0xFF4CAF50;
constexpr quint32 kOrange = 0xFFFF9800;
constexpr quint32 kMenuGrey = 0xFF757575;

// The first character of a text (a whole surrogate pair), or nothing.
QString firstLetter(const RecordText &value)
{
    // A missing or empty text gives an empty string, so a client with no first name shows only the
    // last name's initial.
    if (!value || value->isEmpty())
        return QString();
    const QString &t = *value;
    // A character outside the Basic Multilingual Plane takes two UTF-16 units, so both are kept.
    // left(1) alone would split the pair and leave half a character.
    if (t.size() > 1 && t.at(0).isHighSurrogate() && t.at(1).isLowSurrogate())
        return t.left(2);
    return t.left(1);
}

// The separator depends on the list: "." on client tiles and "-" on waiting-list tiles.
QString phone(const RecordText &value, const QString &separator)
{
    return phoneFormat(shownText(value), separator);
}

// A missing text, or one holding only whitespace, counts as blank. attenteTile uses this to leave
// out empty note and address lines.
bool isBlank(const RecordText &value)
{
    return !value || value->trimmed().isEmpty();
}

// The padded label comes before the formatted amount. Race and care-service tiles use this line as
// their second subtitle line.
QString moneyLine(const RecordText &amount)
{
    return QStringLiteral("Tarif :    ") + getMoneyFormat(amount);
}

} // namespace

// subList is read only for section 5. For example, (1, any) gives Client, (5, 8) gives Depense,
// (5, 3) gives None, and section 4 gives None.
SideListKind sideListKindFor(int section, int subList)
{
    switch (section) {
    case 1:
        return SideListKind::Client;
    case 2:
        return SideListKind::Race;
    case 3:
        return SideListKind::Soins;
    case 5:
        switch (subList) {
        case 6:
            return SideListKind::Attente;
        case 7:
            return SideListKind::ModeleHoraire;
        case 8:
            return SideListKind::Depense;
        case 9:
            return SideListKind::Recu;
        default:
            return SideListKind::None;
        }
    default:
        return SideListKind::None;
    }
}

// None gives an empty script. Receipts load through a getter script, not a search script.
QString sideListScript(SideListKind kind)
{
    switch (kind) {
    case SideListKind::Client:
        return QStringLiteral("searchClient.php");
    case SideListKind::Race:
        return QStringLiteral("searchRace.php");
    case SideListKind::Soins:
        return QStringLiteral("searchSoins.php");
    case SideListKind::Attente:
        return QStringLiteral("searchAttente.php");
    case SideListKind::ModeleHoraire:
        return QStringLiteral("searchModeleHoraire.php");
    case SideListKind::Depense:
        return QStringLiteral("searchDepense.php");
    case SideListKind::Recu:
        return QStringLiteral("getCaseHoraireRecu.php");
    case SideListKind::None:
        break;
    }
    return QString();
}

quint32 getClientAvatarColor(const RecordText &actif, AvatarSection section)
{
    // Only the exact text "1" counts as active. Any other text gives grey, whichever section asks.
    if (actif != QStringLiteral("1"))
        return kGrey;
    return section == AvatarSection::Client ? kClientActive : kRaceActive;
}

quint32 getSoinsAvatarColor(const RecordText &nonUtilise, const RecordText &idEspece)
{
    // The sense is the reverse of actif: only "0" means the care service is in use. In that case
    // alone the species picks the colour, teal for "1" and the accent for any other value.
    if (nonUtilise != QStringLiteral("0"))
        return kGrey;
    return idEspece == QStringLiteral("1") ? kTeal : kAccent;
}

QString tileDurationText(const RecordText &hours)
{
    // replace changes every ":" in the formatted time, not only the first.
    return QStringLiteral("Temps : ") + floatToTimeFormat(hours).replace(QLatin1Char(':'), QLatin1Char('h'));
}

int depenseColumnWidth(const RecordText &montantTotal)
{
    // The width follows the amount as shown (two decimals): 999.999 shows 1000.00.
    const std::optional<double> shown = readDecimal(getMoneyFormat(montantTotal));
    // The check uses the formatted amount, not the raw one. 999.999 formats as "1000.00" and gets
    // 75, -1200 gets 75 because of fabs, and an amount that cannot be read back gives 60.
    return shown && std::fabs(*shown) >= 1000.0 ? 75 : 60;
}

std::optional<QString> clientDialNumber(const ClientInfo &client)
{
    // The two numbers are joined before the cut. With telCell empty, the first ten characters of
    // telMaison are dialled. With telCell "514" and telMaison "5550000111", the result is
    // "5145550000", which mixes both numbers.
    const QString both = shownText(client.telCell) + shownText(client.telMaison);
    if (both.size() < 10)
        return std::nullopt;
    return both.left(10);
}

QString clientGreeting(const ClientInfo &client)
{
    return QStringLiteral("Bonjour ") + shownText(client.prenomClient) + QStringLiteral(",\n");
}

QString attenteGreeting(const AttenteInfo &attente)
{
    return QStringLiteral("Bonjour ") + shownText(attente.prenomClient);
}

TileContent clientTile(const ClientInfo &client)
{
    TileContent tile;
    // The initials are upper-cased after they are taken, so "marie" "tremblay" gives "MT". When
    // both names are missing, the avatar has no letters.
    tile.avatar = TileAvatar{(firstLetter(client.prenomClient) + firstLetter(client.nomClient)).toUpper(),
                             TileGlyph::None, getClientAvatarColor(client.actif, AvatarSection::Client)};
    tile.title = shownText(client.nomClient) + QStringLiteral(", ") + shownText(client.prenomClient);
    tile.subtitle = {
        {QStringLiteral("C :") + phone(client.telCell, QStringLiteral("."))},
        {QStringLiteral("M :") + phone(client.telMaison, QStringLiteral("."))},
        {shownText(client.animaux)},
    };
    // The phone and menu buttons have no tool tip.
    tile.buttons = {{TileButtonKind::Phone, kGreen, QString()}, {TileButtonKind::Menu, kMenuGrey, QString()}};
    return tile;
}

TileContent raceTile(const RaceInfo &race)
{
    TileContent tile;
    // The size code's first character is used as it stands, with no upper-casing, unlike the
    // client initials.
    tile.avatar = TileAvatar{firstLetter(race.codeTaille), TileGlyph::None,
                             getClientAvatarColor(race.actif, AvatarSection::Race)};
    tile.title = shownText(race.nomRaceFr);
    tile.subtitle = {{tileDurationText(race.tempsExtra)}, {moneyLine(race.tarifExtra)}};
    return tile;
}

TileContent soinsTile(const SoinsInfo &soins)
{
    TileContent tile;
    // The same idEspece picks both the glyph and the colour: "1" gives the dog, and any other
    // value gives the cat.
    tile.avatar = TileAvatar{QString(), soins.idEspece == QStringLiteral("1") ? TileGlyph::Dog : TileGlyph::Cat,
                             getSoinsAvatarColor(soins.nonUtilise, soins.idEspece)};
    tile.title = shownText(soins.descSoins) + QStringLiteral("  [") + shownText(soins.codeSoins) + QStringLiteral("]");
    tile.subtitle = {{tileDurationText(soins.soinsTempsExtra)}, {moneyLine(soins.tarifExtra)}};
    return tile;
}

TileContent attenteTile(const AttenteInfo &attente, const QString &groomer)
{
    TileContent tile;
    // The title spans four lines joined by "\n", so titleSize is set to 14, below the default 16.
    tile.title = QStringLiteral("[") + shownText(attente.codeDisplay) + QStringLiteral("] ")
        + floatToTimeFormat(attente.tempsEstime) + QStringLiteral(" (") + groomer
        + QStringLiteral(")\n") + shownText(attente.nomRace) + QStringLiteral(" (") + shownText(attente.nomAnimal)
        + QStringLiteral(")\n") + shownText(attente.prenomClient) + QLatin1Char(' ') + shownText(attente.nomClient)
        + QLatin1Char('\n') + phone(attente.tel, QStringLiteral("-"));
    tile.titleSize = 14;
    // Only the first ten characters of the registration date are kept.
    tile.subtitle.append({shownText(attente.dateInscription).left(10), TileLineStyle::Indigo});
    // The note and the address appear only when they are not blank, so the subtitle holds one to
    // three lines. When shown, they are shown untrimmed.
    if (!isBlank(attente.noteDispo))
        tile.subtitle.append({*attente.noteDispo, TileLineStyle::BoldBlack});
    if (!isBlank(attente.adresse))
        tile.subtitle.append({*attente.adresse, TileLineStyle::Italic});
    tile.buttons = {{TileButtonKind::Menu, kMenuGrey, QStringLiteral("Afficher menu")}};
    return tile;
}

TileContent modeleHoraireTile(const ModeleHoraireInfo &modele, const QString &groomer)
{
    TileContent tile;
    // Unlike the client initials, the groomer's initials are not upper-cased, and the colour is
    // fixed.
    tile.avatar = TileAvatar{firstLetter(modele.prenomToiletteur) + firstLetter(modele.nomToiletteur),
                             TileGlyph::None, kPurple};
    tile.title = shownText(modele.nomModele) + QStringLiteral("  [") + groomer + QStringLiteral("]");
    return tile;
}

TileContent depenseTile(const DepenseInfo &depense)
{
    TileContent tile;
    // The amount is right-aligned in a column whose width follows its size, as computed by
    // depenseColumnWidth.
    tile.leading = TileLeading{getMoneyFormat(depense.montantTotal), depenseColumnWidth(depense.montantTotal), true};
    tile.title = shownText(depense.descDepense);
    // The "km" suffix is added even when km is missing, which then shows as just "km".
    tile.subtitle = {{shownText(depense.dateDepense)}, {shownText(depense.km) + QStringLiteral("km")}};
    tile.buttons = {{TileButtonKind::Delete, kAccent, QString()}};
    return tile;
}

TileContent recuTile(const CaseHoraire &recu)
{
    TileContent tile;
    // Receipt numbers get a fixed 70-pixel, left-aligned column.
    tile.leading = TileLeading{QStringLiteral("#") + shownText(recu.idRecu), 70, false};
    tile.title = shownText(recu.prenomClient) + QLatin1Char(' ') + shownText(recu.nomClient) + QStringLiteral(" (")
        + shownText(recu.nomAnimal) + QLatin1Char(')');
    tile.subtitle = {{shownText(recu.dateJour)}, {getMoneyFormat(recu.prixAvTx)}};
    tile.buttons = {{TileButtonKind::Mail, kOrange, MenuLabel::envoyerRecu}};
    return tile;
}

QList<TileMenuItem> clientMenu(const ClientInfo &client)
{
    // "Appeler" is always enabled, even without a number (clientDialNumber can then give nothing).
    // The other items are enabled only when their field shows some text.
    return {
        {QStringLiteral("Appeler"), TileMenuAction::Appeler, true},
        {QStringLiteral("SMS"), TileMenuAction::Sms, !shownText(client.telCell).isEmpty()},
        {QStringLiteral("courriel"), TileMenuAction::Courriel, !shownText(client.courriel).isEmpty()},
        {QStringLiteral("Itinéraire"), TileMenuAction::Itineraire, !shownText(client.adresseDep).isEmpty()},
    };
}

QList<TileMenuItem> attenteMenu(const AttenteInfo &attente)
{
    // SMS is enabled by telCell, while the tile shows the number from tel. "Client", "Fiche
    // animal" and "SUPPRIMER" are always enabled.
    return {
        {QStringLiteral("Appeler"), TileMenuAction::Appeler, true, TileMenuIcon::MobilePhone},
        {QStringLiteral("SMS"), TileMenuAction::Sms, !shownText(attente.telCell).isEmpty(), TileMenuIcon::Message},
        {QStringLiteral("courriel"), TileMenuAction::Courriel, !shownText(attente.courriel).isEmpty(),
         TileMenuIcon::Email},
        {QStringLiteral("Itinéraire"), TileMenuAction::Itineraire, !shownText(attente.adresse).isEmpty(),
         TileMenuIcon::Navigation},
        {QStringLiteral("Client"), TileMenuAction::Client, true, TileMenuIcon::Contacts},
        {QStringLiteral("Fiche animal"), TileMenuAction::FicheAnimal, true, TileMenuIcon::Animal},
        {QStringLiteral("SUPPRIMER"), TileMenuAction::Supprimer, true, TileMenuIcon::Delete},
    };
}

