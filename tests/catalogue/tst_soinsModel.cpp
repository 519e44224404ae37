// The care-service editor's state: defaults, the breeds of the species and their
// selection, the save's checks and the form it posts.
#include "catalogue/soinsModel.h"
#include "numberRows.h"

#include <QTest>

// Registers SaveStep with the meta-type system so it can serve as a QTest data column in
// sendStep_data and be read back with QFETCH.
Q_DECLARE_METATYPE(SoinsModel::SaveStep)

namespace {

// Builds a species record with only its id and name set; kSpecies uses it so "Chien" carries id
// "1" and "Chat" id "2".
EspeceInfo species(const QString &id, const QString &name)
{
    EspeceInfo record;
    record.idEspece = id;
    record.nomEspece = name;
    return record;
}

// Builds a breed record whose time, price and size are always "0.25", "10" and "P"; only the id,
// the name and the soins text vary, because these tests look at ids and at preselection by the
// soins text.
RaceInfo breed(const QString &id, const QString &name, const RecordText &soins)
{
    RaceInfo record;
    record.idRace = id;
    record.nomRaceFr = name;
    record.soins = soins;
    record.tempsExtra = QStringLiteral("0.25");
    record.tarifExtra = QStringLiteral("10");
    record.codeTaille = QStringLiteral("P");
    return record;
}

// Order matters: selectEspece(0) picks Chien, selectEspece(1) picks Chat, and a model whose Espèce
// is empty takes the first entry when this list is applied.
const QList<EspeceInfo> kSpecies = {species(QStringLiteral("1"), QStringLiteral("Chien")),
                                    species(QStringLiteral("2"), QStringLiteral("Chat"))};

// An existing service of code BAIN for dogs, loaded, its dog breeds answered.
SoinsModel loadedBain(const QList<RaceInfo> &breeds)
{
    // Id "7" makes this a stored service, and code "BAIN" drives preselection: a breed whose soins
    // text holds "[BAIN]" starts ticked.
    SoinsModel model(QStringLiteral("7"), QStringLiteral("BAIN"));
    model.applySpecies(kSpecies);
    SoinsInfo soins;
    soins.descSoins = QStringLiteral("Bain et séchage");
    soins.codeSoins = QStringLiteral("BAIN");
    soins.nomEspece = QStringLiteral("Chien");
    soins.tarifExtra = QStringLiteral("45");
    soins.soinsTempsExtra = QStringLiteral("0.5");
    // "0" leaves AllRaces off, so the breed list and its selection are in play for the tests built
    // on this helper.
    soins.allRaces = QStringLiteral("0");
    model.applySoins(soins);
    // After the species and the record, breedRequestNeeded must hold a value ("Chien" here), since
    // it is dereferenced without a check.
    const int token = model.beginBreedRequest(*model.breedRequestNeeded());
    // The token handed back by beginBreedRequest must be the one passed to applyBreeds; an answer
    // carrying an older token is dropped, as answerOfAnEarlierSpeciesDropped shows.
    model.applyBreeds(token, breeds);
    return model;
}

} // namespace

// Each slot drives a SoinsModel directly, with no page and no network; a slot ending in _data
// supplies the rows of the slot of the same name.
class TestSoinsModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newServiceDefaults();
    void loadedServiceFillsTheForm();
    void speciesAnswerFillsOnlyAnEmptyEspece();
    void preselection_data();
    void preselection();
    void raceIds_data();
    void raceIds();
    void sendStep_data();
    void sendStep();
    void fieldMessage_data();
    void fieldMessage();
    void saveForm();
    void numberFieldsHoldNumbers_data();
    void numberFieldsHoldNumbers();
    void priceSentFormattedWithoutLeavingTheField_data();
    void priceSentFormattedWithoutLeavingTheField();
    void breedRequestRule();
    void answerOfAnEarlierSpeciesDropped();
    void speciesChangeRebuildsTheSelection();
};

