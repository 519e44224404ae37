// The weekly schedule template editor's model: the defaults, the two loads of
// a stored template, the groomer it sends, the lists of its save and what
// counts as a change of the form.
#include "schedules/modeleHoraireModel.h"

#include <QTest>

#include <functional>

// Registered so QTest data columns and QFETCH can carry item records, and lists of them, in
// itemsTable.
Q_DECLARE_METATYPE(ModeleHoraireItemInfo)

using TemplateChange = std::function<void(ModeleHoraireModel &)>;
// Each row of userChangesModifyTheForm carries one of these edits, and the metatype lets a
// std::function sit in a QTest column.
Q_DECLARE_METATYPE(TemplateChange)

namespace {

// License key handed to every model, which the tests expect back as the first field, license, of
// each form built.
const QString kKey = QStringLiteral("cle-123");
// Parallel to kNames, so the label at index i stands for the groomer with id kIds[i]:
// selectGroomer(2) means id 13, and selectGroomer(3) means 1001, which the saves send as -1.
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
// Two groomers share a first name.
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Sophie"),
                         QStringLiteral("Tous")};

// Salon parameters holding only the opening and closing hours; every day of a new template starts
// from these, as newTemplateDefaults checks with 08:30 and 18:00.
ParamAppInfo params(const char *opening = "09:00", const char *closing = "17:30")
{
    ParamAppInfo p;
    p.hreOuverture = QString::fromLatin1(opening);
    p.hreFermeture = QString::fromLatin1(closing);
    return p;
}

// Value of a named form field, or the text <absent> when the form lacks it, so a missing field
// fails QCOMPARE with a readable value rather than an empty string.
QString field(const FormFields &fields, const char *name)
{
    return formValue(fields, QLatin1String(name)).value_or(QStringLiteral("<absent>"));
}

// One stored item as the loads deliver it: day index, kind and decimal hours, all as text. In
// these tests the end of a -1 item becomes that day's opening, the start of a -2 item becomes its
// closing, and a -5 item marks the day off.
ModeleHoraireItemInfo item(const char *day, const char *kind, const char *start, const char *end)
{
    ModeleHoraireItemInfo i;
    i.jourSemaine = QString::fromLatin1(day);
    i.typeCase = QString::fromLatin1(kind);
    i.hreDebut = QString::fromLatin1(start);
    i.hreFin = QString::fromLatin1(end);
    return i;
}

// Stored template record with a fixed id of 40 and a fixed name; only the groomer id and first
// name vary between tests.
ModeleHoraireInfo stored(const char *groomerId, const QString &prenom)
{
    ModeleHoraireInfo record;
    record.idModeleHoraire = QStringLiteral("40");
    record.nomModele = QString::fromUtf8("Semaine régulière");
    record.idToiletteur = QString::fromLatin1(groomerId);
    record.prenomToiletteur = prenom;
    return record;
}

// `list` with the element at `index` replaced.
QStringList with(QStringList list, int index, const QString &value)
{
    // The list parameter is a copy, so the shared open and close lists of itemsTable_data stay
    // untouched between rows.
    list[index] = value;
    return list;
}

} // namespace

// Tests the model alone, with no window and no requests sent: the loads are fed by hand through
// applyRecord and applyItems, and each test builds its own model.
class TestModeleHoraireModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exampleSavesByteForByte();
    void newTemplateDefaults();
    void storedTemplateLoads();
    void storedTemplateShowsItsGroomersLabel_data();
    void storedTemplateShowsItsGroomersLabel();
    void itemsTable_data();
    void itemsTable();
    void groomerSent_data();
    void groomerSent();
    void allGroomersKnownByTheirId();
    void saveWaitsForTheLoads_data();
    void saveWaitsForTheLoads();
    void unreadableSalonHours_data();
    void unreadableSalonHours();
    void userChangesModifyTheForm_data();
    void userChangesModifyTheForm();
};

