/*
 * Runs the same generic checks over every record type decoded from the service, then checks the
 * helpers of single types: text forms, lookups by id, menu labels and finding a record's groomer.
 * RecordKind erases each type into its key lists and three callbacks that kindOf<R>() builds from
 * R::fields(), R::fromJson, toJson and recordListAnswer, so data rows can name a type by a string.
 * kinds() builds that table once and every generic test looks its row up there. Together the
 * checks fix the decoding rules shared by all types: each key fills its own member, only strings
 * or null decode, unknown keys are ignored and keys match exactly.
 */
#include "records/animalClientInfo.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/casehoraire.h"
#include "records/catDepenseInfo.h"
#include "records/clientInfo.h"
#include "records/depenseInfo.h"
#include "records/especeInfo.h"
#include "records/modeleHoraireInfo.h"
#include "records/modeleHoraireItemInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/requeteInfo.h"
#include "records/soinsExtraInfo.h"
#include "records/soinsInfo.h"
#include "records/statutInfo.h"
#include "records/tailleInfo.h"
#include "records/toiletteurInfo.h"
#include "records/typeCaseInfo.h"
#include "service/serviceClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(RecordText)

namespace {

// What the generic tests need of one record type, without knowing the type.
struct RecordKind
{
    QStringList keys;        // the table's keys, in order
    QStringList writtenKeys; // those toJson writes
    // fromJson, then every field by key; nothing when it does not decode.
    std::function<std::optional<QList<RecordText>>(const QJsonObject &)> decode;
    // fromJson, then toJson.
    std::function<std::optional<QJsonObject>(const QJsonObject &)> roundTrip;
    // recordListAnswer over an answer text; the number of records, or nothing.
    std::function<std::optional<qsizetype>(const QString &)> decodeList;
};

// Fills only the text of the answer, not its body, and marks it as an answered 200 reply.
ServiceAnswer answerOf(const QString &text)
{
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.text = text;
    return answer;
}

// Keys keep the table's order; writtenKeys keeps only the fields marked writtenBack, the ones
// toJson is checked to write.
template<class R>
RecordKind kindOf()
{
    RecordKind kind;
    for (const RecordField<R> &field : R::fields()) {
        kind.keys.append(field.key.toString());
        if (field.writtenBack)
            kind.writtenKeys.append(field.key.toString());
    }
    // Values come back in table order, so index i of the result belongs to keys[i], which
    // eachKeyOnItsOwn and valueKinds rely on.
    kind.decode = [](const QJsonObject &object) -> std::optional<QList<RecordText>> {
        const std::optional<R> record = R::fromJson(object);
        if (!record)
            return std::nullopt;
        QList<RecordText> values;
        for (const RecordField<R> &field : R::fields())
            values.append((*record).*field.member);
        return values;
    };
    // Fails when the written object does not decode or a written-back field comes back different;
    // fields not written back are not compared, since toJson leaves them out.
    kind.roundTrip = [](const QJsonObject &object) -> std::optional<QJsonObject> {
        const std::optional<R> record = R::fromJson(object);
        if (!record)
            return std::nullopt;
        const QJsonObject written = record->toJson();
        // Decoding what was written gives the same record (fields written back).
        const std::optional<R> again = R::fromJson(written);
        if (!again)
            return std::nullopt;
        for (const RecordField<R> &field : R::fields()) {
            if (field.writtenBack && (*again).*field.member != (*record).*field.member)
                return std::nullopt;
        }
        return written;
    };
    // Gives only the number of records, enough to tell an empty list from a failed answer.
    kind.decodeList = [](const QString &text) -> std::optional<qsizetype> {
        const std::optional<QList<R>> records = recordListAnswer<R>(answerOf(text), StatusCheck::Any);
        if (!records)
            return std::nullopt;
        return records->size();
    };
    return kind;
}

// Built on first use and kept for the whole run; std::map orders its names, so data rows come out
// in alphabetical order, and at() stops the test on a name not in the table.
const std::map<QString, RecordKind> &kinds()
{
    static const std::map<QString, RecordKind> all = {
        {u"CaseHoraire"_s, kindOf<CaseHoraire>()},
        {u"AttenteInfo"_s, kindOf<AttenteInfo>()},
        {u"ClientInfo"_s, kindOf<ClientInfo>()},
        {u"AnimalInfo"_s, kindOf<AnimalInfo>()},
        {u"AnimalClientInfo"_s, kindOf<AnimalClientInfo>()},
        {u"SoinsInfo"_s, kindOf<SoinsInfo>()},
        {u"SoinsExtraInfo"_s, kindOf<SoinsExtraInfo>()},
        {u"RaceInfo"_s, kindOf<RaceInfo>()},
        {u"EspeceInfo"_s, kindOf<EspeceInfo>()},
        {u"TailleInfo"_s, kindOf<TailleInfo>()},
        {u"ToiletteurInfo"_s, kindOf<ToiletteurInfo>()},
        {u"StatutInfo"_s, kindOf<StatutInfo>()},
        {u"TypeCaseInfo"_s, kindOf<TypeCaseInfo>()},
        {u"ParamAppInfo"_s, kindOf<ParamAppInfo>()},
        {u"ModeleHoraireInfo"_s, kindOf<ModeleHoraireInfo>()},
        {u"ModeleHoraireItemInfo"_s, kindOf<ModeleHoraireItemInfo>()},
        {u"DepenseInfo"_s, kindOf<DepenseInfo>()},
        {u"CatDepenseInfo"_s, kindOf<CatDepenseInfo>()},
        {u"RequeteInfo"_s, kindOf<RequeteInfo>()},
    };
    return all;
}

// One row per record type, named after it, for tests that need nothing but the type.
void addKindRows()
{
    QTest::addColumn<QString>("kind");
    for (const auto &[name, kind] : kinds())
        QTest::newRow(qPrintable(name)) << name;
}

// Splits on spaces and skips empty parts, so the long key lists can run over several string
// literal pieces.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// Builds the record through fromJson, so it holds exactly what decoding gives for these texts;
// qFatal stops the run if it does not decode.
template<class R>
R recordOf(const QList<QPair<QString, QString>> &values)
{
    QJsonObject object;
    for (const auto &[key, value] : values)
        object.insert(key, value);
    const std::optional<R> record = R::fromJson(object);
    if (!record)
        qFatal("record does not decode");
    return *record;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldTables_data();
    void fieldTables();
    void everyKeyMissing_data() { addKindRows(); }
    void everyKeyMissing();
    void eachKeyOnItsOwn_data() { addKindRows(); }
    void eachKeyOnItsOwn();
    void valueKinds_data();
    void valueKinds();
    void unknownKeysIgnored_data() { addKindRows(); }
    void unknownKeysIgnored();
    void toJsonWritesEveryField_data() { addKindRows(); }
    void toJsonWritesEveryField();
    void listAnswers_data();
    void listAnswers();
    void groomerSizesUnderCapitalKey();
    void textForms_data();
    void textForms();
    void idLookups_data();
    void idLookups();
    void idLookupOfEmptyList();
    void noClientChosen();
    void groomerMenuLabels_data();
    void groomerMenuLabels();
    void groomerMenuLabelsBesideTous();
    void otherMenuLabels_data();
    void otherMenuLabels();
    void listedGroomerOfRecord_data();
    void listedGroomerOfRecord();
};

// Pins the spelling and order of every table's keys, including the capital key Tailles of
// ToiletteurInfo.
void TestRecords::fieldTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("CaseHoraire") << u"CaseHoraire"_s << words(
        "typeCase idCaseHoraire idClient prenomClient nomClient idAnimal nomAnimal nomFr idStatut "
        "dateJour dateJourYear dateJourMonth dateJourDay hreDebut hreFin idSoins codeSoins descFr "
        "idEspece proprioPresent couleur descCouleur prenomToiletteur nomToiletteur note "
        "codeDifficulte codeDegriffe tel telCell telMaison tarifExtra soinsTempsExtra tarifEstime "
        "tarifDeBase tempsDeBase noteClient noteClient2 noteClient3 noteClient4 idToiletteur "
        "codeToiletteur codeDisplay noteRDV prixFinal prixAvTx tauxTPS tauxTVQ adresseDep courriel "
        "descSoins idRecu noteAnimal descSoinsExtras codeSoinsExtras montantExtras dureeExtras");
    QTest::newRow("AttenteInfo") << u"AttenteInfo"_s << words(
        "idAttente idToiletteur idAnimal idClient idSoins prenomToiletteur dateInscription "
        "noteDispo codeDisplay codeSoins descSoins nomRace nomAnimal prenomClient nomClient "
        "telMaison telCell courriel adresse tarifEstime tempsEstime noteClient1 noteClient2 "
        "noteClient3 noteClient4 tel statut");
    QTest::newRow("ClientInfo") << u"ClientInfo"_s << words(
        "idClient prenomClient nomClient telMaison telCell note courriel codeSMS actif creePar "
        "dateCreation rappelAutorise adresseDep note2 note3 note4 anniversaire animaux disableWeb "
        "balance");
    QTest::newRow("AnimalInfo") << u"AnimalInfo"_s << words(
        "idAnimal idClient nomAnimal idRace nomRace idEspece nomEspece soinsTempsExtra tarifExtra "
        "codeDifficulte codeDegriffe dateRappel rappelAutorise rappelAEnvoyer toiletteurPref note "
        "tempsEstime tarifEstime actif anniversaireAnimal");
    QTest::newRow("AnimalClientInfo") << u"AnimalClientInfo"_s << words(
        "idClient prenomClient nomClient telMaison telCell tel noteClient courriel actif "
        "adresseDep noteClient2 noteClient3 noteClient4 anniversaireClient idAnimal nomAnimal "
        "idRace nomRace idEspece nomEspece toiletteurPref noteAnimal tempsEstime tarifEstime "
        "anniversaireAnimal");
    QTest::newRow("SoinsInfo") << u"SoinsInfo"_s << words(
        "idSoins codeSoins codeDisplay soinsTempsExtra tarifExtra idEspece nomEspece toiletteurs "
        "descSoins descSoinsWeb nonUtilise tarifAbsolu tempsAbsolu dispoWeb allRaces isExtra "
        "idSoinsParent");
    QTest::newRow("SoinsExtraInfo") << u"SoinsExtraInfo"_s << words(
        "idSoinsExtra idCaseHoraire descSoinsExtra codeSoinsExtra montantSoinsExtra "
        "dureeSoinsExtra");
    QTest::newRow("RaceInfo") << u"RaceInfo"_s << words(
        "idRace idEspece nomEspece nomRaceFr nomRaceEn idTaille nomTaille codeTaille tempsExtra "
        "tarifExtra actif soins");
    QTest::newRow("EspeceInfo") << u"EspeceInfo"_s << words("idEspece nomEspece");
    QTest::newRow("TailleInfo") << u"TailleInfo"_s << words("idTaille taille codeTaille idEspece espece");
    QTest::newRow("ToiletteurInfo") << u"ToiletteurInfo"_s << words(
        "idToiletteur prenomToiletteur nomToiletteur telMaison telCell courriel blocHoraire actif "
        "idSalon Tailles codeToiletteur codeSoinsToiletteur dispoWebToiletteur");
    QTest::newRow("StatutInfo") << u"StatutInfo"_s << words("idStatut statut couleur descCouleur ordre");
    QTest::newRow("TypeCaseInfo") << u"TypeCaseInfo"_s << words("idTypeCase typeCase");
    QTest::newRow("ParamAppInfo") << u"ParamAppInfo"_s << words(
        "heureRappel noTPS tauxNegTPS noTVQ tauxNegTVQ nomSalon urlRdv nbJourRetroAndro "
        "nbJourRetroWin afficherAdresse noTVH msgRappel msgTermine msgConfirmation msgLegende "
        "tauxTVH tauxTPS tauxTVQ hreOuverture hreFermeture htmlReceipt urlLogo adresseInitiale "
        "labelNote1 labelNote2 labelNote3 labelNote4 password idkey token");
    QTest::newRow("ModeleHoraireInfo") << u"ModeleHoraireInfo"_s << words(
        "idModeleHoraire nomModele idToiletteur prenomToiletteur nomToiletteur typeModele "
        "descModeleFr hreDebutDim hreFinDim hreDebutLun hreFinLun hreDebutMar hreFinMar "
        "hreDebutMer hreFinMer hreDebutJeu hreFinJeu hreDebutVen hreFinVen hreDebutSam hreFinSam");
    QTest::newRow("ModeleHoraireItemInfo") << u"ModeleHoraireItemInfo"_s << words(
        "idModeleHoraireItem idModeleHoraire typeCase hreDebut hreFin jourSemaine");
    QTest::newRow("DepenseInfo") << u"DepenseInfo"_s << words(
        "idDepense descDepense dateDepense idCatDepense montantDepense montantTps montantTvq "
        "montantTotal adresseDep adresseDest retourDomicile km refNum");
    QTest::newRow("CatDepenseInfo") << u"CatDepenseInfo"_s << words(
        "idCatDepense descCatDepense compteComptable");
    QTest::newRow("RequeteInfo") << u"RequeteInfo"_s << words(
        "idRequete titreRequete descRequete requeteSql colEntetes param1 param2 param3 param4 "
        "param5 param6");
}

