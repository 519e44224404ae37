// The unavailability-slot editor's model: the defaults of a new slot, the
// filling of a stored one, the start and end that each kind sends, and the
// checks of a save.
#include "schedules/caseNaModel.h"

#include <QTest>

// Checks CaseNaModel through QtTest data tables. Each test builds a model from a slot id, a
// groomer id, the key and a start time. It feeds the demo kinds through applyTypes and, for a
// stored slot, a CaseHoraire through applySlot. It then changes the kind, times, note or minutes,
// and reads the shown texts, the messages of validate() and the fields of saveForm(). The id "0"
// gives a new slot and the ids 9 and 55 give stored ones, as the titles and applyTypes' answers
// show. The metatype declaration lets CaseHoraire be a column of the data tables.
Q_DECLARE_METATYPE(CaseHoraire)

namespace {

// The key that the tests expect as the first field, "license", of the type-list, slot and save
// forms.
const QString kKey = QStringLiteral("cle-123");

// The demo's kinds, in the service's order.
QList<TypeCaseInfo> demoTypes()
{
    // Each id goes with its shown name, and this order fixes the menu places that positionOf
    // returns: "-3" (Dîner) sits at place 2 and is the default kind of a new slot, and "-7"
    // (Pause) sits at place 3.
    const std::pair<const char *, const char *> kinds[] = {
        {"-1", "Avant l'ouverture"}, {"-2", "Après la fermeture"}, {"-3", "Dîner"},
        {"-7", "Pause"},             {"-99", "Note du jour"},
    };
    QList<TypeCaseInfo> types;
    // The names are built from UTF-8 so that the accented ones compare equal to the texts the
    // model shows.
    for (const auto &[id, name] : kinds)
        types.append(TypeCaseInfo{QString::fromUtf8(id), QString::fromUtf8(name)});
    return types;
}

// Looks up a kind's name in a fresh copy of the demo list and gives an empty string for an id that
// is not in it, such as the "" used for a stored slot of no kind.
QString nameOf(const QString &id)
{
    for (const TypeCaseInfo &type : demoTypes()) {
        if (*type.idTypeCase == id)
            return *type.typeCase;
    }
    return {};
}

// The place of the kind `id` in the menu.
int positionOf(const QString &id)
{
    // Gives -1 for an id that is not listed; the result goes straight to selectType, so the tests
    // pass only listed ids.
    const QList<TypeCaseInfo> types = demoTypes();
    for (int position = 0; position < types.size(); ++position) {
        if (*types.at(position).idTypeCase == id)
            return position;
    }
    return -1;
}

// An absent field reads as "<absent>", so a missing field fails its comparison visibly instead of
// passing as an empty value.
QString field(const FormFields &fields, const char *name)
{
    return formValue(fields, QLatin1String(name)).value_or(QStringLiteral("<absent>"));
}

// Builds a stored slot whose description comes from the demo list and whose note is fixed, so the
// note can be checked after applySlot. The times are hour fractions written as text, for example
// "8.5" for 08:30.
CaseHoraire storedSlot(const char *kind, const char *day, const char *start, const char *end)
{
    CaseHoraire slot;
    slot.typeCase = QString::fromLatin1(kind);
    slot.descFr = nameOf(QString::fromLatin1(kind));
    slot.dateJour = QString::fromLatin1(day);
    slot.hreDebut = QString::fromLatin1(start);
    slot.hreFin = QString::fromLatin1(end);
    slot.noteRDV = QStringLiteral("Rendez-vous chez le vétérinaire");
    return slot;
}

} // namespace

// QtTest runs each test slot once per row of the _data slot with the same name, and QFETCH reads
// that row's columns.
class TestCaseNaModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newSlotDefaults();
    void newSlotWithFewTypes_data();
    void newSlotWithFewTypes();
    void storedSlotFills_data();
    void storedSlotFills();
    void namesakeKinds_data();
    void namesakeKinds();
    void savedTimesByKind_data();
    void savedTimesByKind();
    void checks_data();
    void checks();
    void savedResultCarriesTheAnswer();
    void minutesHoldNumbers_data();
    void minutesHoldNumbers();
    void kindChosenAgainGivesItsOwnTimes_data();
    void kindChosenAgainGivesItsOwnTimes();
};

