/*
 * Builds a table of hostile service answers, each naming the screen it is fed to and the lines
 * expected back, and a Meeting that drives the real screens against them. begin() serves the
 * startup reads, points the maps and places services at the scripted responder, fixes the clock at
 * 10:00 on 2024-05-15 and shows a navigator. meet() then sends one answer to the matching reader,
 * which pushes a page, waits for it to settle and reports what the user would see as short
 * strings. end() deletes the navigator and resets the recorder and the clock. The expected lines
 * in rows() must match those strings word for word.
 */
#include "hostileAnswers.h"

#include "clients/clientPage.h"
#include "expenses_exports/depensePage.h"
#include "expenses_exports/distanceMatrixRequest.h"
#include "mainScreenFixture.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"
#include "widgets/listDialog.h"
#include "widgets/loadFailedBanner.h"
#include "widgets/placesSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace MainScreenFixture;
using namespace Qt::StringLiterals;

namespace HostileAnswers {

namespace {

// The day every appointment is placed on; begin() sets the clock to this same day.
const QString kWednesday = u"2024-05-15"_s;
const QString kDistanceScript = u"maps/api/distancematrix/json"_s;
const QString kPlacesScript = u"places/autocomplete/json"_s;

// A complete calendar record of type "1" on kWednesday; between rows, only the id, the start, the
// end and the animal's name change.
QJsonObject appointment(const QString &id, const QString &start, const QString &end,
                        const QString &animal = u"Béluga"_s)
{
    return QJsonObject{{"typeCase", "1"},           {"idCaseHoraire", id},   {"idClient", "51"},
                       {"prenomClient", "Éloïse"},  {"nomClient", "Tremblay"}, {"nomAnimal", animal},
                       {"nomFr", "Bichon maltais"}, {"idStatut", "1"},       {"dateJour", kWednesday},
                       {"hreDebut", start},         {"hreFin", end},         {"codeSoins", "TC"},
                       {"codeSoinsExtras", ""},     {"descFr", "Rendez-vous"}, {"tel", "5145551234"},
                       {"telCell", "5145551234"},   {"couleur", "#2196F3"},  {"prixFinal", "50.00"},
                       {"noteRDV", ""},             {"idToiletteur", "1"},   {"prenomToiletteur", "Sophie"}};
}

QByteArray json(const QList<QJsonObject> &records)
{
    QJsonArray array;
    for (const QJsonObject &r : records)
        array.append(r);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Without an id, the record has no "idClient" key at all, which is how the row for an answer
// without an id is built.
QByteArray client(const std::optional<QString> &id)
{
    QJsonObject c{{"prenomClient", "Hélène"}, {"nomClient", "Côté"}, {"telCell", "8195551234"}, {"actif", "1"}};
    if (id)
        c.insert("idClient", *id);
    return json({c});
}

// Ids start at 1 but names at 0, so a count of 3 gives ids 1 to 3 and names "Animal 0" to "Animal
// 2", which is why the three-animal row expects "Animal 2" last.
QByteArray animals(int count)
{
    QList<QJsonObject> list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"idAnimal", QString::number(i + 1)}, {"idClient", "12"},
                                {"nomAnimal", u"Animal %1"_s.arg(i)}, {"nomRace", "Caniche"}});
    return json(list);
}

QByteArray predictions(const QStringList &descriptions)
{
    QJsonArray list;
    for (const QString &d : descriptions)
        list.append(QJsonObject{{"description", d}});
    return QJsonDocument(QJsonObject{{"predictions", list}, {"status", "OK"}}).toJson(QJsonDocument::Compact);
}

// The value is pasted in as raw JSON text, so it can be a negative number or one beyond any
// integer type.
QByteArray metres(const QByteArray &value)
{
    return R"({ "destination_addresses" : [ "Magog" ], "origin_addresses" : [ "Sherbrooke" ], "rows" : [ { "elements" : [ { "distance" : { "text" : "?", "value" : )"
        + value + R"( }, "duration" : { "text" : "1 min", "value" : 60 }, "status" : "OK" } ] } ], "status" : "OK" })";
}