void TestRecords::fieldTables()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, keys);
    QCOMPARE(kinds().at(kind).keys, keys);
}

void TestRecords::everyKeyMissing()
{
    QFETCH(QString, kind);
    // An empty object must still decode, with every field absent rather than empty.
    const std::optional<QList<RecordText>> values = kinds().at(kind).decode(QJsonObject());
    QVERIFY(values);
    for (const RecordText &value : *values)
        QVERIFY(!value);
}

void TestRecords::eachKeyOnItsOwn()
{
    QFETCH(QString, kind);
    const RecordKind &k = kinds().at(kind);
    // Each key in turn gets é followed by its own name, so the value also checks that non-ASCII
    // text survives and tells which key it came from.
    for (qsizetype i = 0; i < k.keys.size(); ++i) {
        const std::optional<QList<RecordText>> values
            = k.decode(QJsonObject{{k.keys.at(i), QString(u"é "_s + k.keys.at(i))}});
        QVERIFY(values);
        for (qsizetype j = 0; j < values->size(); ++j) {
            // Only the field at the key's own index may hold the value; QVERIFY2 names any other
            // key that wrongly got one.
            if (j == i)
                QCOMPARE(values->at(j), RecordText(u"é "_s + k.keys.at(i)));
            else
                QVERIFY2(!values->at(j), qPrintable(k.keys.at(j)));
        }
    }
}

