// The breed editor's state: defaults, sizes and species, the services of the
// species and their chosen codes, the save's checks and the form it posts.
#include "catalogue/raceModel.h"
#include "numberRows.h"

#include <QTest>

// Registers the save-step enum, so sendStep_data can hold it in a QTest column.
Q_DECLARE_METATYPE(RaceModel::SaveStep)

namespace {

// Builds one size record: its id, its shown name and the species it belongs to.
TailleInfo size(const QString &id, const QString &name, const QString &species)
{
    TailleInfo record;
    record.idTaille = id;
    record.taille = name;
    record.idEspece = species;
    return record;
}

// Builds one service record: its code and its description.
SoinsInfo service(const QString &code, const QString &desc)
{
    SoinsInfo record;
    record.codeSoins = code;
    record.descSoins = desc;
    return record;
}

// Dogs (species 1) and cats (species 2); both have a "Standard" size.
const QList<TailleInfo> kSizes = {
    size(QStringLiteral("1"), QStringLiteral("Petit"), QStringLiteral("1")),
    size(QStringLiteral("2"), QStringLiteral("Grand"), QStringLiteral("1")),
    size(QStringLiteral("3"), QStringLiteral("Standard"), QStringLiteral("1")),
    size(QStringLiteral("5"), QStringLiteral("Standard"), QStringLiteral("2")),
};

// The dog services, in the order the species offers them: BAIN, TOIL, COUPE. The stored codes are
// compared against this order below.
const QList<SoinsInfo> kDogServices = {service(QStringLiteral("BAIN"), QStringLiteral("Bain")),
                                       service(QStringLiteral("TOIL"), QStringLiteral("Toilettage")),
                                       service(QStringLiteral("COUPE"), QStringLiteral("Coupe"))};

// A stored breed with id 30, an extra time of 0.25 and an extra rate of 10, active. Its size is
// given by name, not by id, so the model has to find the id among the loaded sizes.
RaceInfo breedRecord(const QString &taille, const QString &species, const QString &soins)
{
    RaceInfo race;
    race.idRace = QStringLiteral("30");
    race.nomRaceFr = QStringLiteral("Persan");
    race.nomTaille = taille;
    race.idEspece = species;
    race.tempsExtra = QStringLiteral("0.25");
    race.tarifExtra = QStringLiteral("10");
    race.actif = QStringLiteral("1");
    race.soins = soins;
    return race;
}

} // namespace

// Drives RaceModel directly with built records: sizes, the breed, the services of a species and
// the dialog's ticked codes. Each slot checks the text, the save step or the posted form that
// results.
class TestRaceModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newBreedDefaults();
    void loadedBreed_data();
    void loadedBreed();
    void loadedSizeFoundWithinItsSpecies();
    void storedBreedKeepsItsEnglishName_data();
    void storedBreedKeepsItsEnglishName();
    void sizeChange_data();
    void sizeChange();
    void servicesKeepTheirOrder();
    void dialogResult_data();
    void dialogResult();
    void answerOfAnEarlierSpeciesDropped();
    void sendStep_data();
    void sendStep();
    void saveForm();
    void numberFieldsHoldNumbers_data();
    void numberFieldsHoldNumbers();
};

void TestRaceModel::newBreedDefaults()
{
    // An id of "0" makes a new breed: no record is loaded.
    RaceModel model(QStringLiteral("0"));
    QCOMPARE(model.title(), QStringLiteral("Nouvelle race              "));
    // The new-breed title is padded with blanks to exactly 27 characters.
    QCOMPARE(model.title().size(), 27);
    QCOMPARE(RaceModel(QStringLiteral("4")).title(), QStringLiteral("Modif. race               "));
    // A new breed starts with a price of 0.00, 0 minutes, no services, active and unmodified.
    QCOMPARE(model.text(RaceModel::Prix), QStringLiteral("0.00"));
    QCOMPARE(model.text(RaceModel::Minutes), QStringLiteral("0"));
    QCOMPARE(model.text(RaceModel::Soins), QString());
    QVERIFY(!model.inactif());
    QVERIFY(model.serviceItems().isEmpty());
    QVERIFY(!model.isModified());
}

