// The animal editor's model against the scripted responder: its start-up values,
// the load, the totals, the breed field's commit, the date rules and the save
// (the 16 fields, the answers, one save at a time).
#include "animalData.h"
#include "saveViewSpy.h"
#include "../appointments/appointmentData.h"
#include "numberRows.h"
#include "scriptedResponder.h"
#include "toldOnce.h"

#include "clients/animalModel.h"
#include "platform/clock.h"
#include "service/serviceClient.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AnimalData;
using Field = AnimalModel::Field;
using Flag = AnimalModel::Flag;

namespace {

// The save script's name; init scripts no answer for it, so each save test scripts one before
// calling saveAnimal and reads its requests back with requestsFor(kSave).
const QString kSave = QStringLiteral("updateAnimal_V3.php");

// The program's clock stands at a day of its own, late in the evening: a date
// the model takes from "today" is this one, whatever day and hour the test runs.
const QDateTime kNow(QDate(2031, 2, 28), QTime(23, 59, 30));

// Formats kNow's date the way the model's date fields show dates, so with kNow on 2031-02-28 this
// gives "2031-02-28", the DateRappel a new animal starts with.
QString today()
{
    return kNow.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Every slot is a test run after init, and each "_data" slot gives the rows of the slot of the
// same name; the private helpers open models against m_responder.
class TestAnimalModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void newAnimalDefaults();
    void loadFillsTheForm();
    void unreadableEstimates_data();
    void unreadableEstimates();
    void totals_data();
    void totals();
    void raceCommit_data();
    void raceCommit();
    void raceEnter();
    void suggestions_data();
    void suggestions();
    void dateRappelPicker_data();
    void dateRappelPicker();
    void anniversairePicker();

    void saveFieldsInOrder();
    void focusedFieldsCommitBeforeTheSave();
    void numberFieldsHoldNumbers_data();
    void numberFieldsHoldNumbers();
    void totalChangesOnlyByItsOwnRule_data();
    void totalChangesOnlyByItsOwnRule();
    void validation_data();
    void validation();
    void unchangedSaveCancels();
    void saveAnswers_data();
    void saveAnswers();
    void doublePressSavesOnce();
    void saveWithoutAnswerIsReportedAsUnknown_data();
    void saveWithoutAnswerIsReportedAsUnknown();
    void creationOfUnknownOutcomeIsLookedForFirst_data();
    void creationOfUnknownOutcomeIsLookedForFirst();
    void unshownCodesKeepTheirStoredValues();
    void changedElsewhere_data();
    void changedElsewhere();
    void removedElsewhere();

    void namesakeBreeds_data();
    void namesakeBreeds();
private:
    // open builds a model for the given animal id (client "12", key "KEY"), wires a fresh
    // SaveViewSpy to it and waits for the breeds; openExisting also waits for animal 42's record.
    std::unique_ptr<AnimalModel> open(const QString &idAnimal);
    std::unique_ptr<AnimalModel> openExisting();

    // Replaced by a newly started responder in each init, so answers scripted by one test never
    // reach the next.
    ScriptedResponder *m_responder = nullptr;
    // The road's view of each model opened, the last one's in m_view.
    std::vector<std::unique_ptr<SaveViewSpy>> m_views;
    SaveViewSpy *m_view = nullptr;
};

// The clock is pinned first so any date the model takes from today is kNow's. Then the three loads
// every test shares are scripted; a test that needs another answer scripts the same name again, as
// unreadableEstimates does for getAnimalById.php.
void TestAnimalModel::init()
{
    Clock::setNow(kNow);
    delete m_responder;
    m_responder = new ScriptedResponder(this);
    // QVERIFY returns from init on failure, so no test runs against a responder that did not
    // start.
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({animal42()})));
    // The client's animals, which a creation reads before it goes out.
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json("[]"));
    // Views are dropped only here, after the previous test's models are gone, so a model opened
    // earlier in a test keeps a live view when a second one is opened, as in
    // unshownCodesKeepTheirStoredValues.
    m_views.clear();
    m_view = nullptr;
}

// The model's client is "12"; the key "KEY" comes back as the "license" field of each request, as
// newAnimalDefaults checks.
std::unique_ptr<AnimalModel> TestAnimalModel::open(const QString &idAnimal)
{
    auto model = std::make_unique<AnimalModel>(idAnimal, QStringLiteral("12"), QStringLiteral("KEY"), groomerNames());
    // The spy's saving callback forwards to the model's setSaving, so the road's overlay drives
    // the loading flag that saveAnswers reads through isLoading; the raw pointer is used only
    // while the model lives.
    m_views.push_back(std::make_unique<SaveViewSpy>([m = model.get()](bool saving) { m->setSaving(saving); }));
    m_view = m_views.back().get();
    // The view is set before initState, which starts the loads: getRace.php is asked for even with
    // id "0".
    model->road()->setView(m_view);
    model->initState();
    (void)QTest::qWaitFor([&] { return model->races().size() == 3; });
    return model;
}

std::unique_ptr<AnimalModel> TestAnimalModel::openExisting()
{
    // open waits only for the breeds; the record comes by its own request, so the form is read
    // only once animal() holds a value.
    auto model = open(QStringLiteral("42"));
    (void)QTest::qWaitFor([&] { return model->animal().has_value(); });
    return model;
}