void TestRecords::valueKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<RecordText>("field");

    // The number 12 has the same digits as the text case, yet only the text decodes: numbers,
    // booleans, objects, even empty ones, and lists all fail the record.
    const std::pair<const char *, std::tuple<QJsonValue, bool, RecordText>> cases[] = {
        {"text", {QJsonValue(u"12"_s), true, RecordText(u"12"_s)}},
        {"empty text", {QJsonValue(u""_s), true, RecordText(u""_s)}},
        {"null", {QJsonValue(QJsonValue::Null), true, RecordText()}},
        {"number", {QJsonValue(12), false, RecordText()}},
        {"decimal number", {QJsonValue(12.5), false, RecordText()}},
        {"boolean", {QJsonValue(true), false, RecordText()}},
        {"object", {QJsonValue(QJsonObject{{u"a"_s, u"b"_s}}), false, RecordText()}},
        {"empty object", {QJsonValue(QJsonObject()), false, RecordText()}},
        {"list", {QJsonValue(QJsonArray{u"12"_s}), false, RecordText()}},
    };
    // Every record type is crossed with every case, 19 types by 9 cases.
    for (const auto &[name, kind] : kinds()) {
        for (const auto &[caseName, c] : cases) {
            const auto &[value, decodes, field] = c;
            QTest::addRow("%s, %s", qPrintable(name), caseName) << name << value << decodes << field;
        }
    }
}

