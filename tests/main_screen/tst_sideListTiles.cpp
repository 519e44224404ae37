// What the tiles of the side lists show, the rules of their menus and the
// outcome of a deletion's answer.
#include "main_screen/sideListTiles.h"
#include "records/toiletteurInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Parses a record with T::fromJson and asserts that a value came back, so every row's JSON must be
// accepted by that record type. The empty object "{}" is accepted for ClientInfo, as the "missing
// fields" row relies on.
template<class T>
T record(const QByteArray &json)
{
    const std::optional<T> r = T::fromJson(QJsonDocument::fromJson(json).object());
    Q_ASSERT(r);
    return *r;
}

// Collects the text of each subtitle line in order and drops the styles, so a row can compare the
// whole subtitle with one string list.
QStringList lines(const TileContent &tile)
{
    QStringList out;
    for (const TileLine &line : tile.subtitle)
        out.append(line.text);
    return out;
}

// Keeps only the labels of enabled items, in menu order. Disabled items leave no trace in the
// result.
QStringList enabledLabels(const QList<TileMenuItem> &items)
{
    QStringList out;
    for (const TileMenuItem &item : items) {
        if (item.enabled)
            out.append(item.label);
    }
    return out;
}

// Builds the answer that deletionOutcome reads. The text is filled only when answered is true, so
// an unanswered answer carries an empty text whatever body is passed.
ServiceAnswer answerOf(int status, const QByteArray &body, bool answered = true)
{
    ServiceAnswer a;
    a.answered = answered;
    a.status = status;
    a.body = body;
    if (answered)
        a.text = QString::fromUtf8(body);
    return a;
}

} // namespace

// Each _data slot feeds its rows through QFETCH to the slot of the same name. The other slots run
// once.
class TestSideListTiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sections_data();
    void sections();
    void clientTile_data();
    void clientTile();
    void clientDialAndMenu_data();
    void clientDialAndMenu();
    void raceAndSoinsTiles_data();
    void raceAndSoinsTiles();
    void attenteTile_data();
    void attenteTile();
    void attenteMenu();
    void modeleHoraireTile();
    void depenseTile_data();
    void depenseTile();
    void recuTile();
    void deletionOutcome_data();
    void deletionOutcome();
    void deletionOutcomeUnknown_data();
    void deletionOutcomeUnknown();
};

// A bottom-bar section and its sub-list index map to a list kind and the script that kind searches
// with. Section 5 depends on the sub-list (6 to 9). Sections 1 to 3 ignore it: breeds pass 9 and
// still give Race. Any pairing without a list gives None and an empty script.
void TestSideListTiles::sections_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("subList");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("script");
    QTest::newRow("calendar") << 0 << 0 << int(SideListKind::None) << "";
    QTest::newRow("clients") << 1 << 0 << int(SideListKind::Client) << "searchClient.php";
    QTest::newRow("breeds") << 2 << 9 << int(SideListKind::Race) << "searchRace.php";
    QTest::newRow("care services") << 3 << 0 << int(SideListKind::Soins) << "searchSoins.php";
    QTest::newRow("reminders") << 4 << 6 << int(SideListKind::None) << "";
    QTest::newRow("waiting list") << 5 << 6 << int(SideListKind::Attente) << "searchAttente.php";
    QTest::newRow("templates") << 5 << 7 << int(SideListKind::ModeleHoraire) << "searchModeleHoraire.php";
    QTest::newRow("expenses") << 5 << 8 << int(SideListKind::Depense) << "searchDepense.php";
    QTest::newRow("receipts") << 5 << 9 << int(SideListKind::Recu) << "getCaseHoraireRecu.php";
    QTest::newRow("popup not chosen") << 5 << 0 << int(SideListKind::None) << "";
    QTest::newRow("other section") << 6 << 6 << int(SideListKind::None) << "";
}

