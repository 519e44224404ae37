// The expense editor's model: start-up values, the fixed-rate taxes, the
// consistency of the amounts, the distance, the date picker's start, the load
// and the save with its fourteen fields and its answers.
#include "expenses_exports/depenseModel.h"
#include "numberRows.h"

#include "distanceOutcomes.h"

#include <QTest>

namespace {

const QDate kToday(2026, 12, 16);

ParamAppInfo salon()
{
    ParamAppInfo params;
    params.adresseInitiale = QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8");
    params.tauxTPS = QStringLiteral("0.07"); // the expense taxes ignore the salon's rates
    return params;
}

DepenseModel newExpense()
{
    return DepenseModel(QStringLiteral("0"), QStringLiteral("key-1"), salon(), kToday);
}

// Writes the four money fields as raw texts with no formatting, so rows can feed commas, letters
// or empty texts straight to the model.
void setAmounts(DepenseModel &model, const QString &montant, const QString &tps, const QString &tvq,
                const QString &total)
{
    model.setText(DepenseModel::Montant, montant);
    model.setText(DepenseModel::Tps, tps);
    model.setText(DepenseModel::Tvq, tvq);
    model.setText(DepenseModel::MontantTotal, total);
}

// Returns montant, TPS, TVQ, total in that order; the form's own field order, seen in formTexts,
// puts the total before TVQ and TPS, so the two lists are not interchangeable.
QStringList amounts(const DepenseModel &model)
{
    return {model.text(DepenseModel::Montant), model.text(DepenseModel::Tps), model.text(DepenseModel::Tvq), model.text(DepenseModel::MontantTotal)};
}

// The form's texts in the order of its fields, the return home "1" or "0".
QStringList formTexts(const DepenseModel &model)
{
    QStringList texts;
    // Casts each index from zero to kFieldCount to a Field, so it relies on the fields being
    // numbered contiguously from zero; the lists compared against it hold eleven texts.
    for (int field = 0; field < DepenseModel::kFieldCount; ++field)
        texts.append(model.text(DepenseModel::Field(field)));
    return texts;
}

// What the save road does with the form: closes it unchanged, refuses it, or sends it.
enum class Step { CloseCancelled, Invalid, Send };
// Follows the save path in the order it is taken: a form with no edits closes only when
// unmodifiedCancels also holds, and every other form goes to saveRequest, which may rewrite texts
// before answering, as prepareSave shows.
Step saveStep(DepenseModel &model)
{
    if (!model.formModified() && model.unmodifiedCancels())
        return Step::CloseCancelled;
    QString refusal;
    // The refusal reason is collected but the tests compare only the resulting step.
    return model.saveRequest(&refusal) ? Step::Send : Step::Invalid;
}

// Builds a successful outcome with no failure; distance() then overrides its kind and address
// flags row by row.
DistanceMatrixOutcome distanceOf(double kilometres)
{
    DistanceMatrixOutcome outcome;
    outcome.kind = DistanceMatrixOutcome::Kind::Distance;
    outcome.failure = DistanceMatrixOutcome::Failure::None;
    outcome.kilometres = kilometres;
    return outcome;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix,
// and QTest runs that slot once per row.
class TestDepenseModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newExpenseStartsWithZerosTodayAndTheSalonAddress();
    void existingExpenseWaitsForItsLoad();
    void addTaxes_data();
    void addTaxes();
    void removeTaxes_data();
    void removeTaxes();
    void clearingATaxMakesTheTotalTheSum_data();
    void clearingATaxMakesTheTotalTheSum();
    void verifyMontants_data();
    void verifyMontants();
    void leavingANumberFieldFormatsAllFive();
    void numberFieldsHoldNumbers_data();
    void numberFieldsHoldNumbers();
    void taxButtonsComputeNothingFromLetters();
    void prepareSave_data();
    void prepareSave();
    void saveSendsFourteenFieldsInOrder();
    void saveReply_data();
    void saveReply();
    void loadFillsTheForm();
    void emptyAddressGivesZeroWithoutRequest_data();
    void emptyAddressGivesZeroWithoutRequest();
    void distance_data();
    void distance();
    void addressRejections_data();
    void addressRejections();
    void failedDistanceKeepsTheField();
    void datePickerStart_data();
    void datePickerStart();
};

void TestDepenseModel::newExpenseStartsWithZerosTodayAndTheSalonAddress()
{
    const DepenseModel model = newExpense();
    // The new title carries trailing blanks, and the size check pins them, since blanks are
    // invisible in a failed comparison's output.
    QCOMPARE(model.title(), QStringLiteral("Nouvelle dépense   "));
    QCOMPARE(model.title().size(), 19);
    QCOMPARE(amounts(model), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("0.00"));
    QCOMPARE(model.text(DepenseModel::DateDepense), QStringLiteral("2026-12-16"));
    QCOMPARE(model.text(DepenseModel::PointDepart), QStringLiteral("2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8"));
    QVERIFY(model.text(DepenseModel::PointArrivee).isEmpty());
    QVERIFY(!model.needsLoad());
    QVERIFY(!model.isModified());
    // A new expense asks for categories with the license alone.
    QCOMPARE(model.categoriesRequest(), (FormFields{{"license", "key-1"}}));
}

void TestDepenseModel::existingExpenseWaitsForItsLoad()
{
    // Any id other than "0" opens an existing expense: every text stays empty with the return home
    // at "0" until applyLoad, and the load request adds idDepense to the license.
    const DepenseModel model(QStringLiteral("42"), QStringLiteral("key-1"), salon(), kToday);
    QCOMPARE(model.title(), QStringLiteral("Modif. dépense      "));
    QCOMPARE(model.title().size(), 20);
    QVERIFY(model.needsLoad());
    QCOMPARE(formTexts(model), (QStringList{"", "", "", "", "", "", "", "", "", "", "0"}));
    QCOMPARE(model.loadRequest(), (FormFields{{"license", "key-1"}, {"idDepense", "42"}}));
}

void TestDepenseModel::addTaxes_data()
{
    QTest::addColumn<QString>("montant");
    QTest::addColumn<QStringList>("expected"); // montant, TPS, TVQ, total
    // Traced: 100.00 gives TPS 5.00 and TVQ 9.98, and the total is their sum, 100.00 + 5.00 + 9.98
    // = 114.98; with a comma, 12,5 is read as 12.50 and 12.50 + 0.63 + 1.25 = 14.38.
    QTest::newRow("100") << "100.00" << QStringList{"100.00", "5.00", "9.98", "114.98"};
    QTest::newRow("typed with a comma") << "12,5" << QStringList{"12.50", "0.63", "1.25", "14.38"};
    QTest::newRow("26.09") << "26.09" << QStringList{"26.09", "1.30", "2.60", "29.99"};
    // An amount that holds no number computes nothing: it is never made a zero.
    QTest::newRow("not a number") << "abc" << QStringList{"abc", "1.00", "2.00", "3.00"};
    // The sign carries through each tax and the total, so a refund mirrors the positive row:
    // -5.00, -9.98, -114.98.
    QTest::newRow("negative (a refund)") << "-100" << QStringList{"-100.00", "-5.00", "-9.98", "-114.98"};
    // Each tax to the cent on the decimal product: 13.965 is a half, held in
    // binary just below it.
    QTest::newRow("140") << "140" << QStringList{"140.00", "7.00", "13.97", "160.97"};
    // Like 140, the TVQ product lands on a half cent that must round up, and the total is again
    // the sum of the rounded parts.
    QTest::newRow("220") << "220" << QStringList{"220.00", "11.00", "21.95", "252.95"};
    // A number beyond its reading or its range computes nothing.
    QTest::newRow("an exponent") << "1e3" << QStringList{"1e3", "1.00", "2.00", "3.00"};
    // The preset 1.00, 2.00, 3.00 staying in place is what shows that nothing was computed.
    QTest::newRow("beyond the range") << "3000000000" << QStringList{"3000000000", "1.00", "2.00", "3.00"};
}

void TestDepenseModel::addTaxes()
{
    QFETCH(QString, montant);
    QFETCH(QStringList, expected);
    DepenseModel model = newExpense();
    setAmounts(model, montant, QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("3.00"));
    // Clearing the flag first makes isModified afterwards reflect only addTaxes, so rows where
    // nothing changes must leave it false.
    model.setModified(false);
    const QStringList before = amounts(model);
    model.addTaxes();
    QCOMPARE(amounts(model), expected);
    // Every row, computed or left alone, must pass the consistency check afterwards.
    QVERIFY(model.verifyMontants());
    // The user's computation is an edit of what it changed.
    QCOMPARE(model.isModified(), expected != before);
}

void TestDepenseModel::removeTaxes_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("expected"); // montant, TPS, TVQ, total
    // Traced: 30.00 yields 26.09, whose taxes 1.30 and 2.60 sum to 29.99, so the total is
    // rewritten to the sum of the rounded parts rather than kept; likewise 86.98 + 4.35 + 8.68 =
    // 100.01.
    QTest::newRow("30.00 gives a cent less") << "30.00" << QStringList{"26.09", "1.30", "2.60", "29.99"};
    QTest::newRow("100.00 gives a cent more") << "100.00" << QStringList{"86.98", "4.35", "8.68", "100.01"};
    QTest::newRow("114.98") << "114.98" << QStringList{"100.00", "5.00", "9.98", "114.98"};
    // An empty total zeroes all four, including the preset 7.00, so the amount comes from the
    // total alone.
    QTest::newRow("not a number") << "" << QStringList{"0.00", "0.00", "0.00", "0.00"};
}