void TestRecords::valueKinds()
{
    QFETCH(QString, kind);
    QFETCH(QJsonValue, value);
    QFETCH(bool, decodes);
    QFETCH(RecordText, field);

    // The value under the last key, every other key holding a text.
    const RecordKind &k = kinds().at(kind);
    QJsonObject object;
    for (const QString &key : k.keys)
        object.insert(key, u"x"_s);
    // insert replaces the x already put under the last key.
    object.insert(k.keys.last(), value);
    const std::optional<QList<RecordText>> values = k.decode(object);
    QCOMPARE(values.has_value(), decodes);
    if (values) {
        QCOMPARE(values->last(), field);
        // The first field still holds x, showing the other keys were read alongside the value
        // under test.
        QCOMPARE(values->first(), RecordText(u"x"_s));
    }
}

void TestRecords::unknownKeysIgnored()
{
    QFETCH(QString, kind);
    const RecordKind &k = kinds().at(kind);
    QJsonObject object{{k.keys.first(), u"1"_s}};
    const std::optional<QList<RecordText>> plain = k.decode(object);
    object.insert(u"cléInconnue"_s, 42);
    object.insert(u"autre"_s, QJsonObject{{u"a"_s, true}});
    object.insert(k.keys.first().toUpper(), 7); // keys are matched exactly
    const std::optional<QList<RecordText>> withUnknown = k.decode(object);
    QVERIFY(plain);
    QVERIFY(withUnknown);
    // Decoding with the extra keys must give exactly what decoding without them gives.
    QCOMPARE(*withUnknown, *plain);
}

void TestRecords::toJsonWritesEveryField()
{
    QFETCH(QString, kind);
    const RecordKind &k = kinds().at(kind);
    QJsonObject object;
    int n = 0;
    // n is tested before it is incremented and the value uses it after: index 0 gets v1, index 1
    // is left out, index 2 gets v3, index 3 gets v4, index 4 is left out.
    for (const QString &key : k.keys) {
        if (n++ % 3 != 1) // every third key left out: absent fields are written as null
            object.insert(key, QStringLiteral("v%1").arg(n));
    }
    const std::optional<QJsonObject> written = k.roundTrip(object);
    QVERIFY(written);
    QStringList expected = k.writtenKeys;
    expected.sort();
    // keys() comes back sorted, hence the sort of the expected list.
    QCOMPARE(written->keys(), expected);
    n = 0;
    for (const QString &key : k.keys) {
        // Keys not written back still advance n, so that n keeps matching the key's index in the
        // table.
        if (!k.writtenKeys.contains(key)) {
            ++n;
            continue;
        }
        const QJsonValue value = written->value(key);
        if (n++ % 3 != 1)
            QCOMPARE(value, QJsonValue(QStringLiteral("v%1").arg(n)));
        else
            QVERIFY(value.isNull());
    }
}

void TestRecords::listAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // -1: the answer fails

    for (const auto &[name, kind] : kinds()) {
        // Each row builds its records from the first key of the type's table.
        const QString key = kind.keys.first();
        const auto row = [&](const char *caseName, const QString &text, int count) {
            QTest::addRow("%s, %s", qPrintable(name), caseName) << name << text << count;
        };
        row("empty list", u"[]"_s, 0);
        // null in the second record decodes as an absent field, so both records count.
        row("two records", u"[{\"%1\":\"1\"},{\"%1\":null}]"_s.arg(key), 2);
        // A number in any record fails the whole answer, not only that record.
        row("a number in the second", u"[{\"%1\":\"1\"},{\"%1\":2}]"_s.arg(key), -1);
        row("not a list", u"{\"%1\":\"1\"}"_s.arg(key), -1);
        // Text that is not JSON at all fails, as does an object where a list is expected.
        row("error text", u"error: requête invalide"_s, -1);
        // The list's elements must be objects; a text element fails the answer.
        row("a list of texts", u"[\"1\"]"_s, -1);
    }
}