void TestSideListTiles::sections()
{
    QFETCH(int, section);
    QFETCH(int, subList);
    QFETCH(int, kind);
    QFETCH(QString, script);
    // Converting back through SideListKind(kind) also checks that None maps to an empty script.
    QCOMPARE(int(sideListKindFor(section, subList)), kind);
    QCOMPARE(sideListScript(SideListKind(kind)), script);
}

void TestSideListTiles::clientTile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("subtitle");
    // The title is last name, comma, first name, in the case they were sent. The avatar letters
    // are the upper-cased initials, first name first: "éloïse côté" gives "ÉC". A ten-digit cell
    // is dotted 3.3.4 ("819.555.1202"), an empty home number leaves "M :" bare, and the pets'
    // names come as sent.
    QTest::newRow("active")
        << QByteArray(R"({"prenomClient":"éloïse","nomClient":"côté","telCell":"8195551202","telMaison":"",)"
                      R"("animaux":"Biscuit, Minou","actif":"1"})")
        << QString::fromUtf8("ÉC") << quint32(0xFF993299) << QString::fromUtf8("côté, éloïse")
        << QStringList{"C :819.555.1202", "M :", "Biscuit, Minou"};
    // Without a first name, the letters hold only the last name's initial. The seven-digit cell
    // stays as typed while the ten-digit home number is dotted. "actif":"0" turns the avatar grey,
    // 0xFF9E9E9E. A missing "animaux" still gives an empty third line, so every row has three
    // subtitle lines.
    QTest::newRow("inactive, no first name")
        << QByteArray(R"({"prenomClient":"","nomClient":"Roy","telCell":"5551234","telMaison":"4505551234","actif":"0"})")
        << "R" << quint32(0xFF9E9E9E) << "Roy, " << QStringList{"C :5551234", "M :450.555.1234", ""};
    // An empty record still yields a tile: no letters, the inactive grey, ", " as the title and
    // bare labels. Missing fields read as empty text.
    QTest::newRow("missing fields") << QByteArray("{}") << "" << quint32(0xFF9E9E9E) << ", "
                                    << QStringList{"C :", "M :", ""};
}

void TestSideListTiles::clientTile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, letters);
    QFETCH(quint32, colour);
    QFETCH(QString, title);
    QFETCH(QStringList, subtitle);
    // The :: prefix reaches the free function clientTile, which this test slot of the same name
    // would otherwise hide. The same holds for the other tile, menu and outcome functions below.
    const TileContent tile = ::clientTile(record<ClientInfo>(json));
    QVERIFY(tile.avatar);
    QCOMPARE(tile.avatar->letters, letters);
    QCOMPARE(tile.avatar->colour, colour);
    QCOMPARE(tile.title, title);
    QCOMPARE(lines(tile), subtitle);
    // Every client tile carries exactly two buttons, a phone button in 0xFF4CAF50 and then a menu
    // button, whatever numbers the client has.
    QCOMPARE(tile.buttons.size(), 2);
    QCOMPARE(tile.buttons.at(0).kind, TileButtonKind::Phone);
    QCOMPARE(tile.buttons.at(0).colour, quint32(0xFF4CAF50));
    QCOMPARE(tile.buttons.at(1).kind, TileButtonKind::Menu);
}