void TestDepenseModel::removeTaxes()
{
    QFETCH(QString, total);
    QFETCH(QStringList, expected);
    DepenseModel model = newExpense();
    // The preset 7.00 differs from every expected amount, showing that removeTaxes ignores the old
    // amount.
    setAmounts(model, QStringLiteral("7.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), total);
    model.removeTaxes();
    QCOMPARE(amounts(model), expected);
}

void TestDepenseModel::clearingATaxMakesTheTotalTheSum_data()
{
    QTest::addColumn<bool>("tps");
    QTest::addColumn<QString>("montant");
    QTest::addColumn<QStringList>("expected");
    // Clearing one tax zeroes it and re-sums the total: 100.00 + 0.00 + 9.98 = 109.98.
    QTest::newRow("clear TPS") << true << "100.00" << QStringList{"100.00", "0.00", "9.98", "109.98"};
    QTest::newRow("clear TVQ") << false << "100.00" << QStringList{"100.00", "5.00", "0.00", "105.00"};
    // An amount that is no number stops the sum: the total stays as it was.
    QTest::newRow("amount not a number") << false << "abc" << QStringList{"abc", "5.00", "0.00", "114.98"};
}

void TestDepenseModel::clearingATaxMakesTheTotalTheSum()
{
    QFETCH(bool, tps);
    QFETCH(QString, montant);
    QFETCH(QStringList, expected);
    DepenseModel model = newExpense();
    // The total starts at 114.98, so any other expected total proves the sum was redone.
    setAmounts(model, montant, QStringLiteral("5.00"), QStringLiteral("9.98"), QStringLiteral("114.98"));
    if (tps)
        model.clearTps();
    else
        model.clearTvq();
    QCOMPARE(amounts(model), expected);
}

void TestDepenseModel::verifyMontants_data()
{
    QTest::addColumn<QStringList>("values"); // montant, TPS, TVQ, total
    QTest::addColumn<bool>("consistent");
    // A total one cent away from 114.98 fails, and so does a zero total under non-zero parts.
    QTest::newRow("sum") << QStringList{"100.00", "5.00", "9.98", "114.98"} << true;
    QTest::newRow("a cent off") << QStringList{"100.00", "5.00", "9.98", "114.99"} << false;
    QTest::newRow("no total") << QStringList{"100.00", "5.00", "9.98", "0.00"} << false;
    // As doubles, 0.1 + 0.2 differs from 0.3, so this row passing shows the check does not compare
    // the raw doubles exactly.
    QTest::newRow("sum that floats do not hold exactly") << QStringList{"0.10", "0.20", "0.00", "0.30"} << true;
    QTest::newRow("all zero") << QStringList{"0.00", "0.00", "0.00", "0.00"} << true;
}

void TestDepenseModel::verifyMontants()
{
    QFETCH(QStringList, values);
    QFETCH(bool, consistent);
    DepenseModel model = newExpense();
    setAmounts(model, values[0], values[1], values[2], values[3]);
    QCOMPARE(model.verifyMontants(), consistent);
    // amountsError is empty when the amounts agree, and the fixed message otherwise.
    QCOMPARE(model.amountsError(), consistent ? QString() : QStringLiteral("Incohérence montants"));
}

void TestDepenseModel::leavingANumberFieldFormatsAllFive()
{
    DepenseModel model = newExpense();
    // formatNumbers covers the four amounts plus the distance: "12,5" becomes 12.50, "1" becomes
    // 1.00, the empty total becomes 0.00, and "x" stays.
    setAmounts(model, QStringLiteral("12,5"), QStringLiteral("x"), QStringLiteral("1"), QString());
    model.setText(DepenseModel::DistanceKm, QStringLiteral("3,456"));
    model.formatNumbers();
    // A text that holds no number stays as typed; an empty one is zero.
    QCOMPARE(amounts(model), (QStringList{"12.50", "x", "1.00", "0.00"}));
    // Distance is rounded to two places as well: 3,456 gives 3.46.
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("3.46"));
}

void TestDepenseModel::numberFieldsHoldNumbers_data()
{
    // The field is its place in DepenseModel::kNumbers; an empty field is a zero
    // here, and so is one of blanks.
    using NumberRows::kDistanceRange;
    using NumberRows::kMoneyRange;
    // Index 2 is Montant total and 3 is TVQ, so kNumbers lists the total before TVQ, unlike the
    // order amounts() uses; distance accepts 10000 but not 10000.01 or -1.
    NumberRows::add({{"Montant", 0, "12,5", "montantDepense", "12.50", kMoneyRange, NumberRows::kMoneyRows},
                     {"TPS", 1, "0", "tpsDepense", "0.00", kMoneyRange},
                     {"Montant total", 2, "12,5", "montantTotalDepense", "12.50", kMoneyRange,
                      NumberRows::kMoneyRows},
                     {"TVQ", 3, "0", "tvqDepense", "0.00", kMoneyRange},
                     {"Distance KM", 4, "15,3", "km", "15.30", kDistanceRange,
                      {{"12,5", "12.50"},
                       {"0", "0.00"},
                       {"10000", "10000.00"},
                       {"10000.01", nullptr, kDistanceRange},
                       {"-1", nullptr, kDistanceRange}}}},
                    "focused", "left", "0.00");
}

void TestDepenseModel::numberFieldsHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, sentAs);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    // A loaded expense of 14.13 km, its amounts at zero.
    DepenseModel model(QStringLiteral("42"), QStringLiteral("key-1"), salon(), kToday);
    DepenseInfo record;
    record.montantDepense = record.montantTps = record.montantTvq = record.montantTotal = QStringLiteral("0");
    record.km = QStringLiteral("14.13");
    // applyLoad formats the loaded "0" amounts to "0.00" and keeps 14.13 km, which the loop below
    // expects for every untouched field.
    model.applyLoad(record);
    const DepenseModel::Field member = DepenseModel::kNumbers[field];
    model.setText(member, typed);
    // Marking the form modified keeps saveStep from closing it unchanged, so every row reaches
    // saveRequest.
    model.setModified(true);
    // Rows with left set format as when focus leaves the field; the others go straight to save,
    // which formats on its own.
    if (left)
        model.formatNumbers();
    // A null expected value marks a rejected row: save must refuse, the typed text must survive,
    // and only that field may carry a message.
    if (sentAs.isNull()) {
        QCOMPARE(int(saveStep(model)), int(Step::Invalid));
        QCOMPARE(model.text(member), typed); // as typed, never "0.00"
        QCOMPARE(model.numberMessage(member), message);
        // Nothing else took the text, nor a message of its own.
        for (const DepenseModel::Field other : DepenseModel::kNumbers) {
            if (other == member)
                continue;
            QCOMPARE(model.text(other), other == DepenseModel::DistanceKm ? QStringLiteral("14.13") : QStringLiteral("0.00"));
            QCOMPARE(model.numberMessage(other), QString());
        }
        return;
    }
    QCOMPARE(int(saveStep(model)), int(Step::Send));
    // formValue returns an optional, so a key missing from the request fails the comparison
    // instead of matching an empty text.
    QCOMPARE(formValue(model.request(), sentAs), std::optional(sent));
    if (member != DepenseModel::DistanceKm)
        QCOMPARE(formValue(model.request(), QStringLiteral("km")), std::optional(QStringLiteral("14.13")));
}