void TestRecords::listAnswers()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, count);
    const std::optional<qsizetype> decoded = kinds().at(kind).decodeList(text);
    if (count < 0)
        QVERIFY(!decoded);
    else
        QCOMPARE(decoded, std::optional<qsizetype>(count));
}

void TestRecords::groomerSizesUnderCapitalKey()
{
    // Only the capital key Tailles fills the tailles member; the lower-case key is treated as
    // unknown, and toJson writes the capital key back.
    const std::optional<ToiletteurInfo> capital
        = ToiletteurInfo::fromJson(QJsonObject{{u"Tailles"_s, u"P;M"_s}});
    QVERIFY(capital);
    QCOMPARE(capital->tailles, RecordText(u"P;M"_s));

    const std::optional<ToiletteurInfo> lower
        = ToiletteurInfo::fromJson(QJsonObject{{u"tailles"_s, u"P;M"_s}});
    QVERIFY(lower);
    QVERIFY(!lower->tailles);

    const QJsonObject written = capital->toJson();
    QCOMPARE(written.value(u"Tailles"), QJsonValue(u"P;M"_s));
    QVERIFY(!written.contains(u"tailles"));
}

void TestRecords::textForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Each row calls toString while building the data and passes the text, so textForms only
    // compares.
    QTest::newRow("ClientInfo")
        << recordOf<ClientInfo>({{u"prenomClient"_s, u"Élise"_s}, {u"nomClient"_s, u"Côté"_s}})
               .toString()
        << u"Élise Côté"_s;
    // An absent last name still leaves the separating space, giving Élise followed by a space.
    QTest::newRow("ClientInfo, no last name")
        << recordOf<ClientInfo>({{u"prenomClient"_s, u"Élise"_s}}).toString() << u"Élise "_s;
    QTest::newRow("AttenteInfo")
        << recordOf<AttenteInfo>({{u"prenomClient"_s, u"Luc"_s}, {u"nomClient"_s, u"Hébert"_s}})
               .toString()
        << u"Luc Hébert"_s;
    QTest::newRow("AnimalInfo")
        << recordOf<AnimalInfo>({{u"nomAnimal"_s, u"Filou"_s}, {u"nomRace"_s, u"Caniche"_s}})
               .toString()
        << u"Filou (Caniche)"_s;
    // A default record with every field absent gives a space and empty parentheses.
    QTest::newRow("AnimalInfo, nothing") << AnimalInfo().toString() << u" ()"_s;
    QTest::newRow("SoinsInfo")
        << recordOf<SoinsInfo>({{u"codeDisplay"_s, u"B1"_s}, {u"descSoins"_s, u"Bain complet"_s}})
               .toString()
        << u"B1 Bain complet"_s;
    QTest::newRow("SoinsExtraInfo")
        << recordOf<SoinsExtraInfo>(
               {{u"codeSoinsExtra"_s, u"ON"_s}, {u"descSoinsExtra"_s, u"Ongles"_s}})
               .toString()
        << u"ON Ongles"_s;
    QTest::newRow("DepenseInfo")
        << recordOf<DepenseInfo>(
               {{u"descDepense"_s, u"Shampoing"_s}, {u"montantDepense"_s, u"42.10"_s}})
               .toString()
        << u"Shampoing (42.10)"_s;
    QTest::newRow("CatDepenseInfo")
        << recordOf<CatDepenseInfo>({{u"descCatDepense"_s, u"Fournitures"_s}}).toString()
        << u"Fournitures"_s;
    // The text of ParamAppInfo is heureRappel alone; nomSalon does not appear in it.
    QTest::newRow("ParamAppInfo")
        << recordOf<ParamAppInfo>({{u"heureRappel"_s, u"18"_s}, {u"nomSalon"_s, u"Salon"_s}})
               .toString()
        << u"18"_s;
}