void TestSideListTiles::clientDialAndMenu_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("dial"); // "-" for nothing
    QTest::addColumn<QStringList>("enabled");
    // A ten-digit cell is dialled. Each of SMS, e-mail and route is enabled by its own field: the
    // cell, courriel and adresseDep.
    QTest::newRow("cell and home")
        << QByteArray(R"({"telCell":"8195551201","telMaison":"8195554301","courriel":"a@b.test","adresseDep":"1 rue"})")
        << "8195551201" << QStringList{"Appeler", "SMS", "courriel", QString::fromUtf8("Itinéraire")};
    // Without a cell, the home number is dialled and SMS stays disabled, as do e-mail and route,
    // whose fields are absent.
    QTest::newRow("home only") << QByteArray(R"({"telCell":"","telMaison":"4505551234"})") << "4505551234"
                               << QStringList{"Appeler"};
    // A seven-digit cell with a ten-digit home number gives "5551234450": the cell's seven digits
    // followed by the home number's first three. A non-empty cell enables SMS even when it is
    // short.
    QTest::newRow("short cell fills from home") << QByteArray(R"({"telCell":"5551234","telMaison":"4505551234"})")
                                                << "5551234450" << QStringList{"Appeler", "SMS"};
    // With neither number there is nothing to dial, yet "Appeler" stays enabled.
    QTest::newRow("nothing to dial") << QByteArray(R"({"telCell":"","telMaison":""})") << "-"
                                     << QStringList{"Appeler"};
    // A nine-digit cell with no home number is not dialled, but it still enables SMS.
    QTest::newRow("nine digits") << QByteArray(R"({"telCell":"819555120"})") << "-" << QStringList{"Appeler", "SMS"};
}

void TestSideListTiles::clientDialAndMenu()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, dial);
    QFETCH(QStringList, enabled);
    const ClientInfo client = record<ClientInfo>(json);
    const std::optional<QString> number = clientDialNumber(client);
    // An empty optional is compared as "-", so one string column covers both outcomes.
    QCOMPARE(number.value_or(QStringLiteral("-")), dial);
    const QList<TileMenuItem> menu = clientMenu(client);
    // The menu always keeps its four items in this order. Only their enabled state follows the
    // client's fields.
    QCOMPARE(menu.size(), 4);
    QCOMPARE(menu.at(0).label, QStringLiteral("Appeler"));
    QCOMPARE(menu.at(3).label, QString::fromUtf8("Itinéraire"));
    QCOMPARE(enabledLabels(menu), enabled);
}

void TestSideListTiles::raceAndSoinsTiles_data()
{
    QTest::addColumn<bool>("soins");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("subtitle");
    const QString tarif = QStringLiteral("Tarif :    ");
    // tempsExtra counts hours in decimals: 1.25 h is 1 h 15 min, shown "01h15". The fee gets two
    // decimals ("15" becomes "15.00") after the fixed label. The letters are codeTaille's first
    // letter as sent ("petit" gives "p"), and an active breed takes 0xFF94004A.
    QTest::newRow("active breed")
        << false << QByteArray(R"({"nomRaceFr":"Caniche nain","codeTaille":"petit","tempsExtra":"1.25","tarifExtra":"15","actif":"1"})")
        << "p" << int(TileGlyph::None) << quint32(0xFF94004A) << "Caniche nain"
        << QStringList{"Temps : 01h15", tarif + "15.00"};
    // An empty size code gives no letter, and 0.5 h gives "00h30". A fee that is not a number
    // shows "0.00" rather than failing the tile. An inactive breed turns grey.
    QTest::newRow("inactive breed, no size")
        << false << QByteArray(R"({"nomRaceFr":"Persan","codeTaille":"","tempsExtra":"0.5","tarifExtra":"abc","actif":"0"})")
        << "" << int(TileGlyph::None) << quint32(0xFF9E9E9E) << "Persan"
        << QStringList{"Temps : 00h30", tarif + "0.00"};
    // Services read soinsTempsExtra, not tempsExtra: 0.75 h gives "00h45". The title appends the
    // code in brackets after two spaces. idEspece "1" draws the dog glyph in 0xFF009688, with no
    // letters.
    QTest::newRow("dog service")
        << true << QByteArray(R"({"descSoins":"Bain","codeSoins":"BAIN","idEspece":"1","nonUtilise":"0","soinsTempsExtra":"0.75","tarifExtra":"45"})")
        << "" << int(TileGlyph::Dog) << quint32(0xFF009688) << "Bain  [BAIN]"
        << QStringList{"Temps : 00h45", tarif + "45.00"};
    // idEspece "2" draws the cat glyph in its own colour. Missing time and fee fields give "00h00"
    // and "0.00".
    QTest::newRow("cat service")
        << true << QByteArray(R"({"descSoins":"Coupe lion","codeSoins":"CLION","idEspece":"2","nonUtilise":"0"})")
        << "" << int(TileGlyph::Cat) << quint32(0xFF39C9BB) << "Coupe lion  [CLION]"
        << QStringList{"Temps : 00h00", tarif + "0.00"};
    // nonUtilise "1" greys the avatar but keeps the species glyph.
    QTest::newRow("unused service is grey")
        << true << QByteArray(R"({"descSoins":"Pension","codeSoins":"PENS","idEspece":"1","nonUtilise":"1"})")
        << "" << int(TileGlyph::Dog) << quint32(0xFF9E9E9E) << "Pension  [PENS]"
        << QStringList{"Temps : 00h00", tarif + "0.00"};
}