void TestRaceModel::loadedBreed_data()
{
    QTest::addColumn<QString>("actif");
    QTest::addColumn<bool>("inactif");
    QTest::addColumn<QString>("sentActif");
    QTest::newRow("active") << "1" << false << "1";
    QTest::newRow("inactive") << "0" << true << "0";
}

void TestRaceModel::loadedBreed()
{
    QFETCH(QString, actif);
    QFETCH(bool, inactif);
    QFETCH(QString, sentActif);
    RaceModel model(QStringLiteral("30"));
    model.applySizes(kSizes);
    RaceInfo race = breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), QStringLiteral("[BAIN]"));
    race.actif = actif;
    // applyRace returns the breed's species, which the page needs in order to ask for that
    // species' services.
    QCOMPARE(model.applyRace(race), QStringLiteral("1"));
    QCOMPARE(model.inactif(), inactif);
    // A stored extra time of 0.25 hours shows as 15 minutes, and a rate of 10 shows with two
    // decimals.
    QCOMPARE(model.text(RaceModel::Minutes), QStringLiteral("15"));
    QCOMPARE(model.text(RaceModel::Prix), QStringLiteral("10.00"));
    QVERIFY(!model.isModified());
    // Only the price changes: the breed keeps its state.
    model.editText(RaceModel::Prix, QStringLiteral("12"));
    // Editing only the price must still post the loaded active state, "0" or "1".
    QCOMPARE(formValue(model.saveForm(QStringLiteral("k")), QStringLiteral("actif")), std::optional(sentActif));
}

void TestRaceModel::storedBreedKeepsItsEnglishName_data()
{
    QTest::addColumn<QString>("idRace");
    QTest::addColumn<bool>("hasEnglishName");
    QTest::addColumn<QString>("sent");
    // A stored English name is posted unchanged when the French name changes. A record without
    // one, like a new breed, posts the French name as the English name.
    QTest::newRow("stored with its English name") << "30" << true << "Persian";
    // A record without it: the French name, as a new breed.
    QTest::newRow("stored without it") << "30" << false << "Persan angora";
    QTest::newRow("new breed") << "0" << false << "Persan angora";
}

void TestRaceModel::storedBreedKeepsItsEnglishName()
{
    QFETCH(QString, idRace);
    QFETCH(bool, hasEnglishName);
    QFETCH(QString, sent);
    RaceModel model(idRace);
    model.applySizes(kSizes);
    if (idRace != QLatin1String("0")) {
        RaceInfo race = breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), QString());
        if (hasEnglishName)
            race.nomRaceEn = QStringLiteral("Persian");
        model.applyRace(race);
    } else {
        // A new breed has no record, so choosing the first size gives it a size and a species
        // before the save.
        model.selectTaille(0);
    }
    // The French name changes; the English one is not on the form.
    model.editText(RaceModel::Race, QStringLiteral("Persan angora"));
    const FormFields form = model.saveForm(QStringLiteral("k"));
    QCOMPARE(formValue(form, QStringLiteral("nomRace")), std::optional(QStringLiteral("Persan angora")));
    QCOMPARE(formValue(form, QStringLiteral("nomRaceEn")), std::optional(sent));
}

// The size is looked up by name within the breed's species: "Standard" would first match id 3 (a
// dog size), but this cat breed must get id 5.
void TestRaceModel::loadedSizeFoundWithinItsSpecies()
{
    // A cat breed of size "Standard": the dogs' "Standard" comes first in the list.
    RaceModel model(QStringLiteral("30"));
    model.applySizes(kSizes);
    model.applyRace(breedRecord(QStringLiteral("Standard"), QStringLiteral("2"), QString()));
    QCOMPARE(model.currentSize()->idTaille, std::optional(QStringLiteral("5")));
    model.editText(RaceModel::Race, QStringLiteral("Persan"));
    const FormFields form = model.saveForm(QStringLiteral("k"));
    QCOMPARE(formValue(form, QStringLiteral("idTaille")), std::optional(QStringLiteral("5")));
    QCOMPARE(formValue(form, QStringLiteral("idEspece")), std::optional(QStringLiteral("2")));
    // The sizes arrive after the breed: the same size is found.
    RaceModel late(QStringLiteral("30"));
    late.applyRace(breedRecord(QStringLiteral("Standard"), QStringLiteral("2"), QString()));
    // Without sizes there is no current size. Applying the sizes later resolves the same one.
    QVERIFY(!late.currentSize());
    late.applySizes(kSizes);
    QCOMPARE(late.currentSize()->idTaille, std::optional(QStringLiteral("5")));
}