void TestRecords::textForms()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestRecords::idLookups_data()
{
    QTest::addColumn<RecordText>("found");
    QTest::addColumn<RecordText>("expected");

    // Two clients share id 2, to show which of them a lookup returns.
    const QList<ClientInfo> clients = {
        recordOf<ClientInfo>({{u"idClient"_s, u"1"_s}, {u"nomClient"_s, u"Côté"_s}}),
        recordOf<ClientInfo>({{u"idClient"_s, u"2"_s}, {u"nomClient"_s, u"Roy"_s}}),
        recordOf<ClientInfo>({{u"idClient"_s, u"2"_s}, {u"nomClient"_s, u"Gagnon"_s}}),
    };
    // A lookup returns the first record whose id matches, so id 2 gives Roy, not Gagnon.
    QTest::newRow("client, match") << findInClientInfoList(clients, u"2"_s)->nomClient
                                   << RecordText(u"Roy"_s);
    // An id that matches nothing gives the first record of the list.
    QTest::newRow("client, none gives the first")
        << findInClientInfoList(clients, u"9"_s)->nomClient << RecordText(u"Côté"_s);

    const QList<RaceInfo> races = {
        recordOf<RaceInfo>({{u"idRace"_s, u"10"_s}, {u"nomRaceFr"_s, u"Caniche"_s}}),
        recordOf<RaceInfo>({{u"idRace"_s, u"11"_s}, {u"nomRaceFr"_s, u"Bouvier"_s}}),
    };
    QTest::newRow("race, match") << findInRaceInfoList(races, u"11"_s)->nomRaceFr
                                 << RecordText(u"Bouvier"_s);
    QTest::newRow("race, none gives the first") << findInRaceInfoList(races, u"1"_s)->nomRaceFr
                                                << RecordText(u"Caniche"_s);

    const QList<StatutInfo> statuts = {
        recordOf<StatutInfo>({{u"idStatut"_s, u"1"_s}, {u"couleur"_s, u"#3366cc"_s}}),
        recordOf<StatutInfo>({{u"statut"_s, u"sans id"_s}}),
        recordOf<StatutInfo>({{u"idStatut"_s, u"101"_s}, {u"couleur"_s, u"#ff0000"_s}}),
    };
    QTest::newRow("statut, match") << findInStatutInfoList(statuts, u"101"_s)->couleur
                                   << RecordText(u"#ff0000"_s);
    QTest::newRow("statut, none gives the first")
        << findInStatutInfoList(statuts, u"102"_s)->couleur << RecordText(u"#3366cc"_s);
    // An empty id does not match the record whose idStatut is absent, so the first record is
    // returned again.
    QTest::newRow("statut, empty id matches no absent id")
        << findInStatutInfoList(statuts, u""_s)->couleur << RecordText(u"#3366cc"_s);
}

void TestRecords::idLookups()
{
    QFETCH(RecordText, found);
    QFETCH(RecordText, expected);
    QCOMPARE(found, expected);
}

void TestRecords::idLookupOfEmptyList()
{
    // With no records there is no first record to fall back on, so each lookup gives nothing.
    QVERIFY(!findInClientInfoList({}, u"1"_s));
    QVERIFY(!findInRaceInfoList({}, u"1"_s));
    QVERIFY(!findInStatutInfoList({}, u"1"_s));
}

void TestRecords::noClientChosen()
{
    // Every field is an empty text rather than absent, and the record comes back unchanged through
    // toJson and fromJson.
    const AnimalClientInfo none = AnimalClientInfo::noClientChosen();
    for (const RecordField<AnimalClientInfo> &field : AnimalClientInfo::fields())
        QCOMPARE(none.*field.member, RecordText(u""_s));
    QCOMPARE(none, AnimalClientInfo::fromJson(none.toJson()).value());
}

namespace {

// Built directly rather than through fromJson, so a test can leave the last name absent.
ToiletteurInfo groomer(const char *id, const char *first, const RecordText &last)
{
    ToiletteurInfo info;
    info.idToiletteur = QString::fromUtf8(id);
    info.prenomToiletteur = QString::fromUtf8(first);
    info.nomToiletteur = last;
    return info;
}

} // namespace