void TestModeleHoraireModel::exampleSavesByteForByte()
{
    // A new template, id 0, whose given groomer is Tous with id 1001; with nothing picked it goes
    // out as idToiletteur -1.
    ModeleHoraireModel model(kKey, kIds, kNames, QStringLiteral("Tous"), QStringLiteral("0"), params(),
                             QStringLiteral("1001"));
    for (int day = 1; day <= 5; ++day) {
        model.setOpening(day, QTime(9, 0));
        model.setClosing(day, QTime(17, 30));
    }
    // Times are sent as decimal hours, so 08:20 becomes 8 + 20/60 = 8.333333333333334 and 17:30
    // becomes 17.5.
    model.setOpening(6, QTime(8, 20));
    model.setClosing(6, QTime(12, 0));
    model.setDayOff(0, true); // Sunday keeps showing 09:00 and 17:30
    model.setDescription(QStringLiteral(" Été 2024 "));
    // saveForm gives a form when the save may go; otherwise it gives no form and a refusal text.
    const ModeleHoraireModel::Save save = model.saveForm();
    QVERIFY2(save.form, qPrintable(save.refusal));
    // Field order and escaping are fixed. The description keeps its outer spaces, with spaces as
    // %20 and accented letters as UTF-8 percent escapes. The hour lists join with a semicolon and
    // a space, conges with a bare semicolon, in day order from 0, Sunday, to 6.
    QCOMPARE(encodeForm(*save.form),
             QByteArray("license=cle-123&idModeleHoraire=0&idToiletteur=-1&nomModele=%20%C3%89t%C3%A9%202024%20"
                        "&heuresOuv=9.0%3B%209.0%3B%209.0%3B%209.0%3B%209.0%3B%209.0%3B%208.333333333333334"
                        "&heuresFerm=17.5%3B%2017.5%3B%2017.5%3B%2017.5%3B%2017.5%3B%2017.5%3B%2012.0"
                        "&conges=1%3B0%3B0%3B0%3B0%3B0%3B0"));
    // Read back by field, the same values come out without the escapes.
    QCOMPARE(field(*save.form, "heuresOuv"), QStringLiteral("9.0; 9.0; 9.0; 9.0; 9.0; 9.0; 8.333333333333334"));
    QCOMPARE(field(*save.form, "heuresFerm"), QStringLiteral("17.5; 17.5; 17.5; 17.5; 17.5; 17.5; 12.0"));
    QCOMPARE(field(*save.form, "conges"), QStringLiteral("1;0;0;0;0;0;0"));
}

void TestModeleHoraireModel::newTemplateDefaults()
{
    // Id 0 means a new template: there is nothing to load, so the model is ready at once and the
    // days take the salon hours given here.
    ModeleHoraireModel model(kKey, kIds, kNames, QString::fromUtf8("Mélanie"), QStringLiteral("0"),
                             params("08:30", "18:00"), QStringLiteral("12"));
    QVERIFY(!model.loadsStoredTemplate());
    QVERIFY(model.isReady());
    QCOMPARE(model.description(), QString());
    QCOMPARE(model.groomerText(), QString::fromUtf8("Mélanie"));
    // Each of the seven days gets the salon hours and no day off.
    for (const ModeleHoraireModel::Day &day : model.days()) {
        QCOMPARE(day.opening, QStringLiteral("08:30"));
        QCOMPARE(day.closing, QStringLiteral("18:00"));
        QVERIFY(!day.dayOff);
    }
    const ModeleHoraireModel::Save save = model.saveForm();
    QVERIFY(save.form);
    QCOMPARE(field(*save.form, "idModeleHoraire"), QStringLiteral("0"));
    // The groomer sent is the id handed to the constructor, 12.
    QCOMPARE(field(*save.form, "idToiletteur"), QStringLiteral("12"));
    QCOMPARE(field(*save.form, "nomModele"), QString());
}

// The menu labels tell the two Sophies apart: a stored template shows the
// label of its own groomer, found by the id it was stored with.
void TestModeleHoraireModel::storedTemplateShowsItsGroomersLabel_data()
{
    QTest::addColumn<QString>("groomerId");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("shown");
    // Ids 11 and 13 both carry the first name Sophie, so only the id finds the right menu label;
    // an id absent from kIds falls back to the stored first name.
    QTest::newRow("the second Sophie") << "13" << "Sophie" << "Sophie Gagnon";
    QTest::newRow("the first Sophie") << "11" << "Sophie" << "Sophie Tremblay";
    QTest::newRow("a groomer not listed") << "77" << "Zoé" << "Zoé";
}