// Id "0" is a new animal: no record is read (getRace.php is the only script asked, with the
// license alone), and the form starts with "0" minutes, "0.00" price, today's reminder date and
// empty totals.
void TestAnimalModel::newAnimalDefaults()
{
    auto model = open(QStringLiteral("0"));
    // The title is padded with spaces: 27 characters for a new animal, 28 for "Modif. animal" in
    // loadFillsTheForm.
    QCOMPARE(model->title(), QStringLiteral("Nouvel animal              "));
    QCOMPARE(model->title().size(), 27);
    QCOMPARE(model->text(Field::MinutesExtra), QStringLiteral("0"));
    QCOMPARE(model->text(Field::TarifExtra), QStringLiteral("0.00"));
    QCOMPARE(model->text(Field::NomAnimal), QString());
    QCOMPARE(model->text(Field::DateRappel), today());
    QCOMPARE(model->text(Field::TotalPrix), QString());
    QCOMPARE(model->text(Field::TotalDuree), QString());
    QCOMPARE(model->groomerNames(), (QStringList{"Julie", "Marc"}));
    QVERIFY(!model->isModified());
    QVERIFY(!model->isLoading());
    QCOMPARE(m_responder->scripts(), (QStringList{"getRace.php"}));
    QCOMPARE(m_responder->requests.first().fields, (FormFields{{"license", "KEY"}}));
}

// getAnimalById.php is asked with the license and idAnimal "42"; the record fills each field and
// the three boxes, and filling counts as no change, so isModified stays false.
void TestAnimalModel::loadFillsTheForm()
{
    auto model = openExisting();
    QCOMPARE(model->title(), QStringLiteral("Modif. animal               "));
    QCOMPARE(model->title().size(), 28);
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAnimalById.php")).first().fields,
             (FormFields{{"license", "KEY"}, {"idAnimal", "42"}}));
    QCOMPARE(model->text(Field::DateRappel), QStringLiteral("2025-06-01"));
    QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Filou"));
    QCOMPARE(model->text(Field::Race), QStringLiteral("Caniche"));
    QCOMPARE(model->text(Field::TarifExtra), QStringLiteral("4.00"));
    // The minutes come from soinsTempsExtra, which saveFieldsInOrder sends back as "0.5": 0.5 × 60
    // = 30.
    QCOMPARE(model->text(Field::MinutesExtra), QStringLiteral("30"));
    // The service's estimates plus the animal's extras.
    QCOMPARE(model->text(Field::TotalPrix), QStringLiteral("64.00"));
    // The duration adds up like the price: 90 from tempsEstime plus 30 extra minutes makes 120;
    // the rows of unreadableEstimates show each part alone.
    QCOMPARE(model->text(Field::TotalDuree), QStringLiteral("120"));
    QCOMPARE(model->text(Field::NoteAnimal), QStringLiteral("Mord"));
    QCOMPARE(model->text(Field::Anniversaire), QStringLiteral("2019-04-02"));
    QCOMPARE(model->text(Field::ToilPref), QStringLiteral("Julie"));
    QVERIFY(!model->flag(Flag::Inactif));
    QVERIFY(model->flag(Flag::RappelAutorise));
    QVERIFY(!model->flag(Flag::RappelAEnvoyer));
    QVERIFY(!model->isModified());
}

// An absent or non-numeric value counts for nothing: without tarifEstime the price total is the
// 4.00 extra alone (so the estimate was worth 60.00), without tempsEstime the duration is the 30
// extra minutes, and without soinsTempsExtra the minutes show "0" and the duration is the 90
// estimate alone.
void TestAnimalModel::unreadableEstimates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("totalPrix");
    QTest::addColumn<QString>("totalDuree");
    QTest::addColumn<QString>("minutes");
    QTest::newRow("tarifEstime absent") << "tarifEstime" << QJsonValue() << "4.00" << "120" << "30";
    QTest::newRow("tarifEstime no number") << "tarifEstime" << QJsonValue("n/d") << "4.00" << "120" << "30";
    QTest::newRow("tempsEstime no number") << "tempsEstime" << QJsonValue("abc") << "64.00" << "30" << "30";
    QTest::newRow("soinsTempsExtra absent") << "soinsTempsExtra" << QJsonValue() << "64.00" << "90" << "0";
    QTest::newRow("soinsTempsExtra no number") << "soinsTempsExtra" << QJsonValue("x") << "64.00" << "90" << "0";
}

void TestAnimalModel::unreadableEstimates()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject record = animal42();
    // A null QJsonValue in a row means the key is removed; any other value replaces the record's.
    if (value.isNull())
        record.remove(key);
    else
        record.insert(key, value);
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({record})));
    auto model = openExisting();
    // The name is checked to show the record was still read, so a bad estimate spoils only its own
    // total.
    QTRY_COMPARE(model->text(Field::NomAnimal), QStringLiteral("Filou"));
    QTEST(model->text(Field::TotalPrix), "totalPrix");
    QTEST(model->text(Field::TotalDuree), "totalDuree");
    QTEST(model->text(Field::MinutesExtra), "minutes");
    QCOMPARE(model->text(Field::NoteAnimal), QStringLiteral("Mord"));
}

// For a new animal the totals are the breed's plus the extras: Caniche adds 10.00 and 45 minutes
// ("12,5" gives 12.50 + 10.00 = 22.50, and 30 + 45 = 75), Caniche nain 8.00 and 30 (-3 gives 5.00,
// -10 gives 20), and an unknown breed gives 0.00 and 0 whatever the extras.
void TestAnimalModel::totals_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("tarif");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("tarifShown");
    QTest::addColumn<QString>("totalPrix");
    QTest::addColumn<QString>("minutesShown");
    QTest::addColumn<QString>("totalDuree");
    QTest::newRow("comma") << "Caniche" << "12,5" << "30" << "12.50" << "22.50" << "30" << "75";
    // Letters stay for the save to refuse, and give no total.
    QTest::newRow("no number") << "Caniche" << "abc" << "0" << "abc" << "" << "0" << "45";
    // Minutes become whole ones when the field is left: "12.5" shows "13", and 13 + 45 = 58.
    QTest::newRow("half minute") << "Caniche" << "0" << "12.5" << "0.00" << "10.00" << "13" << "58";
    QTest::newRow("no breed") << "Inconnu" << "12,5" << "30" << "12.50" << "0.00" << "30" << "0";
    QTest::newRow("negative extras") << "Caniche nain" << "-3" << "-10" << "-3.00" << "5.00" << "-10" << "20";
}