// The alert a calendar row expects for a record it could not show; leftOut("H1", reason) names H1
// and that reason inside the brackets.
QString leftOut(const char *id, const char *reason)
{
    return u"1 élément du calendrier n'a pas pu être affiché (%1 : %2)."_s.arg(QString::fromLatin1(id),
                                                                              QString::fromUtf8(reason));
}

// Returns the text of the first "leftOutRow" label under root that is not hidden, or an empty
// string when there is none.
QString visibleLeftOutRow(const QWidget *root)
{
    // Shown with its list (a list of a tab not shown is hidden with its tab).
    for (QLabel *row : root->findChildren<QLabel *>(u"leftOutRow"_s)) {
        if (!row->isHidden())
            return row->text();
    }
    return {};
}

} // namespace

QList<Row> rows()
{
    QList<Row> rows;
    // Used for every time out of reach, whether start or end, too large or negative.
    const char *outOfReach = "heures hors du calendrier";
    // The calendar's load: times out of its reach are records that could not
    // be shown, never one part per day; a huge text is shown, cut to its box.
    for (const auto &[name, start, end] :
         {std::tuple{"an end of 1e9", "10", "1e9"}, std::tuple{"an end of 99999999", "10", "99999999"},
          std::tuple{"a start of 1e9", "1e9", "1e9"}, std::tuple{"a start of -999999", "-999999", "11"},
          std::tuple{"an end of -5", "8.5", "-5"}}) {
        // Each row puts H1 out of reach next to a normal A2 from 12 to 13, and expects exactly one
        // left-out alert for H1, with A2 alone among the entries.
        rows.append({u"calendar: "_s + QString::fromLatin1(name), Screen::Calendar, json({appointment(u"H1"_s, QString::fromLatin1(start), QString::fromLatin1(end)),
                     appointment(u"A2"_s, u"12"_s, u"13"_s)}), QStringList{leftOut("H1", outOfReach), u"entries: A2"_s}});
    }
    // 1 << 20 is 1,048,576 characters; the row expects the entry to be listed and the week to
    // paint.
    rows.append({QString::fromUtf8("calendar: an animal name of 1 MB without blanks"), Screen::Calendar, json({appointment(u"W1"_s, u"10"_s, u"11"_s, QString(1 << 20, u'x'))}), QStringList{u"entries: W1"_s}});

    // An editor's load: only the record asked is this editor's.
    rows.append({QString::fromUtf8("client editor: an answer about another client"), Screen::ClientEditor, client(u"13"_s), QStringList{u"banner"_s, u"id 12"_s}});
    // With no id, the answer cannot be matched to client 12, so it fails like an answer about
    // another client.
    rows.append({QString::fromUtf8("client editor: an answer without an id"), Screen::ClientEditor, client(std::nullopt), QStringList{u"banner"_s, u"id 12"_s}});
    // The page is opened for client "12", so only this answer loads; in all three rows the id the
    // save would send stays 12.
    rows.append({QString::fromUtf8("client editor: its own client"), Screen::ClientEditor, client(u"12"_s), QStringList{u"loaded Côté"_s, u"id 12"_s}});

    // A list: its first rows and the count of the rest.
    rows.append({QString::fromUtf8("client editor: 5,000 animals"), Screen::ClientAnimals, animals(5000), QStringList{u"300 rows, the last Animal 299"_s, u"… et 4\u00A0700 autres, non affichés"_s}});
    // The reader writes any text longer than 60 characters as its first ten plus its length, so
    // this expects the tile to hold 1,001 characters of the name.
    rows.append({QString::fromUtf8("client editor: an animal name of 1 MB without blanks"), Screen::ClientAnimals,
                 json({QJsonObject{{"idAnimal", "1"}, {"idClient", "12"}, {"nomAnimal", QString(1 << 20, u'x')},
                                   {"nomRace", "Caniche"}}}),
                 QStringList{u"1 rows, the last xxxxxxxxxx… (1001 characters)"_s}});
    // Three animals fit entirely, so no left-out row is expected.
    rows.append({QString::fromUtf8("client editor: 3 animals"), Screen::ClientAnimals, animals(3), QStringList{u"3 rows, the last Animal 2"_s}});

    // The places search: what a real service sends.
    QStringList many;
    // Descriptions numbered from 0; the row expects only the first five to show as tiles.
    for (int i = 0; i < 50000; ++i)
        many.append(u"%1 Rue King, Sherbrooke"_s.arg(i));
    rows.append({QString::fromUtf8("places: 50,000 suggestions"), Screen::PlacesSearch, predictions(many), QStringList{u"0 Rue King, Sherbrooke"_s, u"1 Rue King, Sherbrooke"_s, u"2 Rue King, Sherbrooke"_s,
                       u"3 Rue King, Sherbrooke"_s, u"4 Rue King, Sherbrooke"_s}});
    // The 1 MB description is expected to show no tile, leaving Magog alone.
    rows.append({QString::fromUtf8("places: a description of 1 MB"), Screen::PlacesSearch, predictions({QString(1 << 20, u'a'), u"Magog"_s}), QStringList{u"Magog"_s}});

    // The distance: refused outside 0 to 10,000 km; no matrix said as such.
    const QString outOfRange = QString::fromUtf8(kDistanceOutOfRangeText);
    // Refused distances expect the out-of-range alert, and the field keeps the 45.50 that the
    // expense loaded with.
    rows.append({QString::fromUtf8("distance: -24,803 m"), Screen::Distance, metres("-24803"), QStringList{outOfRange, u"km 45.50"_s}});
    rows.append({QString::fromUtf8("distance: 1e18 m"), Screen::Distance, metres("1000000000000000000"), QStringList{outOfRange, u"km 45.50"_s}});
    // A page that is not JSON at all expects the alert saying the answer is no matrix.
    rows.append({QString::fromUtf8("distance: a quota page"), Screen::Distance, QByteArray("<html><body>quota exceeded</body></html>"), QStringList{QString::fromUtf8(kDistanceNotAMatrixText), u"km 45.50"_s}});
    // 12,345 m is 12.345 km, shown as 12.35 with two decimals.
    rows.append({QString::fromUtf8("distance: 12,345 m"), Screen::Distance, metres("12345"), QStringList{u"km 12.35"_s}});
    return rows;
}