void TestModeleHoraireModel::storedTemplateShowsItsGroomersLabel()
{
    QFETCH(QString, groomerId);
    QFETCH(QString, prenom);
    QFETCH(QString, shown);
    const QStringList labels{QStringLiteral("Sophie Tremblay"), QString::fromUtf8("Mélanie"),
                             QStringLiteral("Sophie Gagnon"), QStringLiteral("Tous")};
    // Id 40 makes the model expect a stored template; the record is then applied wrapped in two
    // optionals, and saveWaitsForTheLoads shows that an outer nullopt is a failed load.
    ModeleHoraireModel model(kKey, kIds, labels, QString::fromUtf8("Mélanie"), QStringLiteral("40"), params());
    QVERIFY(model.applyRecord(std::optional(std::optional(stored(qPrintable(groomerId), prenom)))));
    QCOMPARE(model.groomerText(), shown);
    // groomerId gives back the stored id as it is, even when that id is not in kIds.
    QCOMPARE(model.groomerId(), std::optional(groomerId));
}

void TestModeleHoraireModel::storedTemplateLoads()
{
    ModeleHoraireModel model(kKey, kIds, kNames, QString::fromUtf8("Mélanie"), QStringLiteral("40"), params());
    QVERIFY(model.loadsStoredTemplate());
    // Before any load, the record request carries only the license and the template id.
    QCOMPARE(model.recordForm(), (FormFields{{QStringLiteral("license"), kKey},
                                             {QStringLiteral("idModeleHoraire"), QStringLiteral("40")}}));
    // Applying a record returns the form for the items request, with the same two fields.
    const std::optional<FormFields> items = model.applyRecord(std::optional(std::optional(stored("13", "Sophie"))));
    QVERIFY(items);
    QCOMPARE(*items, (FormFields{{QStringLiteral("license"), kKey},
                                 {QStringLiteral("idModeleHoraire"), QStringLiteral("40")}}));
    QCOMPARE(model.description(), QString::fromUtf8("Semaine régulière"));
    QCOMPARE(model.groomerText(), QStringLiteral("Sophie"));
    // Still not ready, because the items are the second load.
    QVERIFY(!model.isReady());
    // Day 1 opens at 8.5, the end of its -1 item, and closes at 17, the start of its -2 item; days
    // without items keep 09:00 and 17:30 from params().
    model.applyItems(QList<ModeleHoraireItemInfo>{item("1", "-1", "0", "8.5"), item("1", "-2", "17", "24")});
    QVERIFY(model.isReady());
    // The template keeps its own groomer, the second Sophie, not the first one.
    const ModeleHoraireModel::Save save = model.saveForm();
    QVERIFY(save.form);
    QCOMPARE(field(*save.form, "idToiletteur"), QStringLiteral("13"));
    QCOMPARE(field(*save.form, "idModeleHoraire"), QStringLiteral("40"));
    // Only index 1 of each list differs, since day 1 is the only day the items changed.
    QCOMPARE(field(*save.form, "heuresOuv"), QStringLiteral("9.0; 8.5; 9.0; 9.0; 9.0; 9.0; 9.0"));
    QCOMPARE(field(*save.form, "heuresFerm"), QStringLiteral("17.5; 17.0; 17.5; 17.5; 17.5; 17.5; 17.5"));
}

void TestModeleHoraireModel::itemsTable_data()
{
    QTest::addColumn<QList<ModeleHoraireItemInfo>>("items");
    QTest::addColumn<QStringList>("openings");
    QTest::addColumn<QStringList>("closings");
    QTest::addColumn<QString>("daysOff");
    const QString salonOpen = QStringLiteral("09:00");
    const QString salonClose = QStringLiteral("17:30");
    QStringList open(7, salonOpen);
    QStringList close(7, salonClose);

    // 15.25 hours shows as 15:15. The day-0 -5 item only turns the first character of daysOff to 1
    // and leaves that day's hours at the salon's.
    QTest::newRow("some days") << QList{item("2", "-1", "0", "10"), item("4", "-2", "15.25", "24"),
                                        item("0", "-5", "9", "17.5")}
                               << with(open, 2, QStringLiteral("10:00"))
                               << with(close, 4, QStringLiteral("15:15")) << "1000000";
    // Two -1 items for day 3: the later one, 11.5, is the one shown.
    QTest::newRow("later item of a day and kind wins")
        << QList{item("3", "-1", "0", "8"), item("3", "-1", "0", "11.5")}
        << with(open, 3, QStringLiteral("11:30")) << close << "0000000";
    // 25.5 hours wraps past midnight to 01:30.
    QTest::newRow("past midnight") << QList{item("6", "-1", "0", "25.5")}
                                   << with(open, 6, QStringLiteral("01:30")) << close << "0000000";
    // A -3 kind, day indexes 7 and 10 past the seven days, and an empty day all leave every day at
    // the salon hours.
    QTest::newRow("other kinds and days ignored")
        << QList{item("1", "-3", "12", "13"), item("7", "-1", "0", "8"), item("", "-2", "16", "24"),
                 item("10", "-5", "0", "24")}
        << open << close << "0000000";
}