// Each number field is edited while focused and then left, and the shown text is tidied by then:
// "12,5" shows "12.50" and "0" shows "0.00".
void TestAnimalModel::totals()
{
    QFETCH(QString, race);
    auto model = open(QStringLiteral("0"));
    model->setText(Field::Race, race);
    model->setFocused(Field::TarifExtra, true);
    // The price field is edited twice while focused: first with "12,5" for the comma row and empty
    // for the others, then with the row's own text.
    model->editText(Field::TarifExtra, QTest::currentDataTag() == QByteArray("comma") ? "12,5" : "");
    QFETCH(QString, tarif);
    model->editText(Field::TarifExtra, tarif);
    model->setFocused(Field::TarifExtra, false);
    QFETCH(QString, minutes);
    model->setFocused(Field::MinutesExtra, true);
    model->editText(Field::MinutesExtra, minutes);
    model->setFocused(Field::MinutesExtra, false);
    QTEST(model->text(Field::TarifExtra), "tarifShown");
    QTEST(model->text(Field::TotalPrix), "totalPrix");
    QTEST(model->text(Field::MinutesExtra), "minutesShown");
    QTEST(model->text(Field::TotalDuree), "totalDuree");
    QVERIFY(model->isModified());
}

// Leaving the breed field picks the breed the text names, ignoring case and accents, or one whose
// name contains it ("cani" gives Caniche); the totals then use that breed with Filou's extras
// (10.00 + 4.00 = 14.00, 45 + 30 = 75). An unknown name stays as typed with the service's totals
// and an alert, and an emptied field gives 0.00 and 0.
void TestAnimalModel::raceCommit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("totalPrix");
    QTest::addColumn<QString>("totalDuree");
    QTest::addColumn<bool>("alert");
    QTest::newRow("contained") << "cani" << "Caniche" << "14.00" << "75" << false;
    QTest::newRow("accent and case") << QString::fromUtf8("canîche") << "Caniche" << "14.00" << "75" << false;
    QTest::newRow("exact second") << "CANICHE NAIN" << "Caniche nain" << "12.00" << "60" << false;
    QTest::newRow("accent dropped") << "bichon frise" << QString::fromUtf8("Bichon Frisé") << "9.00" << "45" << false;
    QTest::newRow("unknown") << "Labrador" << "Labrador" << "64.00" << "120" << true;
    QTest::newRow("emptied") << "" << "" << "0.00" << "0" << false;
}

void TestAnimalModel::raceCommit()
{
    QFETCH(QString, typed);
    auto model = openExisting();
    QSignalSpy alerts(model.get(), &AnimalModel::alertRequested);
    QSignalSpy focus(model.get(), &AnimalModel::focusRequested);
    model->setFocused(Field::Race, true);
    model->editText(Field::Race, typed);
    model->setFocused(Field::Race, false);
    // onRaceChanged gets what raceValue makes of the typed text, which is what the breed field
    // reports when it is left.
    model->onRaceChanged(model->raceValue(typed));
    QTEST(model->text(Field::Race), "shown");
    QTEST(model->text(Field::TotalPrix), "totalPrix");
    QTEST(model->text(Field::TotalDuree), "totalDuree");
    QFETCH(bool, alert);
    QCOMPARE(alerts.size(), alert ? 1 : 0);
    QCOMPARE(focus.size(), alert ? 1 : 0);
    // An unknown breed is alerted with an empty title, the message and a "fermer" button, focus is
    // asked back for the field, and validate then marks the field as required.
    if (alert) {
        QCOMPARE(alerts.first().at(0).toString(), QString());
        QCOMPARE(alerts.first().at(1).toString(), QStringLiteral("Race inexistante"));
        QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("fermer"));
        QCOMPARE(model->validate().value(Field::Race), QStringLiteral("champ obligatoire"));
    }
    QVERIFY(model->isModified());
}

// Enter commits the breed just as leaving does: "nain" becomes "Caniche nain", while "Labrador"
// stays as typed and raises one alert.
void TestAnimalModel::raceEnter()
{
    auto model = open(QStringLiteral("0"));
    QSignalSpy alerts(model.get(), &AnimalModel::alertRequested);
    model->editText(Field::Race, QStringLiteral("nain"));
    model->onRaceSubmitted();
    QCOMPARE(model->text(Field::Race), QStringLiteral("Caniche nain"));
    model->editText(Field::Race, QStringLiteral("Labrador"));
    model->onRaceSubmitted();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(model->text(Field::Race), QStringLiteral("Labrador"));
}

// The list offered under the breed field keeps each breed whose name contains the text, ignoring
// case and accents on either side; an empty text offers every breed.
void TestAnimalModel::suggestions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty offers all") << "" << QStringList{QString::fromUtf8("Bichon Frisé"), "Caniche", "Caniche nain"};
    QTest::newRow("case") << "CANI" << QStringList{"Caniche", "Caniche nain"};
    QTest::newRow("accent typed") << QString::fromUtf8("frisé") << QStringList{QString::fromUtf8("Bichon Frisé")};
    QTest::newRow("accent not typed") << "frise" << QStringList{QString::fromUtf8("Bichon Frisé")};
    QTest::newRow("none") << "lab" << QStringList{};
}