// "chosen" indexes kSizes. Index 1 ("Grand") shares the species of "Petit", so the services and
// their loaded items stay. Index 3 is the cat "Standard", so the services text and items are
// emptied. A new breed has no loaded items, so choosing index 3 keeps the text set beforehand.
void TestRaceModel::sizeChange_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("soins");
    QTest::addColumn<bool>("itemsKept");
    QTest::newRow("same species keeps the services") << true << 1 << "[BAIN]" << true;
    QTest::newRow("same name, other species empties them") << true << 3 << "" << false;
    QTest::newRow("first size of a new breed empties nothing") << false << 3 << "[BAIN]" << true;
}

void TestRaceModel::sizeChange()
{
    QFETCH(bool, loaded);
    QFETCH(int, chosen);
    QFETCH(QString, soins);
    QFETCH(bool, itemsKept);
    RaceModel model(loaded ? QStringLiteral("30") : QStringLiteral("0"));
    model.applySizes(kSizes);
    if (loaded) {
        model.applyRace(breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), QStringLiteral("[BAIN]")));
        // beginServicesRequest returns a ticket, which applyServices must be given along with the
        // answer.
        model.applyServices(model.beginServicesRequest(QStringLiteral("1")), kDogServices);
    } else {
        model.setText(RaceModel::Soins, QStringLiteral("[BAIN]"));
    }
    const std::optional<QString> species = model.selectTaille(chosen);
    QVERIFY(model.isModified());
    // selectTaille returns the chosen size's species, used to ask for that species' services.
    QCOMPARE(species, kSizes.at(chosen).idEspece);
    // The menu's label: two "Standard" are told apart.
    QCOMPARE(model.text(RaceModel::Taille), model.sizeNames().at(chosen));
    QCOMPARE(model.text(RaceModel::Soins), soins);
    // Items exist only if services were applied (the loaded breed) and then kept.
    QCOMPARE(!model.serviceItems().isEmpty(), itemsKept && loaded);
    QCOMPARE(model.currentSize()->idTaille, kSizes.at(chosen).idTaille);
}

void TestRaceModel::servicesKeepTheirOrder()
{
    RaceModel model(QStringLiteral("30"));
    // Stored in another order than the species' services, with a code of none of them.
    model.applyRace(breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), QStringLiteral("[COUPE][OLD][BAIN]")));
    QVERIFY(model.applyServices(model.beginServicesRequest(QStringLiteral("1")), kDogServices));
    // Only the codes the species offers are selected, in the services' order: BAIN before COUPE.
    // OLD is dropped.
    QCOMPARE(model.selectedCodes(), (QStringList{QStringLiteral("BAIN"), QStringLiteral("COUPE")}));
    QCOMPARE(model.serviceItems().size(), 3);
    QCOMPARE(model.serviceItems().at(1), std::pair(QStringLiteral("TOIL"), QStringLiteral("Toilettage")));
    // The text itself waits for the dialog.
    QCOMPARE(model.text(RaceModel::Soins), QStringLiteral("[COUPE][OLD][BAIN]"));
}

// The dialog's ticked codes become the services text, each code in brackets, in the order given.
// The model counts as modified only if that text differs from the stored one: "[COUPE][BAIN]"
// rewritten as "[BAIN][COUPE]" counts, and no codes at all give an empty text.
void TestRaceModel::dialogResult_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("soins");
    QTest::addColumn<bool>("modified");
    QTest::newRow("a code ticked at the end") << "[BAIN]" << QStringList{"BAIN", "COUPE"} << "[BAIN][COUPE]" << true;
    QTest::newRow("same codes, same order") << "[BAIN][COUPE]" << QStringList{"BAIN", "COUPE"} << "[BAIN][COUPE]" << false;
    QTest::newRow("rewritten in the services' order") << "[COUPE][BAIN]" << QStringList{"BAIN", "COUPE"}
                                                      << "[BAIN][COUPE]" << true;
    QTest::newRow("all unticked") << "[BAIN]" << QStringList{} << "" << true;
}