// Rows fix the labelling rules: a first name used once stands alone, a shared one adds the last
// name, and when that still collides or there is no last name, #id follows; a repeated id then
// adds (1), (2) in list order.
void TestRecords::groomerMenuLabels_data()
{
    QTest::addColumn<QList<ToiletteurInfo>>("groomers");
    QTest::addColumn<QStringList>("labels");
    const QList<ToiletteurInfo> salon = {groomer("1", "Sophie", u"Tremblay"_s), groomer("2", "Mélanie", u"Roy"_s),
                                         groomer("3", "Julien", u"Côté"_s), groomer("4", "Sophie", u"Gagnon"_s)};
    QTest::newRow("two of one first name") << salon
                                           << QStringList{u"Sophie Tremblay"_s, u"Mélanie"_s, u"Julien"_s,
                                                          u"Sophie Gagnon"_s};
    QTest::newRow("every first name its own")
        << QList<ToiletteurInfo>{groomer("1", "Sophie", u"Tremblay"_s), groomer("2", "Julien", u"Côté"_s)}
        << QStringList{u"Sophie"_s, u"Julien"_s};
    QTest::newRow("three of one first name")
        << QList<ToiletteurInfo>{groomer("1", "Léa", u"A"_s), groomer("2", "Léa", u"B"_s), groomer("3", "Léa", u"C"_s)}
        << QStringList{u"Léa A"_s, u"Léa B"_s, u"Léa C"_s};
    // The last name is trimmed, so " Gagnon " gives Sophie Gagnon, while the one without a last
    // name takes #1.
    QTest::newRow("a shared first name without a last name")
        << QList<ToiletteurInfo>{groomer("1", "Sophie", std::nullopt), groomer("4", "Sophie", u" Gagnon "_s)}
        << QStringList{u"Sophie #1"_s, u"Sophie Gagnon"_s};
    QTest::newRow("one first and last name twice")
        << QList<ToiletteurInfo>{groomer("1", "Sophie", u"Tremblay"_s), groomer("5", "Sophie", u"Tremblay"_s),
                                 groomer("3", "Julien", u"Côté"_s)}
        << QStringList{u"Sophie Tremblay #1"_s, u"Sophie Tremblay #5"_s, u"Julien"_s};
    // An empty last name counts as none, so both take their id.
    QTest::newRow("two first names and no last name")
        << QList<ToiletteurInfo>{groomer("6", "Marie", std::nullopt), groomer("7", "Marie", u""_s)}
        << QStringList{u"Marie #6"_s, u"Marie #7"_s};
    // Labels must also stay apart from other groomers' labels: the first name Sophie Tremblay
    // would read like Sophie plus Tremblay, so both take #id, while Sophie Gagnon is left alone.
    QTest::newRow("a first name that reads as another's label")
        << QList<ToiletteurInfo>{groomer("8", "Sophie Tremblay", std::nullopt), groomer("1", "Sophie", u"Tremblay"_s),
                                 groomer("4", "Sophie", u"Gagnon"_s)}
        << QStringList{u"Sophie Tremblay #8"_s, u"Sophie Tremblay #1"_s, u"Sophie Gagnon"_s};
    // Marie #6 as a first name would read as the first Marie's id label, so it takes its own #9 on
    // top.
    QTest::newRow("a first name that reads as an id label")
        << QList<ToiletteurInfo>{groomer("6", "Marie", std::nullopt), groomer("7", "Marie", std::nullopt),
                                 groomer("9", "Marie #6", std::nullopt)}
        << QStringList{u"Marie #6"_s, u"Marie #7"_s, u"Marie #6 #9"_s};
    QTest::newRow("one id twice") << QList<ToiletteurInfo>{groomer("2", "Léa", std::nullopt), groomer("2", "Léa", std::nullopt)}
                                  << QStringList{u"Léa #2 (1)"_s, u"Léa #2 (2)"_s};
    // First names are compared with case, so Sophie and sophie count as different and stand alone.
    QTest::newRow("first names differing in case only")
        << QList<ToiletteurInfo>{groomer("1", "Sophie", u"Tremblay"_s), groomer("4", "sophie", u"Gagnon"_s)}
        << QStringList{u"Sophie"_s, u"sophie"_s};
    QTest::newRow("none") << QList<ToiletteurInfo>{} << QStringList{};
}

void TestRecords::groomerMenuLabels()
{
    QFETCH(QList<ToiletteurInfo>, groomers);
    QFETCH(QStringList, labels);
    QCOMPARE(::groomerMenuLabels(groomers), labels);
    // Whatever the rule applied, no two labels of a list may be equal.
    QCOMPARE(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size());
}

// "Tous" is the all-groomers entry of the menus: no groomer reads as it.
void TestRecords::groomerMenuLabelsBesideTous()
{
    const QList<ToiletteurInfo> salon = {groomer("1", "Tous", u"Lemieux"_s), groomer("2", "Tous", std::nullopt),
                                         groomer("3", "Julien", u"Côté"_s)};
    // The second argument lists labels already taken in the menu: both groomers first-named Tous
    // must differ from it, one by its last name and one by #2.
    QCOMPARE(::groomerMenuLabels(salon, {u"Tous"_s}),
             (QStringList{u"Tous Lemieux"_s, u"Tous #2"_s, u"Julien"_s}));
}