void TestSoinsModel::newServiceDefaults()
{
    // Id "0" with an empty code is a new service.
    SoinsModel model(QStringLiteral("0"), QString());
    // The title is padded with blanks; the next check pins its width at 26 characters on its own.
    QCOMPARE(model.title(), QStringLiteral("Nouveau soin              "));
    QCOMPARE(model.title().size(), 26);
    QCOMPARE(model.text(SoinsModel::Prix), QStringLiteral("0.00"));
    QCOMPARE(model.text(SoinsModel::Minutes), QStringLiteral("0"));
    QVERIFY(model.isOn(SoinsModel::AllRaces));
    QVERIFY(model.isOn(SoinsModel::DispoWeb));
    QVERIFY(!model.isOn(SoinsModel::Inactif) && !model.isOn(SoinsModel::TarifAbsolu) && !model.isOn(SoinsModel::TempsAbsolu));
    // The band stays empty while AllRaces is on; a loaded record with AllRaces off shows
    // "Sélection des races" instead.
    QCOMPARE(model.bandText(), QString());
    // Defaults alone do not count as a change.
    QVERIFY(!model.isModified());
    // Espèce takes the first species when the answer comes.
    QVERIFY(model.applySpecies(kSpecies));
    QCOMPARE(model.text(SoinsModel::Espece), QStringLiteral("Chien"));
    // Any id other than "0" gives the "Modif. soin" title, padded to the same 26 characters.
    QCOMPARE(SoinsModel(QStringLiteral("3"), QStringLiteral("X")).title(), QStringLiteral("Modif. soin               "));
}

void TestSoinsModel::loadedServiceFillsTheForm()
{
    SoinsModel model(QStringLiteral("7"), QStringLiteral("BAIN"));
    SoinsInfo soins;
    soins.descSoins = QStringLiteral("Bain");
    soins.codeSoins = QStringLiteral("BAIN");
    soins.nomEspece = QStringLiteral("Chat");
    // A comma is accepted as the decimal mark and the price is shown with a point and two
    // decimals.
    soins.tarifExtra = QStringLiteral("12,5");
    // The stored time is in hours and shown in minutes: 1.25 × 60 = 75.
    soins.soinsTempsExtra = QStringLiteral("1.25");
    soins.nonUtilise = QStringLiteral("1");
    soins.tarifAbsolu = QStringLiteral("1");
    soins.tempsAbsolu = QStringLiteral("0");
    soins.dispoWeb = QStringLiteral("true"); // only "1" sets a flag
    model.applySoins(soins);
    QCOMPARE(model.text(SoinsModel::Prix), QStringLiteral("12.50"));
    QCOMPARE(model.text(SoinsModel::Minutes), QStringLiteral("75"));
    QCOMPARE(model.text(SoinsModel::Espece), QStringLiteral("Chat"));
    // tempsAbsolu "0" and dispoWeb "true" both leave their flags off, and allRaces, left unset in
    // this record, leaves allRaces() false.
    QVERIFY(model.isOn(SoinsModel::Inactif) && model.isOn(SoinsModel::TarifAbsolu) && !model.isOn(SoinsModel::TempsAbsolu)
            && !model.isOn(SoinsModel::DispoWeb) && !model.allRaces());
    // With AllRaces off the band names the breed selection.
    QCOMPARE(model.bandText(), QStringLiteral("Sélection des races"));
    // Applying a loaded record does not mark the model modified.
    QVERIFY(!model.isModified());
}

void TestSoinsModel::speciesAnswerFillsOnlyAnEmptyEspece()
{
    // The service's record came first: its species stays.
    SoinsModel model(QStringLiteral("7"), QStringLiteral("CBAIN"));
    SoinsInfo soins;
    soins.nomEspece = QStringLiteral("Chat");
    // Only the species name is set in this record.
    model.applySoins(soins);
    // false: Espèce already holds "Chat", so the species answer leaves it alone.
    QVERIFY(!model.applySpecies(kSpecies));
    QCOMPARE(model.text(SoinsModel::Espece), QStringLiteral("Chat"));
    // The id is looked up by name in the species answer: "Chat" gives "2".
    QCOMPARE(model.idEspece(), QStringLiteral("2"));
}