bool Meeting::start()
{
    return m_responder.start();
}

void Meeting::begin()
{
    StartupAnswers answers;
    // Opening hours 09:00 to 18:00; the reminders answer with an empty list and the invoices with
    // no preset answer.
    answers.param = R"([{"hreOuverture":"09:00","hreFermeture":"18:00"}])";
    answers.invoices.reset();
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    clearCommonStore();
    AppSettings settings = AppSettings::instance();
    // Maps requests go to the responder's root and places requests under its /places/ path, where
    // kPlacesScript is answered.
    settings.mapsBaseUrl = m_responder.baseUrl();
    settings.placesBaseUrl = m_responder.baseUrl() + u"/places/"_s;
    settings.mapsApiKey = u"maps-key"_s;
    AppSettings::setInstance(settings);
    // The same day as kWednesday, so the appointments fall on the current day.
    Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    m_toasts = std::make_unique<ToastRecorder>();
    m_nav = ScreenFixture::showNavigator(QSize(1100, 760));
}

void Meeting::end()
{
    // The navigator is deleted first, then the toast recorder goes and the clock is reset.
    delete m_nav;
    m_nav = nullptr;
    m_toasts.reset();
    Clock::reset();
}

QStringList Meeting::meet(Screen screen, const QByteArray &answer)
{
    switch (screen) {
    case Screen::Calendar:
        return calendarSays(answer);
    case Screen::ClientEditor:
        return clientEditorSays(answer);
    case Screen::ClientAnimals:
        return clientAnimalsSay(answer);
    case Screen::PlacesSearch:
        return placesSearchSays(answer);
    case Screen::Distance:
        return distanceSays(answer);
    }
    // Every enumerator returns inside the switch; this return covers only a value outside them.
    return {};
}