void TestDepenseModel::taxButtonsComputeNothingFromLetters()
{
    DepenseModel model = newExpense();
    // The letter O in place of zeros makes both the amount and the total non-numbers.
    setAmounts(model, QStringLiteral("12O"), QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("15,OO"));
    model.addTaxes();
    model.removeTaxes();
    model.clearTps();
    // addTaxes and removeTaxes change nothing; clearTps still zeroes TPS, but the total stays
    // because the amount stops the sum.
    QCOMPARE(amounts(model), (QStringList{"12O", "0.00", "2.00", "15,OO"}));
}

void TestDepenseModel::prepareSave_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("values"); // montant, TPS, TVQ, total
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("sent");
    // An unchanged form closes without formatting, so "100" and the inconsistent total of "1" come
    // back as typed.
    QTest::newRow("nothing changed") << false << QStringList{"100", "0", "0", "1"} << int(Step::CloseCancelled)
                                     << QStringList{"100", "0", "0", "1"};
    // With zero taxes, a lone amount is copied to the total, and a lone total is copied back to
    // the amount.
    QTest::newRow("amount alone becomes the total")
        << true << QStringList{"100.00", "0.00", "0.00", "0.00"} << int(Step::Send)
        << QStringList{"100.00", "0.00", "0.00", "100.00"};
    QTest::newRow("total alone becomes the amount")
        << true << QStringList{"0.00", "0.00", "0.00", "57.49"} << int(Step::Send)
        << QStringList{"57.49", "0.00", "0.00", "57.49"};
    // Taxes without a total are refused, and nothing is filled in.
    QTest::newRow("taxes without a total")
        << true << QStringList{"100.00", "5.00", "9.98", "0.00"} << int(Step::Invalid)
        << QStringList{"100.00", "5.00", "9.98", "0.00"};
    // Raw texts are formatted before the check, after which 100.00 + 5.00 + 9.98 = 114.98 agrees.
    QTest::newRow("typed texts are formatted first")
        << true << QStringList{"100", "5", "9,98", "114.98"} << int(Step::Send)
        << QStringList{"100.00", "5.00", "9.98", "114.98"};
}