void TestSoinsModel::preselection_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<RecordText>("soins");
    QTest::addColumn<bool>("selected");
    // A breed is preselected when its soins text holds the service's code inside brackets.
    QTest::newRow("listed") << QStringLiteral("BAIN") << RecordText(QStringLiteral("[TOIL][BAIN]")) << true;
    // "[CBAIN]" and "[BAINS]" contain BAIN, yet neither holds "[BAIN]", so no match.
    QTest::newRow("a longer code") << QStringLiteral("BAIN") << RecordText(QStringLiteral("[CBAIN][BAINS]")) << false;
    // A null soins text selects nothing.
    QTest::newRow("no soins") << QStringLiteral("BAIN") << RecordText() << false;
    // A service without a code matches only a text holding the empty bracket pair, and by the next
    // row never a named code.
    QTest::newRow("new service, empty marks") << QString() << RecordText(QStringLiteral("[]")) << true;
    QTest::newRow("new service") << QString() << RecordText(QStringLiteral("[BAIN]")) << false;
}

void TestSoinsModel::preselection()
{
    QFETCH(QString, code);
    QFETCH(RecordText, soins);
    QFETCH(bool, selected);
    // Id "0" when the code is empty, so that row is a new service.
    SoinsModel model(code.isEmpty() ? QStringLiteral("0") : QStringLiteral("7"), code);
    // The breed request is begun without any species answer; only its token matters to
    // applyBreeds.
    const int token = model.beginBreedRequest(QStringLiteral("Chien"));
    // applyBreeds reports true when its token is the latest one begun.
    QVERIFY(model.applyBreeds(token, {breed(QStringLiteral("12"), QStringLiteral("Caniche"), soins)}));
    // breedSelected holds one flag per breed, in list order.
    QCOMPARE(model.breedSelected(), QList<bool>{selected});
}

void TestSoinsModel::raceIds_data()
{
    // taps are breed indices toggled in order; none of the three breeds holds "[BAIN]", so all
    // start unticked.
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<bool>("allRaces");
    QTest::addColumn<QString>("raceIds");
    // With nothing selected the string holds only its fixed tail.
    QTest::newRow("none") << QList<int>{} << false << QStringLiteral("9999999");
    // Taps on 2 then 0 still give "12,9": ids follow list order, not tap order.
    QTest::newRow("two, in list order") << QList<int>{2, 0} << false << QStringLiteral("12,9,9999999");
    // A second tap on the same breed unticks it.
    QTest::newRow("ticked and unticked") << QList<int>{1, 1} << false << QStringLiteral("9999999");
    // Hidden behind "Pour toutes races", the selection is still sent.
    QTest::newRow("all breeds") << QList<int>{0} << true << QStringLiteral("12,9999999");
}

void TestSoinsModel::raceIds()
{
    QFETCH(QList<int>, taps);
    QFETCH(bool, allRaces);
    QFETCH(QString, raceIds);
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[TOIL]")),
                                   breed(QStringLiteral("15"), QStringLiteral("Bichon"), QStringLiteral("")),
                                   breed(QStringLiteral("9"), QStringLiteral("Shih Tzu"), RecordText())});
    // Each toggleBreed flips the selection of one breed.
    for (int tap : taps)
        model.toggleBreed(tap);
    if (allRaces)
        model.setAllRaces(true);
    QCOMPARE(model.raceIds(), raceIds);
}