void TestAnimalModel::suggestions()
{
    QFETCH(QString, text);
    QList<RaceInfo> list;
    for (const QJsonValue &value : QJsonDocument::fromJson(races()).array())
        list.append(*RaceInfo::fromJson(value.toObject()));
    QStringList names;
    for (const RaceInfo &race : AnimalModel::getFilteredListRaceInfo(list, text))
        names.append(*race.nomRaceFr);
    QTEST(names, "names");

    // At most 200, the first ones of the list.
    QList<RaceInfo> many;
    // The list is capped at 200 breeds, kept in their order: of 250 names, "Race 0" to "Race 199"
    // are offered.
    for (int i = 0; i < 250; ++i) {
        RaceInfo race;
        race.nomRaceFr = QStringLiteral("Race %1").arg(i);
        many.append(race);
    }
    const QList<RaceInfo> offered = AnimalModel::getFilteredListRaceInfo(many, QString());
    QCOMPARE(offered.size(), 200);
    QCOMPARE(*offered.last().nomRaceFr, QStringLiteral("Race 199"));
}

// The reminder picker opens only when both boxes are ticked. It opens at the field's date, or at
// kNow's date when the text is empty or no valid date, as "2025-13-45" is; with either box off the
// tap gives no date.
void TestAnimalModel::dateRappelPicker_data()
{
    QTest::addColumn<bool>("autorise");
    QTest::addColumn<bool>("aEnvoyer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("opensAt");
    QTest::newRow("both") << true << true << "2025-06-01" << QDate(2025, 6, 1);
    QTest::newRow("both, empty") << true << true << "" << kNow.date();
    QTest::newRow("both, no date") << true << true << "2025-13-45" << kNow.date();
    QTest::newRow("allowed only") << true << false << "2025-06-01" << QDate();
    QTest::newRow("to send only") << false << true << "2025-06-01" << QDate();
    QTest::newRow("none") << false << false << "2025-06-01" << QDate();
}

void TestAnimalModel::dateRappelPicker()
{
    QFETCH(bool, autorise);
    QFETCH(bool, aEnvoyer);
    QFETCH(QString, text);
    QFETCH(QDate, opensAt);
    auto model = open(QStringLiteral("0"));
    model->setFlag(Flag::RappelAutorise, autorise);
    model->setFlag(Flag::RappelAEnvoyer, aEnvoyer);
    model->setText(Field::DateRappel, text);
    // dateRappelTapped gives the date the picker opens at, or nullopt when no picker is to open.
    const std::optional<QDate> start = model->dateRappelTapped();
    QCOMPARE(start.has_value(), opensAt.isValid());
    if (start)
        QCOMPARE(*start, opensAt);
    // Ticking the boxes changes no date.
    QCOMPARE(model->text(Field::DateRappel), text);
    // A chosen date is written as yyyy-MM-dd whatever the boxes say.
    model->onDateRappelChosen(QDate(2026, 2, 3));
    QCOMPARE(model->text(Field::DateRappel), QStringLiteral("2026-02-03"));
}

void TestAnimalModel::anniversairePicker()
{
    auto model = openExisting();
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>(QDate(2019, 4, 2)));
    model->onAnniversaireChosen(QDate(2020, 1, 9));
    QCOMPARE(model->text(Field::Anniversaire), QStringLiteral("2020-01-09"));
    QVERIFY(model->isModified());
    // "Effacer", whose tap also reaches the field: no picker, then the next tap opens it.
    model->onEffacerAnniversaire();
    QCOMPARE(model->text(Field::Anniversaire), QString());
    QCOMPARE(model->anniversaireTapped(), std::nullopt);
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>(QDate(2000, 1, 1)));
    // Text that holds no date opens the picker at 2000-01-01 too, as an empty field does.
    model->setText(Field::Anniversaire, QStringLiteral("bientôt"));
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>(QDate(2000, 1, 1)));
}

// saveFields gives the 16 fields in a set order, and the request carries that exact list, order
// included: with Inactif ticked "actif" goes out as "0", the minutes go out in hours ("30" as
// "0.5"), and the chosen groomer goes out as toiletteurPref.
void TestAnimalModel::saveFieldsInOrder()
{
    auto model = openExisting();
    model->setFlag(Flag::Inactif, true);
    model->setFlag(Flag::RappelAEnvoyer, true);
    model->onSelectToiletteur(QStringLiteral("Marc"));
    const FormFields expected{
        {"license", "KEY"},
        {"idAnimal", "42"},
        {"actif", "0"},
        {"idClient", "12"},
        {"nomAnimal", "Filou"},
        {"idRace", "7"},
        {"tarifExtra", "4.00"},
        {"soinsTempsExtra", "0.5"},
        {"noteAnimal", "Mord"},
        {"rappelAutorise", "1"},
        {"rappelAEnvoyer", "1"},
        {"dateRappel", "2025-06-01"},
        {"codeDegriffe", ""},
        {"codeDifficulte", ""},
        {"anniversaireAnimal", "2019-04-02"},
        {"toiletteurPref", "Marc"},
    };
    QCOMPARE(model->saveFields(), expected);
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    model->saveAnimal();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).first().fields, expected);
}

// A save commits the fields still being typed in: "canîche nain" resolves to Caniche nain (idRace
// "9"), "12,5" is sent as "12.50", and "20.4" minutes become 20, sent as 20 / 60 =
// 0.3333333333333333 hours. The breed field is never left, and the minutes field is never focused.
void TestAnimalModel::focusedFieldsCommitBeforeTheSave()
{
    auto model = openExisting();
    // Typed and still focused: the breed is the one the field reads, accents aside.
    model->setFocused(Field::Race, true);
    model->editText(Field::Race, QString::fromUtf8("canîche nain"));
    model->setFocused(Field::TarifExtra, true);
    model->editText(Field::TarifExtra, QStringLiteral("12,5"));
    model->editText(Field::MinutesExtra, QStringLiteral("20.4"));
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    model->saveAnimal();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    const RecordedRequest request = m_responder->requestsFor(kSave).first();
    QCOMPARE(request.field(QStringLiteral("idRace")), QStringLiteral("9"));
    QCOMPARE(request.field(QStringLiteral("tarifExtra")), QStringLiteral("12.50"));
    QCOMPARE(request.field(QStringLiteral("soinsTempsExtra")), QStringLiteral("0.3333333333333333"));
    QCOMPARE(model->text(Field::Race), QStringLiteral("Caniche nain"));
}