void TestDepenseModel::prepareSave()
{
    QFETCH(bool, modified);
    QFETCH(QStringList, values);
    QFETCH(int, step);
    QFETCH(QStringList, sent);
    DepenseModel model = newExpense();
    setAmounts(model, values[0], values[1], values[2], values[3]);
    // An empty distance must become 0.00 on every save attempt of a modified form, including the
    // refused one.
    model.setText(DepenseModel::DistanceKm, QString());
    model.setModified(modified);
    QCOMPARE(int(saveStep(model)), step);
    QCOMPARE(amounts(model), sent);
    if (modified)
        QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("0.00"));
}

void TestDepenseModel::saveSendsFourteenFieldsInOrder()
{
    // No load is applied, so the request is built only from the texts set below.
    DepenseModel model(QStringLiteral("42"), QStringLiteral("key-1"), salon(), kToday);
    // Texts follow the Field order, but the request reorders them and adds license, idDepense and
    // idCatDepense, which gives fourteen pairs for eleven fields.
    const QStringList texts = {"2026-12-01", "Déplacement", "100.00", "114.98", "9.98", "5.00",
                               "A & B", "C", "12.35", "F-7", "1"};
    for (int field = 0; field < DepenseModel::kFieldCount; ++field)
        model.setText(DepenseModel::Field(field), texts[field]);
    const FormFields expected = {
        {"license", "key-1"},           {"idDepense", "42"},          {"retourDom", "1"},
        {"descDepense", "Déplacement"}, {"idCatDepense", "0"},        {"dateDepense", "2026-12-01"},
        {"montantDepense", "100.00"},   {"montantTotalDepense", "114.98"}, {"tpsDepense", "5.00"},
        {"tvqDepense", "9.98"},         {"adresseDep", "A & B"},      {"adresseDest", "C"},
        {"refNum", "F-7"},              {"km", "12.35"},
    };
    QCOMPARE(model.request(), expected);
    model.setText(DepenseModel::RetourDomicile, (false) ? QStringLiteral("1") : QStringLiteral("0"));
    // Index 2 of the request is retourDom, after license and idDepense.
    QCOMPARE(model.request().at(2).second, QStringLiteral("0"));
}