void TestSideListTiles::raceAndSoinsTiles()
{
    QFETCH(bool, soins);
    QFETCH(QByteArray, json);
    QFETCH(QString, letters);
    QFETCH(int, glyph);
    QFETCH(quint32, colour);
    QFETCH(QString, title);
    QFETCH(QStringList, subtitle);
    // Breed and service tiles share one check, and neither has buttons.
    const TileContent tile = soins ? soinsTile(record<SoinsInfo>(json)) : raceTile(record<RaceInfo>(json));
    QVERIFY(tile.avatar);
    QCOMPARE(tile.avatar->letters, letters);
    QCOMPARE(int(tile.avatar->glyph), glyph);
    QCOMPARE(tile.avatar->colour, colour);
    QCOMPARE(tile.title, title);
    QCOMPARE(lines(tile), subtitle);
    QVERIFY(tile.buttons.isEmpty());
}

void TestSideListTiles::attenteTile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("subtitle");
    QTest::addColumn<QList<int>>("styles");
    // The title has four lines: the code in brackets, the estimated time as hh:mm (1.5 h gives
    // "01:30") and the groomer's label; the breed with the pet in parentheses; first and last
    // name; and the phone dashed 3-3-4. The subtitle holds the date cut to its first ten
    // characters, then the note and the address, each with its own style.
    QTest::newRow("every line")
        << QByteArray(R"({"codeDisplay":"T","tempsEstime":"1.5","prenomToiletteur":"Sophie","nomRace":"Labrador",)"
                      R"("nomAnimal":"Moka","prenomClient":"Hélène","nomClient":"Bouchard","tel":"8195551201",)"
                      R"("dateInscription":"2021-03-04 10:22:00","noteDispo":"Le matin","adresse":"1 rue King"})")
        << QString::fromUtf8("[T] 01:30 (Sophie)\nLabrador (Moka)\nHélène Bouchard\n819-555-1201")
        << QStringList{"2021-03-04", "Le matin", "1 rue King"}
        << QList<int>{int(TileLineStyle::Indigo), int(TileLineStyle::BoldBlack), int(TileLineStyle::Italic)};
    // A note of only spaces and an empty address are dropped, both the line and its style, leaving
    // the date alone. A seven-digit phone is not dashed.
    QTest::newRow("blank note and address hidden")
        << QByteArray(R"({"codeDisplay":"B","tempsEstime":"0.5","prenomToiletteur":"Julien","nomRace":"Persan",)"
                      R"("nomAnimal":"Perle","prenomClient":"Zoé","nomClient":"Roy","tel":"5551234",)"
                      R"("dateInscription":"2021-03-04","noteDispo":"   ","adresse":""})")
        << QString::fromUtf8("[B] 00:30 (Julien)\nPersan (Perle)\nZoé Roy\n5551234") << QStringList{"2021-03-04"}
        << QList<int>{int(TileLineStyle::Indigo)};
    // A date shorter than ten characters is kept whole, and a tab-only note counts as blank. Each
    // missing title field becomes empty text around the fixed separators, so the title keeps its
    // four lines.
    QTest::newRow("short date kept whole")
        << QByteArray(R"({"dateInscription":"2021-3-4","noteDispo":"\t"})") << "[] 00:00 ()\n ()\n \n"
        << QStringList{"2021-3-4"} << QList<int>{int(TileLineStyle::Indigo)};
}