// Rows for the two number fields come from NumberRows with the columns fetched below: the text
// typed, whether the field is left, the form key and text sent, or the message of a refused row;
// each field's range constant bounds what it takes.
void TestAnimalModel::numberFieldsHoldNumbers_data()
{
    using NumberRows::kMoneyRange;
    using NumberRows::kSignedMinutesRange;
    NumberRows::add({{"Tarif extra", int(Field::TarifExtra), "12,5", "tarifExtra", "12.50", kMoneyRange,
                      NumberRows::kMoneyRows},
                     {"Minutes extra", int(Field::MinutesExtra), "20.4", "soinsTempsExtra", "0.3333333333333333",
                      kSignedMinutesRange, NumberRows::kSignedMinutesRows}});
}

// A row with a null sentAs is refused: the message sits on that field, the text stays as typed,
// the totals stay at the service's 64.00 and 120, and nothing is sent. Any other row passes
// validation and goes out under sentAs.
void TestAnimalModel::numberFieldsHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, sentAs);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    model->setFocused(Field(field), true);
    model->editText(Field(field), typed);
    if (left)
        model->setFocused(Field(field), false);
    // Made just before the save, so the spy counts only the validation this save shows.
    QSignalSpy shown(model.get(), &AnimalModel::validationShown);
    model->saveAnimal();
    QCOMPARE(shown.count(), 1);
    const auto messages = shown.first().first().value<AnimalModel::Messages>();
    if (sentAs.isNull()) {
        QCOMPARE(messages.value(Field(field)), message);
        QCOMPARE(model->text(Field(field)), typed); // as typed, never a zero
        // No total is made of a text that holds no number within its range.
        QCOMPARE(model->text(Field::TotalPrix), QStringLiteral("64.00"));
        QCOMPARE(model->text(Field::TotalDuree), QStringLiteral("120"));
        QVERIFY(!model->isLoading());
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        return;
    }
    QVERIFY(messages.isEmpty());
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).first().field(sentAs), sent);
}

// Minutes that are a number recompute the duration from the breed, Caniche's 45 + 45 = 90, while
// the price keeps the service's 64.00; letters leave 120 in place, whether the field is focused or
// left.
void TestAnimalModel::totalChangesOnlyByItsOwnRule_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("totalDuree");
    // Filou: the service's estimates make 64.00 and 120; Caniche's own extras
    // would make 14.00 with "Tarif extra" 4.00.
    QTest::newRow("letters, focused") << "abc" << false << "120";
    QTest::newRow("letters, left") << "abc" << true << "120";
    QTest::newRow("a number, focused") << "45" << false << "90";
    QTest::newRow("a number, left") << "45" << true << "90";
}

void TestAnimalModel::totalChangesOnlyByItsOwnRule()
{
    QFETCH(QString, minutes);
    QFETCH(bool, left);
    auto model = openExisting();
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    // Only "Minutes extra" is touched: "Total prix" keeps the service's estimate,
    // whether the save is refused or sent.
    model->setFocused(Field::MinutesExtra, true);
    model->editText(Field::MinutesExtra, minutes);
    if (left)
        model->setFocused(Field::MinutesExtra, false);
    model->saveAnimal();
    QCOMPARE(model->text(Field::TotalPrix), QStringLiteral("64.00"));
    QTEST(model->text(Field::TotalDuree), "totalDuree");
}

// Each row empties one required field, or names a breed missing from the list; the save must mark
// that field alone.
void TestAnimalModel::validation_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("no name") << int(Field::NomAnimal) << "";
    QTest::newRow("no price extra") << int(Field::TarifExtra) << "";
    QTest::newRow("no minutes") << int(Field::MinutesExtra) << "";
    QTest::newRow("no breed") << int(Field::Race) << "";
    QTest::newRow("unknown breed") << int(Field::Race) << "Labrador";
}

void TestAnimalModel::validation()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    auto model = openExisting();
    QSignalSpy shown(model.get(), &AnimalModel::validationShown);
    model->editText(Field(field), text);
    // setModified takes the save past the unchanged check, which would otherwise close with
    // "cancel" (see unchangedSaveCancels) before any validation.
    model->setModified();
    model->saveAnimal();
    QCOMPARE(shown.size(), 1);
    const auto messages = shown.first().first().value<AnimalModel::Messages>();
    QCOMPARE(messages.keys(), QList<Field>{Field(field)});
    QCOMPARE(messages.value(Field(field)), QStringLiteral("champ obligatoire"));
    // A refused save reaches no script: no request is in flight and none was recorded.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QCOMPARE(m_responder->requestsFor(kSave).size(), 0);
}

// Saving a form that was never changed closes the editor with "cancel" and sends nothing.
void TestAnimalModel::unchangedSaveCancels()
{
    auto model = openExisting();
    model->saveAnimal();
    QCOMPARE(m_view->closes, QStringList{QStringLiteral("cancel")});
    QCOMPARE(serviceRequestsInFlight(), 0);
    QCOMPARE(m_responder->requestsFor(kSave).size(), 0);
}

// The save's text answer decides the outcome: "succes~42" closes with "saved", "doublon" alerts
// about a duplicate phone, and any other text is alerted after "Erreur de sauvegarde" with nothing
// between, so "erreur: base" gives "Erreur de sauvegardeerreur: base".
void TestAnimalModel::saveAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("closedWith");
    QTest::addColumn<QString>("alert");
    QTest::newRow("success") << QByteArray("succes~42") << "saved" << "";
    QTest::newRow("duplicate") << QByteArray("doublon") << "" << QString::fromUtf8("doublon de téléphone");
    QTest::newRow("error") << QByteArray("erreur: base") << "" << "Erreur de sauvegardeerreur: base";
}