void TestSoinsModel::sendStep_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<SoinsModel::SaveStep>("step");
    // The loaded record already holds a description, a code, a price and a species whose breeds
    // were answered, so it is ready to send.
    QTest::newRow("ready") << "desc" << "Bain" << SoinsModel::SaveStep::Send;
    QTest::newRow("empty description") << "desc" << "" << SoinsModel::SaveStep::Invalid;
    // Blanks count as a filled code, unlike blanks in the price.
    QTest::newRow("blanks pass") << "code" << "   " << SoinsModel::SaveStep::Send;
    QTest::newRow("empty price") << "prix" << "" << SoinsModel::SaveStep::Invalid;
    QTest::newRow("letters in the price") << "prix" << "abc" << SoinsModel::SaveStep::Invalid;
    QTest::newRow("blanks in the price") << "prix" << "  " << SoinsModel::SaveStep::Invalid;
    // A comma price is a number and passes.
    QTest::newRow("price with a comma") << "prix" << "12,5" << SoinsModel::SaveStep::Send;
    // The menu offers only "Lapin" (id "5") while the service holds "Chien", so the species cannot
    // be resolved.
    QTest::newRow("species not in the menu") << "espece" << "Lapin" << SoinsModel::SaveStep::UnknownSpecies;
    // The menu shows Chat while the list still holds the dogs' breeds after a failed request.
    QTest::newRow("breeds of another species") << "listOf" << "Chat" << SoinsModel::SaveStep::WaitForBreeds;
    // A request begun and not answered holds the save back.
    QTest::newRow("breeds being fetched") << "request" << "Chien" << SoinsModel::SaveStep::WaitForBreeds;
}

void TestSoinsModel::sendStep()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(SoinsModel::SaveStep, step);
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]"))});
    if (field == QLatin1String("desc"))
        model.editText(SoinsModel::DescSoins, value);
    else if (field == QLatin1String("code"))
        model.editText(SoinsModel::Code, value);
    else if (field == QLatin1String("prix"))
        model.editText(SoinsModel::Prix, value);
    else if (field == QLatin1String("espece")) {
        // The menu lacks the service's species.
        model.applySpecies({species(QStringLiteral("5"), value)});
        // Marks the model modified as an edit would, since nothing in this branch touches a field.
        model.setModified();
    }
    else if (field == QLatin1String("listOf")) {
        // The menu shows the cat, the list still holds the dogs.
        model.selectEspece(1);
        const int token = model.beginBreedRequest(value);
        // The request for Chat fails, so the list keeps the dogs.
        model.breedRequestFailed(token);
    } else if (field == QLatin1String("request")) {
        model.setModified();
        // The token is dropped on purpose: the request stays out for the check.
        model.beginBreedRequest(value);
    }
    QCOMPARE(model.sendStep(), step);
}

void TestSoinsModel::fieldMessage_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("price") << int(SoinsModel::Prix) << "12.5" << "";
    // A negative price with a comma is still a number.
    QTest::newRow("negative price") << int(SoinsModel::Prix) << "-3,25" << "";
    // An empty price is reported as missing, not as a non-number.
    QTest::newRow("empty price") << int(SoinsModel::Prix) << "" << "champ obligatoire";
    QTest::newRow("letters in the price") << int(SoinsModel::Prix) << "abc" << "doit être un nombre";
    // A trailing symbol makes the whole text fail, not just its tail.
    QTest::newRow("a price and letters") << int(SoinsModel::Prix) << "12$" << "doit être un nombre";
    // A single blank is not a number, whereas the empty text is reported as missing.
    QTest::newRow("blanks in the price") << int(SoinsModel::Prix) << " " << "doit être un nombre";
    // The code has no number rule: any non-empty text passes.
    QTest::newRow("letters in the code") << int(SoinsModel::Code) << "abc" << "";
    QTest::newRow("empty code") << int(SoinsModel::Code) << "" << "champ obligatoire";
}

void TestSoinsModel::fieldMessage()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // No breeds are needed; field messages depend only on the text.
    SoinsModel model = loadedBain({});
    // The field travels as an int in the data rows and is cast back here.
    model.editText(SoinsModel::Field(field), text);
    QCOMPARE(model.fieldMessage(SoinsModel::Field(field)), message);
    // fieldFails holds exactly when a message exists.
    QCOMPARE(model.fieldFails(SoinsModel::Field(field)), !message.isEmpty());
}