void TestSideListTiles::attenteTile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QFETCH(QStringList, subtitle);
    QFETCH(QList<int>, styles);
    // A groomer the lists do not hold shows its first name.
    const AttenteInfo entry = record<AttenteInfo>(json);
    const TileContent tile = ::attenteTile(entry, recordGroomer({}, {}, entry.idToiletteur, entry.prenomToiletteur).label);
    QVERIFY(!tile.avatar);
    QCOMPARE(tile.titleSize, 14);
    QCOMPARE(tile.title, title);
    QCOMPARE(lines(tile), subtitle);
    // Styles are compared as ints in subtitle order, so a dropped line must also drop its style
    // rather than leave a gap.
    QList<int> shown;
    for (const TileLine &line : tile.subtitle)
        shown.append(int(line.style));
    QCOMPARE(shown, styles);
    QCOMPARE(tile.buttons.size(), 1);
    QCOMPARE(tile.buttons.at(0).toolTip, QStringLiteral("Afficher menu"));
}

void TestSideListTiles::attenteMenu()
{
    // An entry with a first name, a cell, an e-mail and an address enables all seven items. The
    // delete item comes last, with the Delete icon.
    const AttenteInfo full = record<AttenteInfo>(
        R"({"prenomClient":"Zoé","telCell":"8195551212","courriel":"z@b.test","adresse":"1 rue"})");
    const QList<TileMenuItem> items = ::attenteMenu(full);
    QStringList labels;
    for (const TileMenuItem &item : items)
        labels.append(item.label);
    QCOMPARE(labels, (QStringList{"Appeler", "SMS", "courriel", QString::fromUtf8("Itinéraire"), "Client",
                                  "Fiche animal", "SUPPRIMER"}));
    QCOMPARE(enabledLabels(items), labels);
    QCOMPARE(items.last().icon, TileMenuIcon::Delete);
    // Without a cell, e-mail or address, SMS, courriel and route are disabled. Calling, the client
    // and pet forms, and deletion stay enabled; "Appeler" stays enabled even with no number, as in
    // the client menu.
    const AttenteInfo bare = record<AttenteInfo>(R"({"telCell":"","courriel":"","adresse":""})");
    QCOMPARE(enabledLabels(::attenteMenu(bare)),
             (QStringList{"Appeler", "Client", "Fiche animal", "SUPPRIMER"}));
    // No comma and no line break after the first name, unlike the client list.
    QCOMPARE(attenteGreeting(full), QString::fromUtf8("Bonjour Zoé"));
    // The client greeting ends with a comma and a line break. It is the text the client menu's
    // e-mail puts in its body.
    QCOMPARE(clientGreeting(record<ClientInfo>(R"({"prenomClient":"Zoé"})")), QString::fromUtf8("Bonjour Zoé,\n"));
}

void TestSideListTiles::modeleHoraireTile()
{
    // The groomer's label is passed in separately and shown in brackets after the template name,
    // two spaces apart. The avatar letters are the groomer's first and last initials.
    const TileContent tile = ::modeleHoraireTile(
        record<ModeleHoraireInfo>(
            R"({"nomModele":"Semaine régulière","prenomToiletteur":"mélanie","nomToiletteur":"gagnon"})"),
        QString::fromUtf8("mélanie"));
    QVERIFY(tile.avatar);
    QCOMPARE(tile.avatar->letters, QStringLiteral("mg")); // as they are, no change of case
    QCOMPARE(tile.avatar->colour, quint32(0xFF800080));
    QCOMPARE(tile.title, QString::fromUtf8("Semaine régulière  [mélanie]"));
    // A template tile has neither subtitle nor buttons.
    QVERIFY(tile.subtitle.isEmpty());
    QVERIFY(tile.buttons.isEmpty());
}