void TestAnimalModel::saveAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, closedWith);
    QFETCH(QString, alert);
    auto model = openExisting();
    model->editText(Field::NomAnimal, QStringLiteral("Filou II"));
    m_responder->answer(kSave, CannedAnswer::text(answer));
    model->saveAnimal();
    // The loading flag is up while the save is out and down once its answer is dealt with, through
    // the spy's setSaving wired in open.
    QVERIFY(model->isLoading());
    QTRY_COMPARE(m_view->closes.size() + m_view->alerts.size(), 1);
    QVERIFY(!model->isLoading());
    if (closedWith.isEmpty()) {
        QVERIFY(m_view->closes.isEmpty());
        // A refusal waits for "OK".
        QCOMPARE(m_view->alerts, QStringList{alert});
        QVERIFY(model->isModified());
        QCOMPARE(model->text(Field::NomAnimal), QStringLiteral("Filou II"));
    } else {
        QCOMPARE(m_view->closes, QStringList{closedWith});
        QVERIFY(m_view->alerts.isEmpty());
    }
}

// The answer is held for 200 ms so the second press comes while the first save is out, and only
// one request goes; once that save is over, a third press sends again.
void TestAnimalModel::doublePressSavesOnce()
{
    auto model = openExisting();
    model->editText(Field::NomAnimal, QStringLiteral("Filou II"));
    CannedAnswer slow = CannedAnswer::text("doublon");
    slow.delayMs = 200;
    m_responder->answer(kSave, slow);
    model->saveAnimal();
    model->saveAnimal();
    QVERIFY(model->isSaving());
    // Closed (its gate stays shut then), or the save over with the editor open.
    QTRY_VERIFY(!m_view->closes.isEmpty() || !model->isSaving());
    // Waits for the service's requests to end, so the count of 1 is not read while another request
    // could still go out.
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    model->saveAnimal();
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 2);
}

// Three ways a save gets no answer it can read, each named by the token given to
// withoutReadableAnswer.
void TestAnimalModel::saveWithoutAnswerIsReportedAsUnknown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("timed out") << "hung";
    QTest::newRow("cut after the request") << "cut";
    QTest::newRow("answer that cannot be read") << "unreadable";
}

void TestAnimalModel::saveWithoutAnswerIsReportedAsUnknown()
{
    QFETCH(QString, how);
    // The responder is set up as the service again, with 1, before the model opens; the alert
    // below is waited for up to 10000 ms.
    m_responder->useAsService(1);
    auto model = openExisting();
    model->editText(Field::NomAnimal, QStringLiteral("Filou II"));
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(how));
    model->saveAnimal();
    // Said in an alert that waits for "OK", and the opener asks again.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->alerts, QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)}, 10000);
    QVERIFY(m_view->notices.isEmpty());
    // The opener is told "saved" although the outcome is unknown, so it asks again, and no passing
    // notice is given.
    QCOMPARE(m_view->told, QStringList{QStringLiteral("saved")});
    QVERIFY(!model->isLoading());
    QVERIFY(!model->isSaving());
}

void TestAnimalModel::creationOfUnknownOutcomeIsLookedForFirst_data()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("made: taken, then updated") << true;
    QTest::newRow("not made: one creation") << false;
}

// A new animal whose first send got no answer: the next save first reads the client's animals with
// addNew "0", and takes one that was absent before the first send and matches the name and breed.
// Failing that it asks, and on "ENVOYER" sends a creation again.
void TestAnimalModel::creationOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(bool, made);
    const QString lookup = QStringLiteral("getAnimalFromClientV1.php");
    auto model = open(QStringLiteral("0"));
    model->editText(Field::NomAnimal, QStringLiteral("Biscuit"));
    model->editText(Field::Race, QStringLiteral("Caniche"));
    // Enter commits "Caniche", so the creation goes out with idRace "7".
    model->onRaceSubmitted();
    // An older Biscuit that looks the same, there before the first send, and
    // one of another breed.
    QJsonObject older{{"idAnimal", "41"}, {"idClient", "12"}, {"nomAnimal", "Biscuit"}, {"idRace", "7"},
                      {"note", ""}, {"toiletteurPref", ""}};
    QJsonObject other = older;
    other["idAnimal"] = "43";
    other["idRace"] = "9";
    // The lookup is asked once before the first send, so older and other are known as there before
    // it.
    m_responder->answer(lookup, CannedAnswer::json(json({older, other})));
    m_responder->useAsService(1);
    m_responder->answer(kSave, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    model->saveAnimal();
    QTRY_COMPARE_WITH_TIMEOUT(m_view->alerts.size(), 1, 10000);
    QCOMPARE(m_view->alerts, QStringList{QString::fromUtf8(kSaveOutcomeUnknownText)});
    QCOMPARE(m_view->told, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_responder->requestsFor(lookup).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    // From here a send succeeds, so any later send in the rows below closes the editor.
    m_responder->answer(kSave, CannedAnswer::text("succes"));
    const RecordedRequest sent = m_responder->requestsFor(kSave).first();
    QCOMPARE(sent.field("idRace"), QStringLiteral("7"));
    QJsonObject biscuit = older;
    biscuit["idAnimal"] = "44";
    // The made row adds Biscuit 44, absent from the first lookup; the other row gets the same two
    // animals again.
    m_responder->answer(lookup, CannedAnswer::json(made ? json({older, other, biscuit}) : json({older, other})));
    m_view->alerts.clear();
    m_view->answers = {1}; // "ENVOYER", should the user be asked
    model->saveAnimal();
    QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 2);
    QCOMPARE(m_responder->requestsFor(lookup).at(1).fields,
             (FormFields{{"license", "KEY"}, {"idClient", "12"}, {"addNew", "0"}}));
    if (!made) {
        // The older Biscuit is not taken for it: the user is asked, and sends it again.
        QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
        QCOMPARE(m_view->questions, QStringList{QString::fromUtf8(SaveRoad::kNotFoundQuestion)});
        QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
        QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("idAnimal")), QStringLiteral("0"));
        // One time-out later the animals are read once more: one new, nothing to say.
        QTRY_COMPARE_WITH_TIMEOUT(m_responder->requestsFor(lookup).size(), 3, 10000);
        QVERIFY(serviceRequestsSettle());
        // lasting is the list shared with every alert function the road took from the spy, so an
        // empty list covers alerts made after the editor closed too.
        QVERIFY(m_view->lasting->isEmpty());
        return;
    }
    // The made animal is taken with no send: the model now edits 44, and its title turns to
    // "Modif. animal".
    QTRY_COMPARE(m_view->alerts, QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QCOMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(model->animalId(), QStringLiteral("44"));
    QCOMPARE(model->title(), QStringLiteral("Modif. animal               "));
    // A later edit goes to the animal made.
    model->editText(Field::NoteAnimal, QStringLiteral("Craintif"));
    model->saveAnimal();
    QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_responder->requestsFor(kSave).size(), 2);
    QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("idAnimal")), QStringLiteral("44"));
    QCOMPARE(m_responder->requestsFor(kSave).last().field(QStringLiteral("noteAnimal")), QStringLiteral("Craintif"));
}