void TestRaceModel::dialogResult()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, codes);
    QFETCH(QString, soins);
    QFETCH(bool, modified);
    RaceModel model(QStringLiteral("30"));
    model.applyRace(breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), stored));
    model.applyServices(model.beginServicesRequest(QStringLiteral("1")), kDogServices);
    model.applyDialogResult(codes);
    QCOMPARE(model.text(RaceModel::Soins), soins);
    // The selected codes then match the dialog's list exactly.
    QCOMPARE(model.selectedCodes(), codes);
    QCOMPARE(model.isModified(), modified);
}

void TestRaceModel::answerOfAnEarlierSpeciesDropped()
{
    RaceModel model(QStringLiteral("0"));
    model.applySizes(kSizes);
    model.selectTaille(0);
    // Each request gets a new ticket. After the cat size is chosen, only the cats' ticket is
    // current.
    const int dogs = model.beginServicesRequest(QStringLiteral("1"));
    model.selectTaille(3);
    const int cats = model.beginServicesRequest(QStringLiteral("2"));
    QVERIFY(model.applyServices(cats, {service(QStringLiteral("CBAIN"), QStringLiteral("Bain pour chat"))}));
    // The dogs' answer arrives late: it is refused, and the cats' single service stays.
    QVERIFY(!model.applyServices(dogs, kDogServices));
    QCOMPARE(model.serviceItems().size(), 1);
    QCOMPARE(model.serviceItems().first().first, QStringLiteral("CBAIN"));
}

// "change" names the edit made after loading; each row gives the save step that must follow.
void TestRaceModel::sendStep_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<RaceModel::SaveStep>("step");
    QTest::newRow("ready") << "prix" << RaceModel::SaveStep::Send;
    QTest::newRow("empty name") << "race" << RaceModel::SaveStep::Invalid;
    // The breed's size "Géant" is not among the loaded sizes, so there is no id to post, and the
    // step is UnknownSize.
    QTest::newRow("size of no loaded size") << "unknownSize" << RaceModel::SaveStep::UnknownSize;
    // An empty services text does not block the save.
    QTest::newRow("empty soins passes") << "soins" << RaceModel::SaveStep::Send;
    QTest::newRow("letters in the price") << "prixLetters" << RaceModel::SaveStep::Invalid;
    QTest::newRow("blanks in the price") << "prixBlanks" << RaceModel::SaveStep::Invalid;
}

void TestRaceModel::sendStep()
{
    QFETCH(QString, change);
    QFETCH(RaceModel::SaveStep, step);
    RaceModel model(QStringLiteral("30"));
    model.applySizes(kSizes);
    model.applyRace(breedRecord(change == QLatin1String("unknownSize") ? QStringLiteral("Géant") : QStringLiteral("Petit"),
                                QStringLiteral("1"), QStringLiteral("[BAIN]")));
    if (change == QLatin1String("race"))
        model.editText(RaceModel::Race, QString());
    else if (change == QLatin1String("soins"))
        model.applyDialogResult({});
    else if (change == QLatin1String("prixLetters"))
        model.editText(RaceModel::Prix, QStringLiteral("abc"));
    else if (change == QLatin1String("prixBlanks"))
        model.editText(RaceModel::Prix, QStringLiteral("  "));
    else
        model.editText(RaceModel::Prix, QStringLiteral("11"));
    QCOMPARE(model.sendStep(), step);
    // Only the price rows that fail show a message under the price. An empty name makes the save
    // Invalid but leaves the price without a message.
    if (change.startsWith(QLatin1String("prix")) && step == RaceModel::SaveStep::Invalid)
        QCOMPARE(model.fieldMessage(RaceModel::Prix), QStringLiteral("doit être un nombre"));
    else
        QCOMPARE(model.fieldMessage(RaceModel::Prix), QString());
}