void TestModeleHoraireModel::itemsTable()
{
    QFETCH(QList<ModeleHoraireItemInfo>, items);
    QFETCH(QStringList, openings);
    QFETCH(QStringList, closings);
    QFETCH(QString, daysOff);
    // Built with id 40 and then fed a record and the row's items, so days() shows what the items
    // set.
    ModeleHoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QStringLiteral("40"), params());
    model.applyRecord(std::optional(std::optional(stored("11", "Sophie"))));
    model.applyItems(items);
    QStringList shownOpenings;
    QStringList shownClosings;
    QString shownOff;
    for (const ModeleHoraireModel::Day &day : model.days()) {
        shownOpenings.append(day.opening);
        shownClosings.append(day.closing);
        // Days off are gathered as a string of 0 and 1 in day order, so the whole week compares
        // with the row in one check.
        shownOff.append(day.dayOff ? QLatin1Char('1') : QLatin1Char('0'));
    }
    QCOMPARE(shownOpenings, openings);
    QCOMPARE(shownClosings, closings);
    QCOMPARE(shownOff, daysOff);
}

void TestModeleHoraireModel::groomerSent_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("givenId"); // the id the opener hands with the name ("": none)
    QTest::addColumn<int>("picked");   // -1: none picked
    QTest::addColumn<QString>("storedId"); // "": a new template
    QTest::addColumn<QString>("sent");
    // The all-groomers id 1001 goes out as -1, whether it is handed in or picked, as in the fourth
    // row.
    QTest::newRow("new, given Tous") << "Tous" << "1001" << -1 << "" << "-1";
    QTest::newRow("new, given Sophie") << "Sophie" << "11" << -1 << "" << "11";
    QTest::newRow("new, second Sophie picked") << "Sophie" << "11" << 2 << "" << "13";
    QTest::newRow("new, Tous picked") << "Sophie" << "11" << 3 << "" << "-1";
    // A name without its id names no groomer: the user picks one.
    QTest::newRow("new, a name alone") << "Sophie" << "" << -1 << "" << "refused";
    QTest::newRow("new, a name alone, Mélanie picked") << "Sophie" << "" << 1 << "" << "12";
    // A stored template keeps its stored groomer whatever name the opener gave; a stored -1 stays
    // -1.
    QTest::newRow("stored for all, kept") << "Sophie" << "" << -1 << "-1" << "-1";
    QTest::newRow("stored second Sophie, kept") << "Sophie" << "" << -1 << "13" << "13";
    QTest::newRow("stored, another picked") << "Sophie" << "" << 1 << "13" << "12";
    // Two groomers named Sophie: the id handed with the name tells them apart.
    QTest::newRow("new, given the second Sophie") << "Sophie" << "13" << -1 << "" << "13";
    QTest::newRow("new, given the first Sophie") << "Sophie" << "11" << -1 << "" << "11";
    // The id decides; the name only shows it.
    QTest::newRow("new, id of another name: the id") << "Sophie" << "12" << -1 << "" << "12";
    // Id 99 is not in kIds, so it names no groomer and the save is refused.
    QTest::newRow("new, id of no groomer: refused") << "Sophie" << "99" << -1 << "" << "refused";
    // A pick overrides the id handed in.
    QTest::newRow("new, second Sophie given, Mélanie picked") << "Sophie" << "13" << 1 << "" << "12";
}