// codeDegriffe and codeDifficulte, which no field shows, are sent from the record read again at
// save time: "3" at opening, "4" stored since, and "4" sent, with "D2" kept.
void TestAnimalModel::unshownCodesKeepTheirStoredValues()
{
    // Stored with codes the form does not show, changed elsewhere since it opened.
    QJsonObject stored = animal42();
    stored["codeDegriffe"] = "D2";
    stored["codeDifficulte"] = "3";
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({stored})));
    auto model = openExisting();
    stored["codeDifficulte"] = "4";
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({stored})));
    m_responder->answer(kSave, CannedAnswer::text("succes"));
    model->editText(Field::NoteAnimal, QStringLiteral("Mord, parfois"));
    model->saveAnimal();
    QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    const RecordedRequest sent = m_responder->requestsFor(kSave).first();
    QCOMPARE(sent.field(QStringLiteral("codeDegriffe")), QStringLiteral("D2"));
    QCOMPARE(sent.field(QStringLiteral("codeDifficulte")), QStringLiteral("4"));
    QCOMPARE(sent.field(QStringLiteral("noteAnimal")), QStringLiteral("Mord, parfois"));

    // A new animal sends them empty.
    auto fresh = open(QStringLiteral("0"));
    // A new animal has no stored record, so both codes are present in the fields as empty strings,
    // not left out.
    QCOMPARE(formValue(fresh->saveFields(), QStringLiteral("codeDegriffe")), std::optional<QString>(QString()));
    QCOMPARE(formValue(fresh->saveFields(), QStringLiteral("codeDifficulte")), std::optional<QString>(QString()));
}

void TestAnimalModel::changedElsewhere_data()
{
    // What another desk stored since the editor opened, what the user types
    // here in "Tarif extra" (empty: nothing), the answer to the question (-1:
    // none asked), the fields sent (none: nothing sent) and the totals then.
    QTest::addColumn<QVariantMap>("elsewhere");
    QTest::addColumn<QString>("typedTarif");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QVariantMap>("sent");
    QTest::addColumn<QString>("totalPrix");
    QTest::addColumn<QString>("totalDuree");
    // Fields changed only elsewhere are taken into the form and its totals: Bichon Frisé gives
    // 5.00 + 4.00 = 9.00 and 15 + 30 = 45, and tarifExtra "6" with 1.0 hour gives 10.00 + 6.00 =
    // 16.00 and 45 + 60 = 105.
    QTest::newRow("breed elsewhere: the totals follow")
        << QVariantMap{{"idRace", "5"}, {"nomRace", QString::fromUtf8("Bichon Frisé")}} << QString() << -1
        << QVariantMap{{"idRace", "5"}, {"noteAnimal", "Mord fort"}, {"tarifExtra", "4.00"}} << "9.00" << "45";
    QTest::newRow("extras and a box elsewhere")
        << QVariantMap{{"tarifExtra", "6"}, {"soinsTempsExtra", "1.0"}, {"rappelAEnvoyer", "1"}} << QString() << -1
        << QVariantMap{{"tarifExtra", "6.00"}, {"soinsTempsExtra", "1.0"}, {"rappelAEnvoyer", "1"},
                       {"noteAnimal", "Mord fort"}}
        << "16.00" << "105";
    // A field changed on both sides is asked about: button 1 keeps "8.00" (10.00 + 8.00 = 18.00),
    // 2 takes "6.00" (16.00), and 0 cancels and sends nothing, leaving the typed text and its
    // total.
    QTest::newRow("both: keep mine") << QVariantMap{{"tarifExtra", "6"}} << QStringLiteral("8.00") << 1
                                     << QVariantMap{{"tarifExtra", "8.00"}} << "18.00" << "120";
    QTest::newRow("both: take theirs") << QVariantMap{{"tarifExtra", "6"}} << QStringLiteral("8.00") << 2
                                       << QVariantMap{{"tarifExtra", "6.00"}} << "16.00" << "120";
    QTest::newRow("both: cancel") << QVariantMap{{"tarifExtra", "6"}} << QStringLiteral("8.00") << 0 << QVariantMap{}
                                  << "18.00" << "120";
}