QStringList Meeting::calendarSays(const QByteArray &answer)
{
    // The first pass's answer; the others answer nothing.
    m_responder.answerOnce(kLoad, CannedAnswer::json(answer));
    // Only the first load request gets the hostile answer; later passes get none from this row.
    MainCalendar *screen = pushMainCalendar(m_nav, u"KEY"_s);
    // Waits up to ten seconds for at least three load requests, then up to a minute for the screen
    // to settle; either timeout yields one line that no row expects.
    if (!QTest::qWaitFor([&] { return m_responder.requestsFor(kLoad).size() >= 3; }, 10000)
        || !screenSettles(screen, 60000))
        return {u"the calendar did not settle"_s};
    QStringList said = failureAlertTexts(m_nav);
    QStringList ids;
    // Ids are kept once each, in the order they come, so a record shown as several entries is
    // listed once.
    for (const CalendarCaseHoraire &entry : screen->state().calendarEntryListSingle) {
        if (!ids.contains(entry.idCaseHoraire))
            ids.append(entry.idCaseHoraire);
    }
    said.append(u"entries: "_s + ids.join(u", "_s));
    // What is drawn is drawn: a paint of the week with the entry's box.
    screen->grab();
    return said;
}

QStringList Meeting::clientEditorSays(const QByteArray &answer)
{
    m_responder.answer(u"getClientById.php"_s, CannedAnswer::json(answer));
    m_responder.answer(u"getAnimalFromClientV1.php"_s, CannedAnswer::json("[]"));
    m_responder.answer(u"getCaseHoraireByClient.php"_s, CannedAnswer::json("[]"));
    auto *page = new ClientPage(u"12"_s, u"KEY"_s, u"admin"_s, {u"1"_s}, {u"Sophie"_s}, ParamAppInfo{});
    m_nav->push(page, [](const PageResult &) {});
    auto *banner = page->findChild<LoadFailedBanner *>(u"loadFailedBanner"_s);
    // A missing banner, or neither the banner nor a finished load within ten seconds, yields a
    // single line.
    if (!banner || !QTest::qWaitFor([&] { return banner->isVisible() || page->model()->isLoaded(); }, 10000))
        return {u"the editor did not load"_s};
    // The first line says either "banner" or the loaded family name; the second gives the idClient
    // that the save fields would send, "(none)" when absent.
    QStringList said;
    if (banner->isVisible())
        said.append(u"banner"_s);
    else
        said.append(u"loaded "_s + page->fieldEdit(ClientModel::Field::Nom)->text());
    // The id its save would send: the one it was opened with.
    said.append(u"id "_s + formValue(page->model()->saveFields(), u"idClient"_s).value_or(u"(none)"_s));
    return said;
}

QStringList Meeting::clientAnimalsSay(const QByteArray &answer)
{
    m_responder.answer(u"getClientById.php"_s, CannedAnswer::json(client(u"12"_s)));
    m_responder.answer(u"getAnimalFromClientV1.php"_s, CannedAnswer::json(answer));
    m_responder.answer(u"getCaseHoraireByClient.php"_s, CannedAnswer::json("[]"));
    auto *page = new ClientPage(u"12"_s, u"KEY"_s, u"admin"_s, {u"1"_s}, {u"Sophie"_s}, ParamAppInfo{});
    m_nav->push(page, [](const PageResult &) {});
    // Waits until the model holds an animals list, even an empty one, before opening the tab.
    if (!QTest::qWaitFor([&] { return page->model()->animals().has_value(); }, 10000))
        return {u"the animals did not load"_s};
    page->findChild<QTabWidget *>()->setCurrentIndex(1); // "Animaux", as the user opens it
    QApplication::processEvents();
    const QList<ListTile *> tiles = page->findChildren<ListTile *>(u"animalTile"_s);
    // A long text said by its length.
    QString last = tiles.isEmpty() ? QString() : tiles.last()->texts().value(0);
    // A text of 60 characters or less is shown whole.
    if (last.size() > 60)
        last = last.left(10) + u"… (%1 characters)"_s.arg(last.size());
    QStringList said{u"%1 rows, the last %2"_s.arg(tiles.size()).arg(last)};
    // No row widens the list past the window.
    for (ListTile *tile : tiles) {
        // One row wider than the navigator is enough to report, so the loop stops there.
        if (tile->width() > m_nav->width()) {
            said.append(u"a row wider than the window"_s);
            break;
        }
    }
    if (const QString rest = visibleLeftOutRow(page); !rest.isEmpty())
        said.append(rest);
    return said;
}