void TestDepenseModel::saveReply_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QString>("toast"); // what the failure alert says
    QTest::newRow("success") << "succes" << true << "";
    // The second row shows that the success word need not be the whole answer.
    QTest::newRow("success in a longer text") << "1~succes~42" << true << "";
    QTest::newRow("duplicate") << "doublon" << false << "doublon de téléphone";
    // The refusal message joins its prefix directly to the answer with no separator.
    QTest::newRow("anything else") << "error: dateDepense invalide" << false
                                   << "Erreur de sauvegardeerror: dateDepense invalide";
}

void TestDepenseModel::saveReply()
{
    QFETCH(QString, answer);
    QFETCH(bool, close);
    QFETCH(QString, toast);
    const DepenseModel model = newExpense();
    ServiceAnswer reply;
    reply.answered = true;
    reply.status = 200;
    reply.body = answer.toUtf8();
    reply.text = answer;
    // readAnswer is called on a const model, so reading the answer changes nothing in the form.
    const SaveOutcome outcome = model.readAnswer(reply);
    QCOMPARE(outcome.kind == SaveOutcome::Kind::Saved, close);
    QString told;
    if (outcome.kind == SaveOutcome::Kind::Duplicate)
        told = model.duplicateText(outcome);
    else if (outcome.kind == SaveOutcome::Kind::Refused)
        told = model.refusalText(outcome);
    QCOMPARE(told, toast);
    if (close)
        QCOMPARE(model.savedResult(outcome, model.request()), QStringLiteral("saved"));
}