void TestSoinsModel::saveForm()
{
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]")),
                                   breed(QStringLiteral("15"), QStringLiteral("Bichon"), QStringLiteral("[BAIN]"))});
    // 45 minutes are sent as 45 / 60 = 0.75 hours.
    model.editText(SoinsModel::Minutes, QStringLiteral("45"));
    model.editFlag(SoinsModel::Inactif, true);
    model.editFlag(SoinsModel::DispoWeb, true);
    // The key passed in is posted as the "license" field.
    const FormFields form = model.saveForm(QStringLiteral("clé"));
    // Price 45 becomes "45.00", Chien resolves to id "1", the unset absolute flags post "0", and
    // both breeds hold "[BAIN]", so both ids precede the fixed tail.
    const FormFields expected = {
        {QStringLiteral("license"), QStringLiteral("clé")},
        {QStringLiteral("idSoins"), QStringLiteral("7")},
        {QStringLiteral("descSoins"), QStringLiteral("Bain et séchage")},
        {QStringLiteral("codeSoins"), QStringLiteral("BAIN")},
        {QStringLiteral("idEspece"), QStringLiteral("1")},
        {QStringLiteral("tarifExtra"), QStringLiteral("45.00")},
        {QStringLiteral("soinsTempsExtra"), QStringLiteral("0.75")},
        {QStringLiteral("inactif"), QStringLiteral("1")},
        {QStringLiteral("tempsAbsolu"), QStringLiteral("0")},
        {QStringLiteral("tarifAbsolu"), QStringLiteral("0")},
        {QStringLiteral("allRaces"), QStringLiteral("0")},
        {QStringLiteral("dispoWeb"), QStringLiteral("1")},
        {QStringLiteral("raceIds"), QStringLiteral("12,15,9999999")},
    };
    QCOMPARE(form, expected);
}

void TestSoinsModel::numberFieldsHoldNumbers_data()
{
    using NumberRows::kMoneyRange;
    using NumberRows::kSignedMinutesRange;
    // Rows for both number fields come from NumberRows' shared tables; each entry gives the field,
    // a valid text, the form key and the value it is sent as: "12,5" as "12.50" for Prix, "45" as
    // "0.75" for Minutes.
    NumberRows::add({{"Prix", SoinsModel::Prix, "12,5", "tarifExtra", "12.50", kMoneyRange, NumberRows::kMoneyRows},
                     {"Minutes", SoinsModel::Minutes, "45", "soinsTempsExtra", "0.75", kSignedMinutesRange,
                      NumberRows::kSignedMinutesRows}},
                    "as typed", "by its focus rule");
}

void TestSoinsModel::numberFieldsHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left); // the field's focus rule ran
    QFETCH(QString, sentAs);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]"))});
    // The typed text replaces the field's text.
    model.editText(SoinsModel::Field(field), typed);
    // Prix is formatted when it loses the focus, Minutes when it gains it again.
    if (left) {
        if (field == SoinsModel::Prix)
            model.formatPrix();
        else
            model.formatMinutes();
    }
    // A null sentAs marks a row that must be refused: the text is kept as typed, its message shows
    // and the save step is Invalid.
    if (sentAs.isNull()) {
        QCOMPARE(model.text(SoinsModel::Field(field)), typed); // as typed, never a zero
        QCOMPARE(model.fieldMessage(SoinsModel::Field(field)), message);
        QCOMPARE(model.sendStep(), SoinsModel::SaveStep::Invalid);
        return;
    }
    // A valid row shows no message, may be sent, and its form value under sentAs is the expected
    // one.
    QCOMPARE(model.fieldMessage(SoinsModel::Field(field)), QString());
    QCOMPARE(model.sendStep(), SoinsModel::SaveStep::Send);
    QCOMPARE(formValue(model.saveForm(QStringLiteral("k")), sentAs), std::optional(sent));
}

void TestSoinsModel::priceSentFormattedWithoutLeavingTheField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // Comma or point, the posted price has a point and two decimals.
    QTest::newRow("comma") << "12,5" << "12.50";
    QTest::newRow("point") << "12.5" << "12.50";
}

void TestSoinsModel::priceSentFormattedWithoutLeavingTheField()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    SoinsModel model = loadedBain({});
    // No formatPrix call: saveForm formats the price on its own.
    model.editText(SoinsModel::Prix, typed);
    QCOMPARE(formValue(model.saveForm(QStringLiteral("k")), QStringLiteral("tarifExtra")), std::optional(sent));
}