void TestRaceModel::saveForm()
{
    RaceModel model(QStringLiteral("0"));
    model.applySizes(kSizes);
    model.editText(RaceModel::Race, QStringLiteral("Épagneul"));
    model.selectTaille(1);
    model.applyServices(model.beginServicesRequest(QStringLiteral("1")), kDogServices);
    model.applyDialogResult({QStringLiteral("TOIL"), QStringLiteral("BAIN")});
    // A comma price, posted with a point and two decimals.
    model.editText(RaceModel::Prix, QStringLiteral("12,5"));
    model.editText(RaceModel::Minutes, QStringLiteral("20"));
    model.setInactif(true);
    // A new breed posts idRace "0" and its French name as the English name. The price 12,5 posts
    // as 12.50. The 20 minutes post as hours: 20 / 60 = 0.3333333333333333. Index 1 of kSizes
    // posts idTaille 2. The codes keep the dialog's order.
    const FormFields expected = {
        {QStringLiteral("license"), QStringLiteral("k")},
        {QStringLiteral("idRace"), QStringLiteral("0")},
        {QStringLiteral("actif"), QStringLiteral("0")},
        {QStringLiteral("nomRace"), QStringLiteral("Épagneul")},
        {QStringLiteral("nomRaceEn"), QStringLiteral("Épagneul")},
        {QStringLiteral("tarifExtra"), QStringLiteral("12.50")},
        {QStringLiteral("soinsTempsExtra"), QStringLiteral("0.3333333333333333")},
        {QStringLiteral("idTaille"), QStringLiteral("2")},
        {QStringLiteral("idEspece"), QStringLiteral("1")},
        {QStringLiteral("soins"), QStringLiteral("[TOIL][BAIN]")},
    };
    QCOMPARE(model.sendStep(), RaceModel::SaveStep::Send);
    QCOMPARE(model.saveForm(QStringLiteral("k")), expected);
}

void TestRaceModel::numberFieldsHoldNumbers_data()
{
    using NumberRows::kMoneyRange;
    using NumberRows::kMinutesRange;
    // Rows for Prix use the shared money rows. For Minutes, a valid 45 posts 0.75 (45 / 60). The
    // text "12,5" posts 0.21666666666666667, which is 13 / 60, so the half minute is rounded up. 0
    // posts 0.0, and 1440 posts 24.0. The texts 1441, -15 and +15 are refused with the range
    // message.
    NumberRows::add({{"Prix", RaceModel::Prix, "12,5", "tarifExtra", "12.50", kMoneyRange, NumberRows::kMoneyRows},
                     {"Minutes", RaceModel::Minutes, "45", "soinsTempsExtra", "0.75", kMinutesRange,
                      {{"12,5", "0.21666666666666667"},
                       {"0", "0.0"},
                       {"1440", "24.0"},
                       {"1441", nullptr, kMinutesRange},
                       {"-15", nullptr, kMinutesRange},
                       {"+15", nullptr, kMinutesRange}}}},
                    "as typed", "by its focus rule");
}

void TestRaceModel::numberFieldsHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left); // the field's focus rule ran
    QFETCH(QString, sentAs);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    RaceModel model(QStringLiteral("30"));
    model.applySizes(kSizes);
    model.applyRace(breedRecord(QStringLiteral("Petit"), QStringLiteral("1"), QStringLiteral("[BAIN]")));
    // Field(field) turns the int column back into the enum.
    model.editText(RaceModel::Field(field), typed);
    // Prix is formatted when it loses the focus, Minutes when it gains it again.
    if (left) {
        if (field == RaceModel::Prix)
            model.formatPrix();
        else
            model.formatMinutes();
    }
    // A null sentAs marks a refusal. The text stays as typed, the message shows, and the save step
    // is Invalid.
    if (sentAs.isNull()) {
        QCOMPARE(model.text(RaceModel::Field(field)), typed); // as typed, never a zero
        QCOMPARE(model.fieldMessage(RaceModel::Field(field)), message);
        QCOMPARE(model.sendStep(), RaceModel::SaveStep::Invalid);
        return;
    }
    QCOMPARE(model.fieldMessage(RaceModel::Field(field)), QString());
    QCOMPARE(model.sendStep(), RaceModel::SaveStep::Send);
    // An accepted value is posted under its form name in the expected normalised form.
    QCOMPARE(formValue(model.saveForm(QStringLiteral("k")), sentAs), std::optional(sent));
}

QTEST_GUILESS_MAIN(TestRaceModel)
#include "tst_raceModel.moc"