void TestDepenseModel::loadFillsTheForm()
{
    DepenseModel model(QStringLiteral("42"), QStringLiteral("key-1"), salon(), kToday);
    // Both flags are set beforehand to show that applyLoad clears them.
    model.setModified(true);
    model.setOverlayShown(true);
    DepenseInfo record;
    record.dateDepense = QStringLiteral("2026-11-03");
    record.montantDepense = QStringLiteral("12,5");
    record.montantTotal = QStringLiteral("14.38");
    record.montantTps = QStringLiteral("0.63");
    record.montantTvq = QStringLiteral("1.25");
    record.km = QStringLiteral("45.5");
    record.descDepense = QStringLiteral("Déplacement chez le fournisseur");
    record.adresseDep = QStringLiteral("2150, rue King Ouest");
    record.adresseDest = QStringLiteral("Magog");
    record.refNum = QStringLiteral("F-1001");
    record.retourDomicile = QStringLiteral("1");
    model.applyLoad(record);
    // Loaded numbers are formatted (12,5 to 12.50, 45.5 to 45.50), and the record's fields land in
    // form order, total before TVQ and TPS.
    QCOMPARE(formTexts(model), (QStringList{"2026-11-03", "Déplacement chez le fournisseur", "12.50", "14.38", "1.25",
                                            "0.63", "2150, rue King Ouest", "Magog", "45.50", "F-1001", "1"}));
    QVERIFY(!model.isModified());
    QVERIFY(!model.overlayShown());
    QCOMPARE(model.idDepense(), QStringLiteral("42"));

    // Absent fields give empty texts and "0.00" amounts.
    DepenseModel sparse(QStringLiteral("43"), QStringLiteral("key-1"), salon(), kToday);
    // An empty record gives "0.00" for the five numbers, empty texts elsewhere and "0" for the
    // return home.
    sparse.applyLoad(DepenseInfo());
    QCOMPARE(formTexts(sparse), (QStringList{"", "", "0.00", "0.00", "0.00", "0.00", "", "", "0.00", "", "0"}));
}

void TestDepenseModel::emptyAddressGivesZeroWithoutRequest_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("requests");
    QTest::newRow("no destination") << "2150, rue King Ouest" << "" << false;
    QTest::newRow("no start") << "" << "Magog" << false;
    QTest::newRow("both") << "2150, rue King Ouest" << "Magog" << true;
}

void TestDepenseModel::emptyAddressGivesZeroWithoutRequest()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, requests);
    DepenseModel model = newExpense();
    model.setText(DepenseModel::PointDepart, from);
    model.setText(DepenseModel::PointArrivee, to);
    model.setText(DepenseModel::DistanceKm, QStringLiteral("45.50"));
    // Both legs start at 3 so the checks below show startDistance zeroes them in every row,
    // including the one that sends a request.
    model.distanceAller = 3;
    model.distanceRetour = 3;
    QCOMPARE(model.startDistance(), requests);
    // With an address missing, the field becomes 0.00 and no request goes out; with both present,
    // the field keeps its text until the answer arrives.
    QCOMPARE(model.text(DepenseModel::DistanceKm), requests ? QStringLiteral("45.50") : QStringLiteral("0.00"));
    QCOMPARE(model.distanceAller, 0.0);
    QCOMPARE(model.distanceRetour, 0.0);
}