void TestSideListTiles::depenseTile_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("width");
    // The leading column is right-aligned and its width follows the shown text, not the raw input.
    // 1250.50 takes 75 and 999.99 takes 60.
    QTest::newRow("1250.5") << "1250.5" << "1250.50" << 75;
    QTest::newRow("999.99") << "999.99" << "999.99" << 60;
    QTest::newRow("1000") << "1000" << "1000.00" << 75;
    // "999.996" rounds to "1000.00" and so takes the wide column, like "1000".
    QTest::newRow("rounds up to 1000") << "999.996" << "1000.00" << 75;
    // A total that is not a number shows "0.00" in the narrow column.
    QTest::newRow("not a number") << "n/d" << "0.00" << 60;
    // A negative total keeps its sign and, at -1500, takes the wide column too.
    QTest::newRow("large refund") << "-1500" << "-1500.00" << 75;
}

void TestSideListTiles::depenseTile()
{
    QFETCH(QString, total);
    QFETCH(QString, shown);
    QFETCH(int, width);
    // The fields are set directly rather than parsed, so only the total varies between rows.
    DepenseInfo depense;
    depense.montantTotal = total;
    depense.descDepense = QStringLiteral("Loyer du local");
    depense.dateDepense = QStringLiteral("2024-05-01");
    depense.km = QStringLiteral("42.5");
    const TileContent tile = ::depenseTile(depense);
    QVERIFY(tile.leading);
    QCOMPARE(tile.leading->text, shown);
    QCOMPARE(tile.leading->width, width);
    QVERIFY(tile.leading->alignRight);
    QCOMPARE(tile.title, QStringLiteral("Loyer du local"));
    // The km line appends "km" to the stored text ("42.5" gives "42.5km"). The date is shown as
    // stored.
    QCOMPARE(lines(tile), (QStringList{"2024-05-01", "42.5km"}));
    QCOMPARE(tile.buttons.size(), 1);
    QCOMPARE(tile.buttons.at(0).kind, TileButtonKind::Delete);
    // Each expense tile has exactly one button, a delete button coloured 0xFF39C9BB, the same
    // value as the cat service avatar.
    QCOMPARE(tile.buttons.at(0).colour, quint32(0xFF39C9BB));
}

void TestSideListTiles::recuTile()
{
    // The receipt tile leads with "#" and the receipt id in a 70-wide column. Its title is first
    // name, last name and the pet in parentheses, and it shows the price before tax with two
    // decimals ("86.2" gives "86.20").
    const TileContent tile = ::recuTile(record<CaseHoraire>(
        R"({"idRecu":"1042","prenomClient":"Hélène","nomClient":"Bouchard","nomAnimal":"Moka",)"
        R"("dateJour":"2024-05-01","prixAvTx":"86.2"})"));
    QVERIFY(tile.leading);
    QCOMPARE(tile.leading->text, QStringLiteral("#1042"));
    QCOMPARE(tile.leading->width, 70);
    QCOMPARE(tile.title, QString::fromUtf8("Hélène Bouchard (Moka)"));
    QCOMPARE(lines(tile), (QStringList{"2024-05-01", "86.20"}));
    QCOMPARE(tile.buttons.size(), 1);
    QCOMPARE(tile.buttons.at(0).kind, TileButtonKind::Mail);
    QCOMPARE(tile.buttons.at(0).toolTip, QString::fromUtf8("Envoyer\n   reçu"));
}