void TestSoinsModel::breedRequestRule()
{
    SoinsModel model(QStringLiteral("0"), QString());
    // At opening Espèce is still empty: the breeds of "" are asked for.
    QCOMPARE(model.breedRequestNeeded(), std::optional(QString()));
    // Once begun for a species, no further request is needed for it.
    int token = model.beginBreedRequest(QString());
    QCOMPARE(model.breedRequestNeeded(), std::nullopt);
    // The species answer fills Espèce with Chien, so the breeds of Chien are now needed.
    model.applySpecies(kSpecies);
    QCOMPARE(model.breedRequestNeeded(), std::optional(QStringLiteral("Chien")));
    token = model.beginBreedRequest(QStringLiteral("Chien"));
    // The answer carries the latest token, so the list is taken.
    QVERIFY(model.applyBreeds(token, {breed(QStringLiteral("12"), QStringLiteral("Caniche"), RecordText())}));
    // Ticks and taps ask nothing while the species stays.
    model.toggleBreed(0);
    model.setAllRaces(false);
    QCOMPARE(model.breedRequestNeeded(), std::nullopt);
    // breedsCurrent: the list belongs to the species Espèce shows.
    QVERIFY(model.breedsCurrent());
    // The same species chosen again keeps the list and its selection.
    model.selectEspece(0);
    QCOMPARE(model.breedRequestNeeded(), std::nullopt);
    QCOMPARE(model.breedSelected(), QList<bool>{true});
    // Chat differs from the species of the list, so its breeds are needed and the list is stale.
    model.selectEspece(1);
    QCOMPARE(model.breedRequestNeeded(), std::optional(QStringLiteral("Chat")));
    QVERIFY(!model.breedsCurrent());
}

void TestSoinsModel::answerOfAnEarlierSpeciesDropped()
{
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]"))});
    // Cats are asked for first, then dogs; only the later token is current.
    model.selectEspece(1);
    const int cats = model.beginBreedRequest(QStringLiteral("Chat"));
    model.selectEspece(0);
    const int dogs = model.beginBreedRequest(QStringLiteral("Chien"));
    QVERIFY(model.applyBreeds(dogs, {breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]"))}));
    // The cats' answer comes last and is dropped: the list stays the dogs'.
    QVERIFY(!model.applyBreeds(cats, {breed(QStringLiteral("40"), QStringLiteral("Persan"), QStringLiteral("[BAIN]"))}));
    QCOMPARE(model.breedIds(), QStringList{QStringLiteral("12")});
    QVERIFY(model.breedsCurrent());
    // Caniche holds "[BAIN]", so it stays selected in the dogs' list.
    QCOMPARE(model.raceIds(), QStringLiteral("12,9999999"));
}

void TestSoinsModel::speciesChangeRebuildsTheSelection()
{
    SoinsModel model = loadedBain({breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]")),
                                   breed(QStringLiteral("15"), QStringLiteral("Bichon"), QString())});
    // Bichon holds no "[BAIN]" and is ticked by hand.
    model.toggleBreed(1);
    model.selectEspece(1);
    int token = model.beginBreedRequest(*model.breedRequestNeeded());
    // The cats' list replaces the dogs'.
    model.applyBreeds(token, {breed(QStringLiteral("40"), QStringLiteral("Persan"), QString())});
    model.selectEspece(0);
    token = model.beginBreedRequest(*model.breedRequestNeeded());
    // Back to dogs, the list arrives anew with the same two breeds.
    model.applyBreeds(token, {breed(QStringLiteral("12"), QStringLiteral("Caniche"), QStringLiteral("[BAIN]")),
                              breed(QStringLiteral("15"), QStringLiteral("Bichon"), QString())});
    // The hand-made tick is gone: the selection comes from the breeds' texts again.
    QCOMPARE(model.breedSelected(), (QList<bool>{true, false}));
}

// The model needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSoinsModel)
#include "tst_soinsModel.moc"