// The stored record is changed after the editor opens, so only the read the save makes sees it.
void TestAnimalModel::changedElsewhere()
{
    QFETCH(QVariantMap, elsewhere);
    QFETCH(QString, typedTarif);
    QFETCH(int, answer);
    QFETCH(QVariantMap, sent);
    QFETCH(QString, totalPrix);
    QFETCH(QString, totalDuree);
    auto model = openExisting();
    QJsonObject stored = animal42();
    for (auto it = elsewhere.constBegin(); it != elsewhere.constEnd(); ++it)
        stored[it.key()] = it.value().toString();
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json(json({stored})));
    m_responder->answer(kSave, CannedAnswer::text("succes"));
    model->editText(Field::NoteAnimal, QStringLiteral("Mord fort"));
    if (!typedTarif.isEmpty()) {
        model->setFocused(Field::TarifExtra, true);
        model->editText(Field::TarifExtra, typedTarif);
        model->setFocused(Field::TarifExtra, false);
    }
    if (answer >= 0)
        m_view->answers = {answer};
    model->saveAnimal();
    // Closed (its gate stays shut then), or the save over with the editor open.
    QTRY_VERIFY(!m_view->closes.isEmpty() || !model->isSaving());
    QVERIFY(serviceRequestsSettle());
    if (answer < 0) {
        QVERIFY(m_view->questions.isEmpty());
    } else {
        // The question names the field, the value typed here and the stored one shown as a price,
        // with "6" shown as "6.00".
        QCOMPARE(m_view->questions,
                 QStringList{QString::fromUtf8("Cet animal a été modifié ailleurs depuis son ouverture.\n\nTarif extra\nici : ")
                             + typedTarif + QStringLiteral("\nailleurs : 6.00")});
    }
    QCOMPARE(model->text(Field::TotalPrix), totalPrix);
    QCOMPARE(model->text(Field::TotalDuree), totalDuree);
    if (sent.isEmpty()) {
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        QVERIFY(m_view->closes.isEmpty());
        QCOMPARE(model->text(Field::TarifExtra), typedTarif);
        return;
    }
    QCOMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    const RecordedRequest request = m_responder->requestsFor(kSave).first();
    // A sent save holds all 16 fields, not only the changed ones.
    QCOMPARE(request.fields.size(), 16);
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it)
        QCOMPARE(request.field(it.key()), it.value().toString());
}

// When the record read again is gone (an empty list), nothing is saved and an alert says so, yet
// the opener is still told "saved" and the form stays modified.
void TestAnimalModel::removedElsewhere()
{
    auto model = openExisting();
    m_responder->answer(QStringLiteral("getAnimalById.php"), CannedAnswer::json("[]"));
    m_responder->answer(kSave, CannedAnswer::text("succes"));
    model->editText(Field::NoteAnimal, QStringLiteral("Mord fort"));
    model->saveAnimal();
    QTRY_COMPARE(m_view->alerts,
                 QStringList{QString::fromUtf8("Cet animal a été supprimé ailleurs : rien n'a été enregistré.")});
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder->requestsFor(kSave).isEmpty());
    QVERIFY(m_view->closes.isEmpty());
    QCOMPARE(m_view->told, QStringList{QStringLiteral("saved")});
    QVERIFY(model->isModified());
}

// Two breeds "Caniche", a cat's (11) listed before the dog's (7), Filou's own.
void TestAnimalModel::namesakeBreeds_data()
{
    // The rows are shared with the appointment tests: the ids of the cat's Caniche, the dog's
    // Caniche and Filou's Bichon, and the price total each choice gives with Filou's 4.00 extra,
    // such as 20 + 4.00 = 24.00 for "11".
    AppointmentData::addNamesakeBreedRows("11", "7", "5", {"24.00", "14.00", "9.00", "64.00"});
}

void TestAnimalModel::namesakeBreeds()
{
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(QString, idRace);
    QFETCH(QString, total);
    // The fourth value of each race is its price: 20, 10 and 5 plus Filou's 4.00 give the rows'
    // 24.00, 14.00 and 9.00.
    m_responder->answer(QStringLiteral("getRace.php"),
                        CannedAnswer::json(json({race("11", "Caniche", "0", "20"), race("7", "Caniche", "0.75", "10"),
                                                 race("5", QString::fromUtf8("Bichon Frisé"), "0.25", "5")})));
    auto model = openExisting();
    // Both the record and the three breeds scripted here must be in before typing, since this list
    // replaces the one init scripts.
    QTRY_VERIFY(model->animal().has_value() && model->races().size() == 3);
    AppointmentData::typeBreed(*model, picked, typed);
    // What the field reports when left.
    if (!typed.isEmpty())
        model->onRaceChanged(model->raceValue(model->text(Field::Race)));
    model->editText(Field::NoteAnimal, QStringLiteral("une note"));
    m_responder->answer(kSave, CannedAnswer::text("succes~42"));
    QSignalSpy shown(model.get(), &AnimalModel::validationShown);
    model->saveAnimal();
    // A row with no idRace leaves the name ambiguous between the two Caniche: the save is refused
    // with kAmbiguousRace on the breed field.
    if (idRace.isEmpty()) {
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().value<AnimalModel::Messages>().value(Field::Race),
                 QString::fromUtf8(AnimalModel::kAmbiguousRace));
        QVERIFY(m_responder->requestsFor(kSave).isEmpty());
        return;
    }
    QTRY_COMPARE(m_responder->requestsFor(kSave).size(), 1);
    QCOMPARE(m_responder->requestsFor(kSave).first().field(QStringLiteral("idRace")), idRace);
    QCOMPARE(model->text(Field::TotalPrix), total);
}

// The tests run under a QCoreApplication, the instance SaveViewSpy::ask posts its answers through,
// so each answer reaches the road on a later turn of the event loop.
QTEST_GUILESS_MAIN(TestAnimalModel)
#include "tst_animalModel.moc"