void TestDepenseModel::distance_data()
{
    QTest::addColumn<int>("kind");
    // Four positional characters: D, O, d and o switch on their flag, and a dot leaves it off.
    QTest::addColumn<QString>("flags"); // destination not found, origin not found, destination invalid, origin invalid
    QTest::addColumn<double>("kilometres");
    QTest::addColumn<bool>("retour");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("toasts");
    using Kind = DistanceMatrixOutcome::Kind;
    // 12.345 km rounds to 12.35; with the return home the legs are summed before rounding, 2 ×
    // 12.345 = 24.69, not 2 × 12.35 = 24.70.
    QTest::newRow("12 345 m one way") << int(Kind::Distance) << "...." << 12.345 << false << "12.35" << 0;
    QTest::newRow("12 345 m with the return home") << int(Kind::Distance) << "...." << 12.345 << true << "24.69" << 0;
    QTest::newRow("identical addresses") << int(Kind::Distance) << "...." << 0.0 << true << "0.00" << 0;
    // A rejected address zeroes the field and yields one message per address not found, but
    // invalid flags give a single message even when both are set.
    QTest::newRow("neither address found") << int(Kind::AddressRejected) << "DO.." << 0.0 << true << "0.00" << 2;
    QTest::newRow("destination not found") << int(Kind::AddressRejected) << "D..." << 0.0 << false << "0.00" << 1;
    QTest::newRow("origin invalid") << int(Kind::AddressRejected) << "...o" << 0.0 << false << "0.00" << 1;
    QTest::newRow("both addresses invalid") << int(Kind::AddressRejected) << "..do" << 0.0 << false << "0.00" << 1;
    QTest::newRow("not found naming no address") << int(Kind::AddressRejected) << "...." << 0.0 << false << "0.00" << 0;
}

void TestDepenseModel::distance()
{
    QFETCH(int, kind);
    QFETCH(QString, flags);
    QFETCH(double, kilometres);
    QFETCH(bool, retour);
    QFETCH(QString, field);
    QFETCH(int, toasts);
    DepenseModel model = newExpense();
    model.setText(DepenseModel::PointArrivee, QStringLiteral("Magog"));
    model.setText(DepenseModel::DistanceKm, QStringLiteral("99.00"));
    model.setText(DepenseModel::RetourDomicile, (retour) ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(model.startDistance());
    DistanceMatrixOutcome outcome = distanceOf(kilometres);
    outcome.kind = DistanceMatrixOutcome::Kind(kind);
    outcome.destinationNotFound = flags[0] == u'D';
    outcome.originNotFound = flags[1] == u'O';
    outcome.destinationInvalid = flags[2] == u'd';
    outcome.originInvalid = flags[3] == u'o';
    // The invalid-request flag is set whenever either invalid flag is, so the outcome stays
    // self-consistent.
    outcome.invalidRequest = outcome.destinationInvalid || outcome.originInvalid;
    const QStringList shown = model.applyDistance(outcome);
    QCOMPARE(model.text(DepenseModel::DistanceKm), field);
    QCOMPARE(shown, QStringList(toasts, QStringLiteral("Adresse invalide")));
    // distanceAller holds the one-way kilometres, and distanceRetour matches it only when the
    // return home is ticked.
    QCOMPARE(model.distanceAller, kilometres);
    QCOMPARE(model.distanceRetour, retour ? kilometres : 0.0);
    // "Calcul Kilométrage" is the user's: the distance it wrote modifies the
    // form (from 99.00), and "enreg." saves it.
    QVERIFY(model.isModified());
    // Unticking the return home afterwards computes nothing again.
    model.setText(DepenseModel::RetourDomicile, (!retour) ? QStringLiteral("1") : QStringLiteral("0"));
    // The field keeps the value written by applyDistance.
    QCOMPARE(model.text(DepenseModel::DistanceKm), field);
}


void TestDepenseModel::addressRejections_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("toasts");
    // These answers go through classifyDistanceMatrixAnswer, so the message counts must match the
    // hand-built rejections in distance().
    QTest::newRow("not found: both addresses") << notFound(true, true) << 2;
    QTest::newRow("not found: the destination") << notFound(true, false) << 1;
    QTest::newRow("not found: the origin") << notFound(false, true) << 1;
    QTest::newRow("not found: naming neither") << notFound(false, false) << 0;
    QTest::newRow("invalid: both lists empty") << invalid(true, true) << 1;
    QTest::newRow("invalid: the destination list empty") << invalid(true, false) << 1;
    QTest::newRow("invalid: the origin list empty") << invalid(false, true) << 1;
    QTest::newRow("invalid: naming neither") << invalid(false, false) << 1;
}