// The same scheme for animals, breeds, services and templates: a shared name adds its second part
// (breed, species, template groomer, or for services the description after the code), then #id if
// that still collides, and an empty second part goes straight to #id.
void TestRecords::otherMenuLabels_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("expected");
    const auto animal = [](const char *id, const char *name, const char *breed) {
        return recordOf<AnimalInfo>({{u"idAnimal"_s, QString::fromUtf8(id)}, {u"nomAnimal"_s, QString::fromUtf8(name)},
                                     {u"nomRace"_s, QString::fromUtf8(breed)}});
    };
    QTest::newRow("animals, one name, two breeds")
        << animalMenuLabels({animal("31", "Minou", "Persan"), animal("32", "Minou", "Siamois"), animal("33", "Rex", "")})
        << QStringList{u"Minou (Persan)"_s, u"Minou (Siamois)"_s, u"Rex"_s};
    QTest::newRow("animals, one name, one breed")
        << animalMenuLabels({animal("31", "Minou", "Persan"), animal("32", "Minou", "Persan")})
        << QStringList{u"Minou (Persan) #31"_s, u"Minou (Persan) #32"_s};
    QTest::newRow("animals, one name, no breed")
        << animalMenuLabels({animal("31", "Minou", ""), animal("32", "Minou", "")})
        << QStringList{u"Minou #31"_s, u"Minou #32"_s};
    const auto breed = [](const char *id, const char *name, const char *species) {
        return recordOf<RaceInfo>({{u"idRace"_s, QString::fromUtf8(id)}, {u"nomRaceFr"_s, QString::fromUtf8(name)},
                                   {u"nomEspece"_s, QString::fromUtf8(species)}});
    };
    QTest::newRow("breeds, one name, two species")
        << raceMenuLabels({breed("9", "Caniche", "Chat"), breed("3", "Caniche", "Chien"), breed("4", "Bichon", "Chien")})
        << QStringList{u"Caniche (Chat)"_s, u"Caniche (Chien)"_s, u"Bichon"_s};
    QTest::newRow("breeds, one name, one species")
        << raceMenuLabels({breed("3", "Caniche", "Chien"), breed("8", "Caniche", "Chien")})
        << QStringList{u"Caniche (Chien) #3"_s, u"Caniche (Chien) #8"_s};
    const auto service = [](const char *id, const char *code, const char *description) {
        return recordOf<SoinsInfo>({{u"idSoins"_s, QString::fromUtf8(id)}, {u"codeDisplay"_s, QString::fromUtf8(code)},
                                    {u"descSoins"_s, QString::fromUtf8(description)}});
    };
    // A service code used once shows alone, so B stays without its description.
    QTest::newRow("services, one code")
        << soinsMenuLabels({service("2", "T", "Toilettage"), service("5", "B", "Bain"),
                            service("11", "T", "Toilettage de luxe")})
        << QStringList{u"T Toilettage"_s, u"B"_s, u"T Toilettage de luxe"_s};
    QTest::newRow("services, one code and description")
        << soinsMenuLabels({service("2", "T", "Toilettage"), service("11", "T", "Toilettage")})
        << QStringList{u"T Toilettage #2"_s, u"T Toilettage #11"_s};
    const auto weekly = [](const char *id, const char *name, const char *first) {
        return recordOf<ModeleHoraireInfo>({{u"idModeleHoraire"_s, QString::fromUtf8(id)},
                                            {u"nomModele"_s, QString::fromUtf8(name)},
                                            {u"prenomToiletteur"_s, QString::fromUtf8(first)}});
    };
    QTest::newRow("templates, one name")
        << templateMenuLabels({weekly("4", "Été", "Sophie"), weekly("5", "Été", "Julien"), weekly("6", "Hiver", "Sophie")})
        << QStringList{u"Été (Sophie)"_s, u"Été (Julien)"_s, u"Hiver"_s};
    QTest::newRow("templates, one name and groomer")
        << templateMenuLabels({weekly("4", "Été", "Sophie"), weekly("5", "Été", "Sophie")})
        << QStringList{u"Été (Sophie) #4"_s, u"Été (Sophie) #5"_s};
    // The removal entry is passed as taken, so even a single template named Supprimer takes #4.
    QTest::newRow("templates, a name that reads as the removal entry")
        << templateMenuLabels({weekly("4", "Supprimer", "")}, {u"Supprimer"_s}) << QStringList{u"Supprimer #4"_s};
}

void TestRecords::otherMenuLabels()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, expected);
    QCOMPARE(labels, expected);
}

void TestRecords::listedGroomerOfRecord_data()
{
    QTest::addColumn<RecordText>("idToiletteur");
    QTest::addColumn<RecordText>("prenomToiletteur");
    QTest::addColumn<std::optional<QString>>("expected");
    using Id = std::optional<QString>;
    // Two groomers share Sophie, so only the id tells which one it is; the label is the one at
    // that id's place in the labels list.
    QTest::newRow("the second Sophie by its id") << RecordText(u"4"_s) << RecordText(u"Sophie"_s) << Id(u"4"_s);
    QTest::newRow("the first Sophie by its id") << RecordText(u"1"_s) << RecordText(u"Sophie"_s) << Id(u"1"_s);
    // A first name or label is never taken for the groomer.
    QTest::newRow("an id not listed, a label") << RecordText(u"9"_s) << RecordText(u"Julien"_s) << Id();
    QTest::newRow("no id, a label") << RecordText() << RecordText(u"Sophie Gagnon"_s) << Id();
    QTest::newRow("no id, a shared first name") << RecordText() << RecordText(u"Sophie"_s) << Id();
    QTest::newRow("neither") << RecordText(u"9"_s) << RecordText(u"Zoé"_s) << Id();
}

void TestRecords::listedGroomerOfRecord()
{
    QFETCH(RecordText, idToiletteur);
    QFETCH(RecordText, prenomToiletteur);
    QFETCH(std::optional<QString>, expected);
    // ids and labels are parallel lists: labels[i] belongs to ids[i].
    const QStringList ids{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    const QStringList labels{u"Sophie Tremblay"_s, u"Mélanie"_s, u"Julien"_s, u"Sophie Gagnon"_s};
    const RecordGroomer found = recordGroomer(ids, labels, idToiletteur, prenomToiletteur);
    QCOMPARE(found.id, expected);
    // When no id is found, the label falls back to the record's first name, or an empty text when
    // it is absent.
    QCOMPARE(found.label, expected ? labels.at(ids.indexOf(*expected)) : prenomToiletteur.value_or(QString()));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