void TestModeleHoraireModel::groomerSent()
{
    QFETCH(QString, given);
    QFETCH(QString, givenId);
    QFETCH(int, picked);
    QFETCH(QString, storedId);
    QFETCH(QString, sent);
    // An empty storedId builds a new template with id 0; otherwise id 40, with a record whose
    // first name is Tous for a stored -1 and Sophie for the rest.
    ModeleHoraireModel model(kKey, kIds, kNames, given, storedId.isEmpty() ? QStringLiteral("0") : QStringLiteral("40"),
                             params(), givenId);
    if (!storedId.isEmpty()) {
        model.applyRecord(std::optional(std::optional(
            stored(qPrintable(storedId), storedId == QLatin1String("-1") ? QStringLiteral("Tous") : QStringLiteral("Sophie")))));
        // An empty item list still completes the loads, so the save is not refused as still
        // waiting.
        model.applyItems(QList<ModeleHoraireItemInfo>{});
    }
    // selectGroomer takes an index into kIds and kNames.
    if (picked >= 0)
        model.selectGroomer(picked);
    const ModeleHoraireModel::Save save = model.saveForm();
    // Refused rows check only that no form came out, not the refusal text.
    if (sent == QLatin1String("refused")) {
        QVERIFY(!save.form);
        return;
    }
    QVERIFY2(save.form, qPrintable(save.refusal));
    QCOMPARE(field(*save.form, "idToiletteur"), sent);
}

// The template is for every groomer when the id chosen is the all-groomers
// one, whatever the labels read: a groomer labelled "Tous" is sent as itself.
void TestModeleHoraireModel::allGroomersKnownByTheirId()
{
    const QStringList ids{QStringLiteral("11"), QStringLiteral("14"), QStringLiteral("1001")};
    const QStringList names{QStringLiteral("Sophie"), QStringLiteral("Tous"), QStringLiteral("Tous")};
    // Index 1 is labelled Tous but has id 14 and is sent as 14; only index 2, with id 1001, goes
    // out as -1.
    for (const auto &[picked, sent] : {std::pair(1, "14"), std::pair(2, "-1"), std::pair(0, "11")}) {
        ModeleHoraireModel model(kKey, ids, names, QStringLiteral("Sophie"), QStringLiteral("0"), params(),
                                 QStringLiteral("11"));
        model.selectGroomer(picked);
        const ModeleHoraireModel::Save save = model.saveForm();
        QVERIFY2(save.form, qPrintable(save.refusal));
        QCOMPARE(field(*save.form, "idToiletteur"), QString::fromLatin1(sent));
    }
}

void TestModeleHoraireModel::saveWaitsForTheLoads_data()
{
    QTest::addColumn<int>("step"); // 0 nothing came, 1 the record came, 2 the record failed, 3 the items failed
    QTest::addColumn<QString>("refusal");
    const QString waiting = QString::fromUtf8("L'horaire n'est pas encore chargé.");
    const QString failed = QString::fromUtf8("L'horaire n'a pas pu être chargé : il n'est pas enregistré.");
    // The save is refused with the waiting text until both the record and the items arrive, and
    // with the failure text once either load has failed.
    QTest::newRow("before the record") << 0 << waiting;
    QTest::newRow("before the items") << 1 << waiting;
    QTest::newRow("record failed") << 2 << failed;
    QTest::newRow("items failed") << 3 << failed;
}

void TestModeleHoraireModel::saveWaitsForTheLoads()
{
    QFETCH(int, step);
    QFETCH(QString, refusal);
    ModeleHoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QStringLiteral("40"), params());
    if (step == 1 || step == 3)
        model.applyRecord(std::optional(std::optional(stored("11", "Sophie"))));
    if (step == 2)
        model.applyRecord(std::nullopt);
    if (step == 3)
        model.applyItems(std::nullopt);
    const ModeleHoraireModel::Save save = model.saveForm();
    QVERIFY(!save.form);
    QCOMPARE(save.refusal, refusal);
}

void TestModeleHoraireModel::unreadableSalonHours_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("unknownGroomer");
    // The refusal quotes the unreadable text as it was given, so an empty closing shows as empty
    // quotes.
    QTest::newRow("9h") << "9h" << "17:30" << QString::fromUtf8("Heure invalide (HH:mm attendu) : « 9h »") << "";
    QTest::newRow("no closing") << "09:00" << "" << QString::fromUtf8("Heure invalide (HH:mm attendu) : «  »") << "";
    // The hours are valid here, but Julie comes with id 99, which is not in kIds, so the groomer
    // is what gets refused.
    QTest::newRow("groomer not a name") << "09:00" << "17:30"
                                        << QString::fromUtf8("Choisissez un toiletteur dans la liste des employés.")
                                        << "Julie";
}