void TestDepenseModel::addressRejections()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, toasts);
    DepenseModel model = newExpense();
    model.setText(DepenseModel::PointArrivee, QStringLiteral("Magog"));
    model.setText(DepenseModel::DistanceKm, QStringLiteral("99.00"));
    QVERIFY(model.startDistance());
    const QStringList shown = model.applyDistance(classifyDistanceMatrixAnswer(QString::fromUtf8(answer)));
    QCOMPARE(shown, QStringList(toasts, QStringLiteral("Adresse invalide")));
    // Every rejection replaces the preset 99.00 with 0.00.
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("0.00"));
}

void TestDepenseModel::failedDistanceKeepsTheField()
{
    DepenseModel model = newExpense();
    model.setText(DepenseModel::PointArrivee, QStringLiteral("Magog"));
    model.setText(DepenseModel::DistanceKm, QStringLiteral("45.50"));
    QVERIFY(model.startDistance());
    DistanceMatrixOutcome noDistance;
    noDistance.failure = DistanceMatrixOutcome::Failure::NoDistance;
    // A failure returns its own single message and leaves the field at 45.50, unlike a rejected
    // address, which zeroes it.
    QCOMPARE(model.applyDistance(noDistance), QStringList{QStringLiteral("Distance non disponible pour ces adresses")});
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("45.50"));
    DistanceMatrixOutcome timedOut;
    timedOut.failure = DistanceMatrixOutcome::Failure::TimedOut;
    QCOMPARE(model.applyDistance(timedOut), QStringList{QString::fromUtf8(kNoAnswerText)});
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("45.50"));
    // An answer that came but cannot be used says so, and blames no address.
    QCOMPARE(model.applyDistance(classifyDistanceMatrixAnswer(QStringLiteral("<html>quota exceeded</html>"))),
             QStringList{QString::fromUtf8(kDistanceNotAMatrixText)});
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("45.50"));
    // The answer parses as a matrix, but its negative distance value brings the out-of-range
    // message, and the field is kept.
    const QString negative = QStringLiteral(
        R"({ "destination_addresses" : [ "B" ], "origin_addresses" : [ "A" ], "rows" : [ { "elements" : [ )"
        R"({ "distance" : { "text" : "-24,8 km", "value" : -24803 }, "duration" : { "text" : "1 min", "value" : 60 }, )"
        R"("status" : "OK" } ] } ], "status" : "OK" })");
    QCOMPARE(model.applyDistance(classifyDistanceMatrixAnswer(negative)),
             QStringList{QString::fromUtf8(kDistanceOutOfRangeText)});
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("45.50"));
    // Nothing sent because the maps key was not read: the user is told how to fix it.
    DistanceMatrixOutcome keyNotRead;
    keyNotRead.problem = QStringLiteral("Le calcul de la distance est impossible : le réglage mapsApiKey n'est pas lu.");
    // A problem text is returned as the only message, word for word.
    QCOMPARE(model.applyDistance(keyNotRead), QStringList{keyNotRead.problem});
    QCOMPARE(model.text(DepenseModel::DistanceKm), QStringLiteral("45.50"));
}

void TestDepenseModel::datePickerStart_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("start");
    // Only a leading date in year-month-day form with two-digit month and day counts; anything
    // malformed, unpadded or before the picker's range falls back to the day passed in.
    QTest::newRow("service date") << "2024-03-05" << QDate(2024, 3, 5);
    QTest::newRow("date and time") << "2024-03-05 10:00" << QDate(2024, 3, 5);
    QTest::newRow("empty: today") << "" << kToday;
    QTest::newRow("not a day: today") << "2024-13-45" << kToday;
    QTest::newRow("short text: today") << "2024-3-5" << kToday;
    QTest::newRow("before the picker's range: today") << "1899-12-31" << kToday;
}

void TestDepenseModel::datePickerStart()
{
    QFETCH(QString, field);
    QFETCH(QDate, start);
    DepenseModel model = newExpense();
    model.setText(DepenseModel::DateDepense, field);
    QCOMPARE(model.datePickerStart(kToday), start);
    // A picked date is written in year-month-day form with padded month and day, and it counts as
    // an edit.
    model.setPickedDate(QDate(2025, 1, 9));
    QCOMPARE(model.text(DepenseModel::DateDepense), QStringLiteral("2025-01-09"));
    QVERIFY(model.isModified());
}

// Runs the tests with a core application and no GUI, so the model is tested without any window.
QTEST_GUILESS_MAIN(TestDepenseModel)
#include "tst_depenseModel.moc"