QStringList Meeting::placesSearchSays(const QByteArray &answer)
{
    m_responder.answer(kPlacesScript, CannedAnswer::json(answer));
    auto *screen = new Page;
    m_nav->push(screen, [](const PageResult &) {});
    showAutocompleteAddress(screen, u"Rue King"_s, [](const QString &) {}, [](const QString &) {});
    PlacesSearch *search = PlacesSearch::openIn(screen);
    if (!search)
        return {u"no places search"_s};
    // The search is done once a places request has gone out, the search reports no search in
    // progress and no service request is in flight.
    if (!QTest::qWaitFor([&] { return !m_responder.requestsFor(kPlacesScript).isEmpty() && !search->isSearching()
                                       && serviceRequestsInFlight() == 0; }, 10000))
        return {u"the search did not end"_s};
    QApplication::processEvents();
    QStringList said;
    for (ListTile *tile : search->tiles())
        said.append(tile->texts().value(0));
    if (const QString rest = visibleLeftOutRow(search); !rest.isEmpty())
        said.append(rest);
    return said;
}

QStringList Meeting::distanceSays(const QByteArray &answer)
{
    // Expense 42 loads with km "45.5", shown as 45.50, the value the refused rows expect to stay
    // in the field.
    m_responder.answer(u"getCatDepense.php"_s,
                       CannedAnswer::json(R"([{"idCatDepense":"1","descCatDepense":"Loyer","compteComptable":"5200"}])"));
    m_responder.answer(u"getDepenseById.php"_s,
                       CannedAnswer::json(R"([{"idDepense":"42","dateDepense":"2026-12-01","descDepense":"Visite",)"
                                          R"("montantDepense":"10.00","montantTps":"0.50","montantTvq":"1.00",)"
                                          R"("montantTotal":"11.50","adresseDep":"Sherbrooke","adresseDest":"Magog",)"
                                          R"("retourDomicile":"0","km":"45.5","refNum":"","idCatDepense":"1"}])"));
    m_responder.answer(kDistanceScript, CannedAnswer::json(answer));
    auto *page = new DepensePage(u"42"_s, u"KEY"_s, ParamAppInfo{});
    m_nav->push(page, [](const PageResult &) {});
    auto *km = page->findChild<QLineEdit *>(u"distanceKm"_s);
    if (!km || !QTest::qWaitFor([&] { return km->text() == u"45.50"_s; }, 10000))
        return {u"the expense did not load"_s};
    // Pressing calculDistance sends the distance request that receives the hostile answer.
    QTest::mouseClick(page->findChild<QToolButton *>(u"calculDistance"_s), Qt::LeftButton);
    // Ten seconds for the request to be sent and answered; an answer that changes the field needs
    // no further wait.
    if (!QTest::qWaitFor([&] { return !m_responder.requestsFor(kDistanceScript).isEmpty()
                                       && serviceRequestsInFlight() == 0; }, 10000))
        return {u"no distance asked"_s};
    // A distance refused is said by the failure alert, and the field keeps its value.
    if (km->text() == u"45.50"_s)
        (void)QTest::qWaitFor([&] { return !failureAlertTexts(m_nav).isEmpty(); }, 5000);
    // Whatever alerts are showing come first, then the field's value; the wait for the alert above
    // ends after five seconds even if nothing shows.
    QStringList said = failureAlertTexts(m_nav);
    said.append(u"km "_s + km->text());
    return said;
}

} // namespace HostileAnswers