void TestSideListTiles::deletionOutcome_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("waitsForOk");
    // Only "Supprimé" passes as a toast: a failure waits to be read.
    QTest::newRow("succes") << true << 200 << QByteArray("succes") << true << QString::fromUtf8("Supprimé") << false;
    // Any 200 body that holds no "erreur" counts as done, whatever its wording.
    QTest::newRow("any text without erreur") << true << 200 << QByteArray("ok") << true << QString::fromUtf8("Supprimé")
                                             << false;
    // A 200 body holding "erreur" is not done and is shown whole, waiting for "OK".
    QTest::newRow("erreur shown whole") << true << 200 << QByteArray("erreur: introuvable") << false
                                        << "erreur: introuvable" << true;
    // Another status than 200 is no answer of the service's (a gateway's 502 or
    // 504 as much as a 500): the deletion may have been done, and its status is said.
    const QString maybe = QString::fromUtf8(kDeletionStatusUnknownText);
    // With a status other than 200, the body does not matter: "erreur", a server page or nothing
    // all give the same text, with the status put in by arg.
    QTest::newRow("erreur with status 500") << true << 500 << QByteArray("erreur") << false << maybe.arg(500) << true;
    QTest::newRow("status 500 without erreur")
        << true << 500 << QByteArray("Internal Server Error") << false << maybe.arg(500) << true;
    QTest::newRow("status 504, empty body") << true << 504 << QByteArray() << false << maybe.arg(504) << true;
    // A request with no answer, not marked as possibly arrived, says the service does not reply
    // and is not counted as unknown.
    QTest::newRow("refused: no answer") << false << 0 << QByteArray() << false
                                        << QString::fromUtf8("Le service ne répond pas. Réessayez plus tard.") << true;
}

void TestSideListTiles::deletionOutcomeUnknown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("dropped") << QStringLiteral("dropped");
    QTest::newRow("timed out") << QStringLiteral("timedOut");
    QTest::newRow("unreadable 200") << QStringLiteral("unreadable");
}

void TestSideListTiles::deletionOutcomeUnknown()
{
    // A deletion relayed to the service and then left without a readable answer
    // may have been done: it says so, never "ne répond pas".
    QFETCH(QString, how);
    // A default answer is neither answered nor possibly arrived. Each row then sets one of the two
    // cases.
    ServiceAnswer answer;
    if (how == QLatin1String("unreadable")) {
        answer.answered = true;
        answer.status = 200;
        // A 200 answer whose body cannot be read still leaves the outcome unknown, not done.
        answer.body = "\xff\xfe";
    } else {
        // Dropped and timed-out answers share mayHaveArrived, and only the time-out flag tells
        // them apart. Both must lead to the same unknown outcome.
        answer.mayHaveArrived = true;
        answer.timedOut = how == QLatin1String("timedOut");
    }
    const DeletionOutcome outcome = ::deletionOutcome(answer);
    QVERIFY(!outcome.done);
    QVERIFY(outcome.unknown);
    QVERIFY(outcome.waitsForOk);
    QCOMPARE(outcome.toast, QString::fromUtf8(kDeletionOutcomeUnknownText));
}

void TestSideListTiles::deletionOutcome()
{
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, done);
    QFETCH(QString, toast);
    QFETCH(bool, waitsForOk);
    const DeletionOutcome outcome = ::deletionOutcome(answerOf(status, body, answered));
    QCOMPARE(outcome.done, done);
    QCOMPARE(outcome.toast, toast);
    QCOMPARE(outcome.waitsForOk, waitsForOk);
    // unknown holds exactly for answered rows whose status is not 200. The unanswered row is not
    // unknown; it says the service does not reply.
    QCOMPARE(outcome.unknown, answered && status != 200);
}

// Runs without a GUI application: these tests only build tile data and outcomes, no widgets.
QTEST_GUILESS_MAIN(TestSideListTiles)
#include "tst_sideListTiles.moc"