void TestModeleHoraireModel::unreadableSalonHours()
{
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QString, refusal);
    QFETCH(QString, unknownGroomer);
    ParamAppInfo p;
    p.hreOuverture = opening;
    p.hreFermeture = closing;
    // Rows with bad hours use Sophie with the valid id 11, so only the hours are refused.
    ModeleHoraireModel model(kKey, kIds, kNames, unknownGroomer.isEmpty() ? QStringLiteral("Sophie") : unknownGroomer,
                             QStringLiteral("0"), p, unknownGroomer.isEmpty() ? QStringLiteral("11") : QStringLiteral("99"));
    QCOMPARE(model.days()[0].opening, opening); // shown as the parameters hold it
    const ModeleHoraireModel::Save save = model.saveForm();
    QVERIFY(!save.form);
    QCOMPARE(save.refusal, refusal);
    // Once every day has a time and the groomer is picked, the save goes.
    for (int day = 0; day < ModeleHoraireModel::kDays; ++day) {
        model.setOpening(day, QTime(9, 0));
        model.setClosing(day, QTime(17, 0));
    }
    // Index 1 is id 12, which also settles the unknown-groomer row.
    model.selectGroomer(1);
    QVERIFY(model.saveForm().form);
}

// The macro defines main with a QCoreApplication; the slots defined after it still run, because
// the class declaration above is what moc reads.
QTEST_GUILESS_MAIN(TestModeleHoraireModel)
#include "tst_modeleHoraireModel.moc"

void TestModeleHoraireModel::userChangesModifyTheForm_data()
{
    QTest::addColumn<TemplateChange>("change");
    QTest::addColumn<bool>("modifies");
    using M = ModeleHoraireModel;
    // Nothing beyond the loads, so the form starts unmodified.
    QTest::newRow("the loads alone") << TemplateChange([](M &) {}) << false;
    QTest::newRow("a new description") << TemplateChange([](M &m) { m.setDescription(QStringLiteral("Hiver")); })
                                       << true;
    // Setting the loaded name again leaves the form unmodified, so isModified compares with the
    // loaded values rather than noting that a setter ran.
    QTest::newRow("the same description")
        << TemplateChange([](M &m) { m.setDescription(QString::fromUtf8("Semaine régulière")); }) << false;
    QTest::newRow("another groomer") << TemplateChange([](M &m) { m.selectGroomer(1); }) << true;
    // Index 2 is id 13, the stored groomer, so picking it is no change.
    QTest::newRow("the stored groomer picked again") << TemplateChange([](M &m) { m.selectGroomer(2); }) << false;
    QTest::newRow("an opening") << TemplateChange([](M &m) { m.setOpening(2, QTime(8, 20)); }) << true;
    // Day 1 was loaded as 8.5, that is 08:30, so this opening equals it.
    QTest::newRow("the same opening") << TemplateChange([](M &m) { m.setOpening(1, QTime(8, 30)); }) << false;
    QTest::newRow("a closing") << TemplateChange([](M &m) { m.setClosing(6, QTime(12, 0)); }) << true;
    QTest::newRow("a day off") << TemplateChange([](M &m) { m.setDayOff(3, true); }) << true;
    // Day 3 had no -5 item and is not off, so false keeps it as it was loaded.
    QTest::newRow("a day off as it was") << TemplateChange([](M &m) { m.setDayOff(3, false); }) << false;
}

void TestModeleHoraireModel::userChangesModifyTheForm()
{
    QFETCH(TemplateChange, change);
    QFETCH(bool, modifies);
    // Built with id 40; no loads have come yet, and it is not modified before them either.
    ModeleHoraireModel model(kKey, kIds, kNames, QString::fromUtf8("Mélanie"), QStringLiteral("40"), params());
    QVERIFY(!model.isModified());
    QVERIFY(model.applyRecord(std::optional(std::optional(stored("13", "Sophie")))));
    // Day 1 opening at 08:30 and day 0 off form the loaded state that the rows compare against.
    model.applyItems(QList<ModeleHoraireItemInfo>{item("1", "-1", "0", "8.5"), item("0", "-5", "9", "17")});
    QVERIFY(model.isReady());
    // What the loads wrote is the stored template: nothing to lose yet.
    QVERIFY(!model.isModified());
    // Applies the row's edit to the fully loaded model.
    change(model);
    QCOMPARE(model.isModified(), modifies);
}