void TestCaseNaModel::newSlotDefaults()
{
    // A new slot opening at 14:00. The model stays loading until the kinds arrive, then picks
    // Dîner with a 30-minute span, and counts as modified.
    CaseNaModel model(QStringLiteral("0"), QStringLiteral("7"), kKey, QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    QCOMPARE(model.title(), QStringLiteral("Nouvel non-dispo      "));
    QVERIFY(model.isLoading());
    // Before the kinds load, the request for the type list carries only the key.
    QCOMPARE(model.typeListForm(), (FormFields{{QStringLiteral("license"), kKey}}));
    QVERIFY(!model.applyTypes(demoTypes())); // no stored slot to load
    QCOMPARE(model.typeText(), QString::fromUtf8("Dîner"));
    // The start is shown as date and time, the end as a time only.
    QCOMPARE(model.startText(), QStringLiteral("2024-03-05 14:00"));
    QCOMPARE(model.endText(), QStringLiteral("14:30"));
    QCOMPARE(model.minutesText(), QStringLiteral("30"));
    QCOMPARE(model.noteText(), QString());
    QVERIFY(!model.isLoading());
    QVERIFY(model.isModified()); // leaving at once asks
    QVERIFY(model.isEndEditable());
    const std::optional<FormFields> form = model.saveForm();
    QVERIFY(form);
    // Times are sent as hour fractions with at least one decimal: 14:00 gives "14.0", and 14:30
    // gives 14 + 30/60 = "14.5". The fields come in this fixed order, which savedTimesByKind also
    // checks.
    QCOMPARE(*form, (FormFields{{QStringLiteral("license"), kKey},
                                {QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                                {QStringLiteral("dateJour"), QStringLiteral("2024-03-05")},
                                {QStringLiteral("hreDebut"), QStringLiteral("14.0")},
                                {QStringLiteral("hreFin"), QStringLiteral("14.5")},
                                {QStringLiteral("typeCaseHoraire"), QStringLiteral("-3")},
                                {QStringLiteral("idToiletteur"), QStringLiteral("7")},
                                {QStringLiteral("noteRDV"), QString()}}));
}

// Two kinds keep only -1 and -2 and so leave out Dîner at place 2, and zero kinds leave nothing,
// so in neither row does the model find its default kind.
void TestCaseNaModel::newSlotWithFewTypes_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two kinds") << 2;
    QTest::newRow("no kind") << 0;
}

void TestCaseNaModel::newSlotWithFewTypes()
{
    QFETCH(int, count);
    // From 23:45, the 30-minute default end wraps past midnight and shows as 00:15.
    CaseNaModel model(QStringLiteral("0"), QStringLiteral("7"), kKey, QDateTime(QDate(2024, 3, 5), QTime(23, 45)));
    model.applyTypes(demoTypes().mid(0, count));
    // The slot opens with its times; the user picks the kind, and a save
    // before that is refused under the kind, not sent as kind "0".
    QCOMPARE(model.typeText(), QString());
    QCOMPARE(model.startText(), QStringLiteral("2024-03-05 23:45"));
    QCOMPARE(model.endText(), QStringLiteral("00:15"));
    QVERIFY(!model.isLoading());
    QCOMPARE(model.validate().type, QStringLiteral("champ obligatoire"));
    QVERIFY(!model.saveForm());
}

void TestCaseNaModel::storedSlotFills_data()
{
    QTest::addColumn<CaseHoraire>("slot");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("endEditable");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    // Before opening: "Heure début" holds the opening time that ends the slot.
    QTest::newRow("-1 from 0 to 8.5") << storedSlot("-1", "2024-03-05", "0", "8.5") << "2024-03-05 08:30"
                                      << "08:30" << "510" << false << "0.0" << "8.5";
    // Kind -2 stored as 18 to 24 shows its end as 23:59 and sends it back as 23 + 59/60 =
    // 23.983333333333334. The minutes count the stored span, (24 − 18) × 60 = 360. In the row
    // above, -1 counts 8.5 × 60 = 510 minutes and shows its end, 08:30, as the start.
    QTest::newRow("-2 from 18 to 24") << storedSlot("-2", "2024-03-05", "18", "24") << "2024-03-05 18:00"
                                      << "23:59" << "360" << false << "18.0" << "23.983333333333334";
    // A Pause keeps its stored times both ways, 10.25 as 10:15 and 10.75 as 10:45, 30 minutes
    // apart, and its end stays editable.
    QTest::newRow("-7 from 10.25 to 10.75") << storedSlot("-7", "2024-03-05", "10.25", "10.75")
                                            << "2024-03-05 10:15" << "10:45" << "30" << true << "10.25"
                                            << "10.75";
    // The note of the day spans 00:00 to 23:59, which is 23 × 60 + 59 = 1439 minutes, with its end
    // locked.
    QTest::newRow("-99 of the day") << storedSlot("-99", "2024-03-05", "0", "23.983333333333334")
                                    << "2024-03-05 00:00" << "23:59" << "1439" << false << "0.0"
                                    << "23.983333333333334";
    // The day the clock springs forward keeps its clock times.
    QTest::newRow("-3 on the spring change") << storedSlot("-3", "2024-03-10", "12", "13") << "2024-03-10 12:00"
                                             << "13:00" << "60" << true << "12.0" << "13.0";
    // An empty date shows as 2000-01-01, and since the saved dateJour follows the shown start, it
    // is also sent as that day.
    QTest::newRow("empty day reads as 2000-01-01") << storedSlot("-3", "", "12", "13") << "2000-01-01 12:00"
                                                   << "13:00" << "60" << true << "12.0" << "13.0";
}

void TestCaseNaModel::storedSlotFills()
{
    QFETCH(CaseHoraire, slot);
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(QString, minutes);
    QFETCH(bool, endEditable);
    QFETCH(QString, hreDebut);
    QFETCH(QString, hreFin);
    // A stored slot, id 55, opened with a null start; the shown start comes from the loaded slot
    // alone.
    CaseNaModel model(QStringLiteral("55"), QStringLiteral("7"), kKey, QDateTime());
    QCOMPARE(model.title(), QStringLiteral("Modif. non-dispo        "));
    // With a stored id, applyTypes answers true and loading goes on until the slot arrives, which
    // slotForm asks for by key and id.
    QVERIFY(model.applyTypes(demoTypes()));
    QVERIFY(model.isLoading());
    QCOMPARE(model.slotForm(), (FormFields{{QStringLiteral("license"), kKey},
                                           {QStringLiteral("idCaseHoraire"), QStringLiteral("55")}}));
    model.applySlot(slot);
    QCOMPARE(model.typeText(), *slot.descFr);
    QCOMPARE(model.startText(), startText);
    QCOMPARE(model.endText(), endText);
    QCOMPARE(model.minutesText(), minutes);
    QCOMPARE(model.noteText(), *slot.noteRDV);
    QCOMPARE(model.isEndEditable(), endEditable);
    QVERIFY(!model.isLoading());
    QVERIFY(!model.isModified()); // the loads count as no change
    // Saved as it was loaded, the slot keeps its times.
    model.setModified(true);
    const std::optional<FormFields> form = model.saveForm();
    QVERIFY(form);
    QCOMPARE(field(*form, "idCaseHoraire"), QStringLiteral("55"));
    // dateJour must be the first ten characters, the yyyy-MM-dd part, of the shown start.
    QCOMPARE(field(*form, "dateJour"), startText.left(10));
    QCOMPARE(field(*form, "hreDebut"), hreDebut);
    QCOMPARE(field(*form, "hreFin"), hreFin);
    QCOMPARE(field(*form, "typeCaseHoraire"), *slot.typeCase);
}

// Two kinds of one name: the menu tells them apart, the kind chosen is sent by
// its place, and a stored slot keeps its own kind.
void TestCaseNaModel::namesakeKinds_data()
{
    QTest::addColumn<QString>("storedKind"); // "": a new slot
    QTest::addColumn<int>("chosen");         // -1: none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    // After "-8" is appended, places 3 and 5 hold the two kinds named Pause. A name shared by two
    // kinds is shown with " #" and its id, while Note du jour stays plain.
    QTest::newRow("new, the second Pause chosen") << "" << 5 << "Pause #-8" << "-8";
    QTest::newRow("new, the first Pause chosen") << "" << 3 << "Pause #-7" << "-7";
    QTest::newRow("the stored second Pause, a note typed") << "-8" << -1 << "Pause #-8" << "-8";
    QTest::newRow("the stored first Pause, a note typed") << "-7" << -1 << "Pause #-7" << "-7";
}

void TestCaseNaModel::namesakeKinds()
{
    QFETCH(QString, storedKind);
    QFETCH(int, chosen);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    QList<TypeCaseInfo> types = demoTypes();
    types.append(TypeCaseInfo{QStringLiteral("-8"), QStringLiteral("Pause")});
    // Guards the place that the rows choose for the first Pause.
    QVERIFY(*types.at(3).idTypeCase == QLatin1String("-7") && *types.at(3).typeCase == QLatin1String("Pause"));
    // The id 9 gives a stored slot for the rows that have a stored kind.
    CaseNaModel model(storedKind.isEmpty() ? QStringLiteral("0") : QStringLiteral("9"), QStringLiteral("7"), kKey,
                      QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    model.applyTypes(types);
    QCOMPARE(model.typeNames().mid(3),
             (QStringList{QStringLiteral("Pause #-7"), QStringLiteral("Note du jour"), QStringLiteral("Pause #-8")}));
    if (!storedKind.isEmpty()) {
        CaseHoraire slot = storedSlot("-7", "2024-03-05", "9", "10");
        // The stored kind replaces storedSlot's -7 while the description stays the shared "Pause",
        // so only the id can tell the two kinds apart.
        slot.typeCase = storedKind;
        slot.descFr = QStringLiteral("Pause");
        model.applySlot(slot);
    }
    // Rows with no choice type a note instead, so the kind sent must be the stored one, kept
    // through an unrelated edit.
    if (chosen >= 0)
        model.selectType(chosen);
    else
        model.setNote(QStringLiteral("dîner"));
    // The times are set in order, with the end after the start, so the save passes its end check.
    model.setStart(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    model.setEnd(QTime(10, 0));
    QCOMPARE(model.typeText(), shown);
    const std::optional<FormFields> form = model.saveForm();
    QVERIFY(form);
    QCOMPARE(field(*form, "typeCaseHoraire"), sent);
}

void TestCaseNaModel::savedTimesByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("dateJour");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    QTest::addColumn<QString>("shownEnd");   // what "Heure fin" shows: the end sent
    QTest::addColumn<QString>("shownStart"); // what "Heure début" shows
    const QDate day(2024, 3, 5);
    // Before opening, "Heure début" holds the opening time that ends the slot,
    // and the greyed "Heure fin" follows it.
    QTest::newRow("-1: midnight to Heure début") << "-1" << QDateTime(day, QTime(8, 30)) << QTime(11, 0)
                                                 << "2024-03-05" << "0.0" << "8.5" << "08:30" << "2024-03-05 08:30";
    // Heure fin holds 08:30, before the 09:30 start, yet -1 sends 0.0 to 9.5: this kind ignores
    // the end field.
    QTest::newRow("-1: Heure début moved to 09:30") << "-1" << QDateTime(day, QTime(9, 30)) << QTime(8, 30)
                                                    << "2024-03-05" << "0.0" << "9.5" << "09:30"
                                                    << "2024-03-05 09:30";
    // -2 runs from the chosen start to 23:59, sent as 23 + 59/60.
    QTest::newRow("-2: Heure début to 23:59") << "-2" << QDateTime(day, QTime(18, 0)) << QTime(11, 0)
                                              << "2024-03-05" << "18.0" << "23.983333333333334" << "23:59"
                                              << "2024-03-05 18:00";
    // -99 ignores both times the user set and sends the whole day, shown as 00:00 to 23:59.
    QTest::newRow("-99: the whole day") << "-99" << QDateTime(day, QTime(14, 0)) << QTime(15, 0) << "2024-03-05"
                                        << "0.0" << "23.983333333333334" << "23:59" << "2024-03-05 00:00";
    QTest::newRow("-7: 09:00 to 10:15") << "-7" << QDateTime(day, QTime(9, 0)) << QTime(10, 15) << "2024-03-05"
                                        << "9.0" << "10.25" << "10:15" << "2024-03-05 09:00";
    // 08:20 is 8 + 20/60, printed in full as the double 8.333333333333334.
    QTest::newRow("-3: 08:20 to 12:00") << "-3" << QDateTime(day, QTime(8, 20)) << QTime(12, 0) << "2024-03-05"
                                        << "8.333333333333334" << "12.0" << "12:00" << "2024-03-05 08:20";
    // Equal start and end pass; only an end before the start is refused, as the rows of checks
    // show.
    QTest::newRow("-3: equal ends") << "-3" << QDateTime(day, QTime(9, 0)) << QTime(9, 0) << "2024-03-05"
                                    << "9.0" << "9.0" << "09:00" << "2024-03-05 09:00";
    // On the day of the fall clock change, the clock times 01:30 and 02:45 are sent unchanged as
    // 1.5 and 2.75.
    QTest::newRow("-7: on the fall change") << "-7" << QDateTime(QDate(2024, 11, 3), QTime(1, 30)) << QTime(2, 45)
                                            << "2024-11-03" << "1.5" << "2.75" << "02:45" << "2024-11-03 01:30";
}

void TestCaseNaModel::savedTimesByKind()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, start);
    QFETCH(QTime, end);
    QFETCH(QString, dateJour);
    QFETCH(QString, hreDebut);
    QFETCH(QString, hreFin);
    QFETCH(QString, shownEnd);
    QFETCH(QString, shownStart);
    // The start chosen after the kind, and before it: the same texts either way.
    for (const bool kindFirst : {true, false}) {
        // The model opens on another day, 2024-01-02, so each row's date must come from setStart.
        CaseNaModel model(QStringLiteral("0"), QStringLiteral("7"), kKey, QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
        model.applyTypes(demoTypes());
        // The end is set before the kind, so a kind with a fixed end must override it.
        model.setEnd(end);
        if (kindFirst) {
            model.selectType(positionOf(kind));
            model.setStart(start);
        } else {
            model.setStart(start);
            model.selectType(positionOf(kind));
        }
        QCOMPARE(model.endText(), shownEnd);
        QCOMPARE(model.startText(), shownStart);
        QCOMPARE(field(*model.saveForm(), "hreFin"), hreFin);
    }
    // A last run in the kind-first order checks the editable end and the whole form.
    CaseNaModel model(QStringLiteral("0"), QStringLiteral("7"), kKey, QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
    model.applyTypes(demoTypes());
    model.setEnd(end);
    model.selectType(positionOf(kind));
    model.setStart(start);
    QCOMPARE(model.endText(), shownEnd);
    // Among these rows, only Pause and Dîner leave Heure fin editable.
    QCOMPARE(model.isEndEditable(), kind == QLatin1String("-7") || kind == QLatin1String("-3"));
    const std::optional<FormFields> form = model.saveForm();
    QVERIFY(form);
    // The names are collected in order so that the test checks the order of the form's fields, not
    // just their values.
    QStringList names;
    for (const auto &[name, value] : *form)
        names.append(name);
    QCOMPARE(names, (QStringList{"license", "idCaseHoraire", "dateJour", "hreDebut", "hreFin", "typeCaseHoraire",
                                 "idToiletteur", "noteRDV"}));
    QCOMPARE(field(*form, "dateJour"), dateJour);
    QCOMPARE(field(*form, "hreDebut"), hreDebut);
    QCOMPARE(field(*form, "hreFin"), hreFin);
    QCOMPARE(field(*form, "typeCaseHoraire"), kind);
}

void TestCaseNaModel::checks_data()
{
    QTest::addColumn<QString>("typeName"); // the kind's id, or "stored:" and a stored slot's description
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("typeError");
    QTest::addColumn<QString>("endError");
    const QString required = QStringLiteral("champ obligatoire");
    const QString before = QString::fromUtf8("l'heure de fin précède l'heure de début");
    // A Pause that ends 15 minutes before it starts fails only the end check.
    QTest::newRow("end before start") << "-7" << QTime(10, 0) << QTime(9, 45) << QString() << before;
    // The kinds whose end is fixed send their own end whatever "Heure fin" holds.
    QTest::newRow("-1 ignores Heure fin") << "-1" << QTime(10, 0) << QTime(9, 45) << QString() << QString();
    QTest::newRow("-99 ignores Heure fin") << "-99" << QTime(10, 0) << QTime(9, 45) << QString() << QString();
    // A stored slot of no kind, and one whose kind has a description but no id.
    QTest::newRow("no kind") << "stored:" << QTime(9, 0) << QTime(10, 0) << required << QString();
    // A description that matches no listed kind gets its own message, unlike an empty one.
    QTest::newRow("a kind not in the list") << "stored:Vacances" << QTime(9, 0) << QTime(10, 0)
                                            << QStringLiteral("choisissez un type de la liste") << QString();
}

void TestCaseNaModel::checks()
{
    QFETCH(QString, typeName);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QString, typeError);
    QFETCH(QString, endError);
    // The "stored:" prefix gives a stored slot with id 9 and an empty kind id, whose description
    // is the rest of the text.
    const bool stored = typeName.startsWith(QLatin1String("stored:"));
    CaseNaModel model(stored ? QStringLiteral("9") : QStringLiteral("0"), QStringLiteral("7"), kKey,
                      QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    model.applyTypes(demoTypes());
    if (stored) {
        CaseHoraire slot = storedSlot("", "2024-03-05", "9", "10");
        // mid(7) drops the seven characters of "stored:".
        slot.descFr = typeName.mid(7);
        model.applySlot(slot);
    } else {
        model.selectType(positionOf(typeName));
    }
    model.setStart(QDateTime(QDate(2024, 3, 5), start));
    model.setEnd(end);
    const CaseNaModel::Checks checks = model.validate();
    QCOMPARE(checks.type, typeError);
    QCOMPARE(checks.end, endError);
    // saveForm gives a form exactly when both messages are empty.
    QCOMPARE(model.saveForm().has_value(), typeError.isEmpty() && endError.isEmpty());
}

void TestCaseNaModel::savedResultCarriesTheAnswer()
{
    // savedResult puts "saved~" before the service's answer and keeps the answer's fields as they
    // are.
    const QString result = CaseNaModel::savedResult(QStringLiteral("succes~812~2024-03-05~14~14.5~7"));
    QCOMPARE(result, QStringLiteral("saved~succes~812~2024-03-05~14~14.5~7"));
    // The opener reads the slot id, the date and the groomer as fields 2, 3 and 6.
    const QStringList fields = result.split(QLatin1Char('~'));
    QCOMPARE(fields.at(2), QStringLiteral("812"));
    QCOMPARE(fields.at(3), QStringLiteral("2024-03-05"));
    QCOMPARE(fields.at(6), QStringLiteral("7"));
}

void TestCaseNaModel::minutesHoldNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters") << "abc" << "abc";
    QTest::newRow("a letter O") << "3O" << "3O";
    QTest::newRow("a unit") << "15 min" << "15 min";
    QTest::newRow("blanks") << "   " << "   ";
    // Texts that are not numbers stay as typed. "29,6" is read with a decimal comma and rounded to
    // 30.
    QTest::newRow("a number") << "29,6" << "30";
}

void TestCaseNaModel::minutesHoldNumbers()
{
    // The hidden "Minutes": its focus rule never makes a text a zero.
    QFETCH(QString, typed);
    CaseNaModel model(QStringLiteral("0"), QStringLiteral("7"), kKey, QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    model.setMinutes(typed);
    // Losing focus is the step that reformats the minutes.
    model.minutesFocusLost();
    QTEST(model.minutesText(), "shown");
}

void TestCaseNaModel::kindChosenAgainGivesItsOwnTimes_data()
{
    // Steps: "kind -1" chooses a kind by its id, "start 09:00" and "end 10:15"
    // set the times of the day, "load -1 0 8.5" fills a stored slot of that kind.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QString>("hreDebut");
    QTest::addColumn<QString>("hreFin");
    // A new slot at 14:00: "Dîner" (-3), 14:00 to 14:30.
    QTest::newRow("through before opening") << QStringList{"kind -1", "kind -3"} << "2024-03-05 14:00" << "14:30"
                                            << "14.0" << "14.5";
    QTest::newRow("through after closing") << QStringList{"kind -2", "kind -3"} << "2024-03-05 14:00" << "14:30"
                                           << "14.0" << "14.5";
    QTest::newRow("through the day note") << QStringList{"kind -99", "kind -3"} << "2024-03-05 14:00" << "14:30"
                                          << "14.0" << "14.5";
    // Passing through all the kinds of fixed times and landing on Pause still gives the slot's own
    // times, not those of the last kind.
    QTest::newRow("through all three") << QStringList{"kind -99", "kind -1", "kind -2", "kind -7"}
                                       << "2024-03-05 14:00" << "14:30" << "14.0" << "14.5";
    // Times typed under Pause survive a detour through -99 and -1: 09:00 comes back as 9.0 and
    // 10:15 as 10.25.
    QTest::newRow("the user's own times come back")
        << QStringList{"kind -7", "start 09:00", "end 10:15", "kind -99", "kind -1", "kind -7"} << "2024-03-05 09:00"
        << "10:15" << "9.0" << "10.25";
    // The start the user sets under a kind of fixed times is the user's.
    QTest::newRow("a start set under before opening")
        << QStringList{"kind -1", "start 09:30", "kind -3"} << "2024-03-05 09:30" << "14:30" << "9.5" << "14.5";
    // Coming back to -1 after the start moved to 08:00 ends the slot at 08:00, sent as 0.0 to 8.0.
    QTest::newRow("before opening again follows the start")
        << QStringList{"kind -1", "kind -3", "start 08:00", "kind -1"} << "2024-03-05 08:00" << "08:00" << "0.0"
        << "8.0";
    // A stored slot of a kind of fixed times: its end is the kind's, and the
    // kind chosen after it starts with half an hour.
    QTest::newRow("stored before opening, then Pause") << QStringList{"load -1 0 8.5", "kind -7"}
                                                       << "2024-03-05 08:30" << "09:00" << "8.5" << "9.0";
    // Like the stored -1, whose 08:30 becomes a Pause start ending at 09:00, the stored -99 starts
    // its Pause at 00:00 and sends 0.0 to 0.5.
    QTest::newRow("stored day note, then Pause") << QStringList{"load -99 0 23.983333333333334", "kind -7"}
                                                 << "2024-03-05 00:00" << "00:30" << "0.0" << "0.5";
    // A stored Pause passed through -99 gets back its own 10:15 to 10:45.
    QTest::newRow("stored Pause, through the day note") << QStringList{"load -7 10.25 10.75", "kind -99", "kind -7"}
                                                        << "2024-03-05 10:15" << "10:45" << "10.25" << "10.75";
}

void TestCaseNaModel::kindChosenAgainGivesItsOwnTimes()
{
    QFETCH(QStringList, steps);
    // A first step of "load" makes the model a stored slot, id 55, so applySlot has a slot to
    // fill.
    const bool stored = steps.first().startsWith(QLatin1String("load"));
    CaseNaModel model(stored ? QStringLiteral("55") : QStringLiteral("0"), QStringLiteral("7"), kKey,
                      QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    model.applyTypes(demoTypes());
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("kind")) {
            model.selectType(positionOf(words.at(1)));
        } else if (words.first() == QLatin1String("start")) {
            // Every start falls on the same day, 2024-03-05, so only the clock time varies.
            model.setStart(QDateTime(QDate(2024, 3, 5), QTime::fromString(words.at(1), QStringLiteral("HH:mm"))));
        } else if (words.first() == QLatin1String("end")) {
            model.setEnd(QTime::fromString(words.at(1), QStringLiteral("HH:mm")));
        } else {
            // Each word becomes Latin-1 bytes for storedSlot, and the temporary arrays last until
            // the call ends.
            model.applySlot(storedSlot(words.at(1).toLatin1().constData(), "2024-03-05",
                                       words.at(2).toLatin1().constData(), words.at(3).toLatin1().constData()));
        }
    }
    // QTEST compares against the current row's column of the given name.
    QTEST(model.startText(), "startText");
    QTEST(model.endText(), "endText");
    const std::optional<FormFields> form = model.saveForm();
    QVERIFY(form);
    QTEST(field(*form, "hreDebut"), "hreDebut");
    QTEST(field(*form, "hreFin"), "hreFin");
}

// Builds a main that runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestCaseNaModel)
#include "tst_caseNaModel.moc"
