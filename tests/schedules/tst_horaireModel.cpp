// The template application's model: the dates of a range, the two ends that
// follow each other, the removal entry, and the groomer and template sent.
#include "schedules/horaireModel.h"
#include "service/serviceClient.h"

#include <QTest>

namespace {

const QString kKey = QStringLiteral("cle-123");
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Sophie"),
                         QStringLiteral("Tous")};

ModeleHoraireInfo templateOf(const char *id, const QString &name)
{
    ModeleHoraireInfo record;
    record.idModeleHoraire = QString::fromLatin1(id);
    record.nomModele = name;
    return record;
}

const QList<ModeleHoraireInfo> kTemplates{
    templateOf("40", QString::fromUtf8("Semaine régulière")),
    templateOf("41", QStringLiteral("Supression cases grises")), // a template of the removal's name
    templateOf("42", QString::fromUtf8("Semaine régulière")),
    templateOf("43", QString::fromUtf8("Horaire d'été")),
};

QString field(const FormFields &fields, const char *name)
{
    return formValue(fields, QLatin1String(name)).value_or(QStringLiteral("<absent>"));
}

} // namespace

class TestHoraireModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void datesOfARange_data();
    void datesOfARange();
    void endsFollowEachOther_data();
    void endsFollowEachOther();
    void templateMenu();
    void requestSent_data();
    void requestSent();
    void givenGroomer_data();
    void givenGroomer();
    void checks_data();
    void checks();
    void saveAnswers_data();
    void saveAnswers();
};

// Each row gives an inclusive range and the exact text datesText must return: every day as
// YYYY-MM-DD, each followed by a semicolon, the last one included.
void TestHoraireModel::datesOfARange_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("dates");
    QTest::newRow("one day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << "2024-03-05;";
    // Ranges that cross a clock change check that each calendar day still appears exactly once,
    // neither skipped nor repeated.
    QTest::newRow("spring change 2020") << QDate(2020, 3, 6) << QDate(2020, 3, 9)
                                        << "2020-03-06;2020-03-07;2020-03-08;2020-03-09;";
    QTest::newRow("fall change 2024") << QDate(2024, 11, 2) << QDate(2024, 11, 4)
                                      << "2024-11-02;2024-11-03;2024-11-04;";
    // Crossing the year boundary, 2023-12-31 must be followed directly by 2024-01-01.
    QTest::newRow("over a year end and a leap day") << QDate(2023, 12, 31) << QDate(2024, 1, 1)
                                                    << "2023-12-31;2024-01-01;";
    // Because 2024 is a leap year, 2024-02-28 to 2024-03-01 yields three dates, with 2024-02-29
    // between them.
    QTest::newRow("leap day") << QDate(2024, 2, 28) << QDate(2024, 3, 1) << "2024-02-28;2024-02-29;2024-03-01;";
}

// datesText is called on the class, with no model built.
void TestHoraireModel::datesOfARange()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, dates);
    QCOMPARE(HoraireModel::datesText(first, last), dates);
}

void TestHoraireModel::endsFollowEachOther_data()
{
    // choosingStart selects which setter the row calls, and start and end are the texts expected
    // after that call.
    QTest::addColumn<bool>("choosingStart");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The range opens as 2024-03-05 .. 2024-03-10.
    QTest::newRow("start after the end moves the end") << true << QDate(2024, 3, 20) << "2024-03-20"
                                                       << "2024-03-20";
    // A chosen start later than the end drags the end along with it (previous row: 03-20 gives
    // 03-20..03-20). A start of 03-07 falls inside 03-05..03-10, so the end stays 03-10.
    QTest::newRow("start inside stays") << true << QDate(2024, 3, 7) << "2024-03-07" << "2024-03-10";
    QTest::newRow("end before the start moves the start") << false << QDate(2024, 3, 1) << "2024-03-01"
                                                           << "2024-03-01";
    // An end after the start leaves the start untouched, giving 03-05..04-01.
    QTest::newRow("end after stays") << false << QDate(2024, 4, 1) << "2024-03-05" << "2024-04-01";
}

void TestHoraireModel::endsFollowEachOther()
{
    QFETCH(bool, choosingStart);
    QFETCH(QDate, chosen);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The opening date sets both ends, as the next two checks show: 2024-03-05..2024-03-05.
    HoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QDate(2024, 3, 5), QStringLiteral("11"));
    QCOMPARE(model.startText(), QStringLiteral("2024-03-05"));
    QCOMPARE(model.endText(), QStringLiteral("2024-03-05"));
    // The range is widened to 03-05..03-10 first, so each row has a range to move inside or past.
    model.setEndDate(QDate(2024, 3, 10));
    QCOMPARE(model.pickerDate(), QDate(2024, 3, 10)); // both pickers open on the end date
    if (choosingStart)
        model.setStartDate(chosen);
    else
        model.setEndDate(chosen);
    QCOMPARE(model.startText(), start);
    QCOMPARE(model.endText(), end);
}

void TestHoraireModel::templateMenu()
{
    HoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QDate(2024, 3, 5), QStringLiteral("11"));
    // The templates request carries only the license key.
    QCOMPARE(model.templatesForm(), (FormFields{{QStringLiteral("license"), kKey}}));
    QVERIFY(model.templateChoices().isEmpty());
    QVERIFY(!model.templatesFailed());
    model.applyTemplates(std::nullopt); // a failed answer leaves the menu empty, and says so
    QVERIFY(model.templateChoices().isEmpty());
    QVERIFY(model.templatesFailed());
    // beginTemplatesLoad clears the failed flag, so a retry in progress is no longer reported as
    // failed.
    model.beginTemplatesLoad(); // asked again
    QVERIFY(!model.templatesFailed());
    model.applyTemplates(std::nullopt);
    QVERIFY(model.templatesFailed());
    model.beginTemplatesLoad();
    // A successful answer after failures clears the failed flag and fills the menu.
    model.applyTemplates(kTemplates);
    QVERIFY(!model.templatesFailed());
    // A name that collides gets " #id" appended. Templates 40 and 42 share a name, and 41 shares
    // the removal entry's name. Template 43 is unique, so it stays bare. The removal entry is
    // appended last and keeps its bare name, which is how positions 1 and 4 stay distinct.
    QCOMPARE(model.templateChoices(),
             (QStringList{QString::fromUtf8("Semaine régulière #40"), QStringLiteral("Supression cases grises #41"),
                          QString::fromUtf8("Semaine régulière #42"), QString::fromUtf8("Horaire d'été"),
                          QStringLiteral("Supression cases grises")}));
}

void TestHoraireModel::requestSent_data()
{
    // Positions index templateChoices, so 0 to 3 are kTemplates in order and 4 is the appended
    // removal entry.
    QTest::addColumn<int>("templatePosition");
    QTest::addColumn<int>("groomerPosition"); // -1: the given one
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idModeleHoraire");
    QTest::addColumn<QString>("idToiletteur");
    QTest::newRow("a template for the given groomer") << 3 << -1 << "insertCaseNaFromModele.php" << "43" << "11";
    // The removal entry sends no template id. The row's empty idModeleHoraire is never compared,
    // because removal rows skip that check.
    QTest::newRow("the removal entry") << 4 << -1 << "deleteCaseNaByDates.php" << "" << "11";
    // A template that bears the removal's name applies as a template.
    QTest::newRow("a template named like the removal") << 1 << -1 << "insertCaseNaFromModele.php" << "41" << "11";
    QTest::newRow("two templates of one name: the one chosen") << 2 << -1 << "insertCaseNaFromModele.php" << "42"
                                                                << "11";
    // Selecting position 2 sends id 13 even though its name matches position 0, so the groomer is
    // resolved by its position in kIds.
    QTest::newRow("the second Sophie") << 0 << 2 << "insertCaseNaFromModele.php" << "40" << "13";
    QTest::newRow("Tous") << 0 << 3 << "insertCaseNaFromModele.php" << "40" << "1001";
    QTest::newRow("removal for Tous") << 4 << 3 << "deleteCaseNaByDates.php" << "" << "1001";
}

void TestHoraireModel::requestSent()
{
    QFETCH(int, templatePosition);
    QFETCH(int, groomerPosition);
    QFETCH(QString, script);
    QFETCH(QString, idModeleHoraire);
    QFETCH(QString, idToiletteur);
    // Sophie with id 11 is the groomer used unless the row selects another position.
    HoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QDate(2020, 3, 6), QStringLiteral("11"));
    model.setEndDate(QDate(2020, 3, 9));
    // applyTemplates fills the menu without a prior beginTemplatesLoad.
    model.applyTemplates(kTemplates);
    model.selectTemplate(templatePosition);
    if (groomerPosition >= 0)
        model.selectGroomer(groomerPosition);
    // request yields nullopt when validation fails, and every row here is expected to be valid.
    const std::optional<HoraireModel::Request> request = model.request();
    QVERIFY(request);
    QCOMPARE(request->script, script);
    // Names are gathered in FormFields order, so the comparisons below check field order as well
    // as presence.
    QStringList names;
    for (const auto &[name, value] : request->fields)
        names.append(name);
    // The removal sends the two ends of the range instead of a list of dates, and it sends no
    // template id.
    if (script == QLatin1String("deleteCaseNaByDates.php")) {
        QCOMPARE(names, (QStringList{"license", "dateDeb", "dateFin", "idToiletteur"}));
        QCOMPARE(field(request->fields, "dateDeb"), QStringLiteral("2020-03-06"));
        QCOMPARE(field(request->fields, "dateFin"), QStringLiteral("2020-03-09"));
    } else {
        QCOMPARE(names, (QStringList{"license", "idModeleHoraire", "dates", "idToiletteur"}));
        QCOMPARE(field(request->fields, "idModeleHoraire"), idModeleHoraire);
        QCOMPARE(field(request->fields, "dates"), QStringLiteral("2020-03-06;2020-03-07;2020-03-08;2020-03-09;"));
    }
    QCOMPARE(field(request->fields, "license"), kKey);
    QCOMPARE(field(request->fields, "idToiletteur"), idToiletteur);
}

void TestHoraireModel::givenGroomer_data()
{
    QTest::addColumn<QString>("name");
    // The expected idToiletteur is empty when no request should be produced.
    QTest::addColumn<QString>("id"); // the id the opener hands with the name ("": none)
    QTest::addColumn<QString>("idToiletteur");
    // Two groomers named Sophie: the id handed with the name tells them apart.
    QTest::newRow("the second Sophie") << "Sophie" << "13" << "13";
    QTest::newRow("the first Sophie") << "Sophie" << "11" << "11";
    QTest::newRow("Tous") << "Tous" << "1001" << "1001";
    // The id decides: a name is never looked up, it may be several groomers'.
    QTest::newRow("no id: no groomer") << "Sophie" << "" << "";
    QTest::newRow("id of another name: the id") << "Sophie" << "12" << "12";
    QTest::newRow("id of no groomer: no groomer") << "Sophie" << "99" << "";
}

void TestHoraireModel::givenGroomer()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, idToiletteur);
    // groomerText shows the given name as is, even when the id resolves to another name or to no
    // groomer.
    HoraireModel model(kKey, kIds, kNames, name, QDate(2020, 3, 6), id);
    QCOMPARE(model.groomerText(), name);
    model.applyTemplates(kTemplates);
    // The template path and the removal path must resolve the groomer the same way. When the id
    // matches nothing, neither path yields a request.
    for (int position : {0, 4}) { // a template, then the removal
        model.selectTemplate(position);
        const std::optional<HoraireModel::Request> request = model.request();
        QCOMPARE(request.has_value(), !idToiletteur.isEmpty());
        if (request)
            QCOMPARE(field(request->fields, "idToiletteur"), idToiletteur);
    }
}

void TestHoraireModel::checks_data()
{
    // templatesLoaded decides whether the menu is filled before a position is selected. A position
    // of -1 selects nothing.
    QTest::addColumn<bool>("templatesLoaded");
    QTest::addColumn<int>("templatePosition");
    QTest::addColumn<QString>("givenGroomer");
    QTest::addColumn<QString>("templateError");
    QTest::addColumn<QString>("groomerError");
    QTest::newRow("no template chosen") << true << -1 << "Sophie" << "champ obligatoire" << "";
    // When applyTemplates is never called the menu stays empty, so position 0 chooses nothing and
    // the template is reported missing.
    QTest::newRow("templates never came") << false << 0 << "Sophie" << "champ obligatoire" << "";
    // An empty name gives the first groomer error. "Julie" is not in kNames and gives the list
    // error. Both rows are built with an empty id.
    QTest::newRow("no groomer") << true << 0 << "" << "" << "Please enter term value";
    QTest::newRow("groomer not a name") << true << 0 << "Julie" << ""
                                        << "choisissez un toiletteur de la liste";
    QTest::newRow("all there") << true << 0 << "Sophie" << "" << "";
}

void TestHoraireModel::checks()
{
    QFETCH(bool, templatesLoaded);
    QFETCH(int, templatePosition);
    QFETCH(QString, givenGroomer);
    QFETCH(QString, templateError);
    QFETCH(QString, groomerError);
    // Only Sophie is handed id 11, and every other name is handed an empty id.
    HoraireModel model(kKey, kIds, kNames, givenGroomer, QDate(2024, 3, 5),
                       givenGroomer == QLatin1String("Sophie") ? QStringLiteral("11") : QString());
    if (templatesLoaded)
        model.applyTemplates(kTemplates);
    model.selectTemplate(templatePosition);
    const HoraireModel::Checks checks = model.validate();
    QCOMPARE(checks.templateError, templateError);
    QCOMPARE(checks.groomerError, groomerError);
    // A request exists exactly when both checks come back empty.
    QCOMPARE(model.request().has_value(), templateError.isEmpty() && groomerError.isEmpty());
}

void TestHoraireModel::saveAnswers_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("toast");
    // A 200 with the body "succes" is Saved. The toast is empty because nothing is told for a
    // saved outcome.
    QTest::newRow("succes") << true << false << 200 << QByteArray("succes") << true << "";
    // Only a 200 is the service's own answer: "succes" under a 500 may or may
    // not have been stored.
    QTest::newRow("succes under 500") << true << false << 500 << QByteArray("ok succes") << false
                                      << QString::fromUtf8(kSaveStatusUnknownText).arg(500);
    // A 200 whose body is "doublon" is a Duplicate, and its text comes from duplicateText.
    QTest::newRow("doublon") << true << false << 200 << QByteArray("doublon") << false << "doublon de téléphone";
    // Any other 200 body is a Refused. refusalText sets the body straight after the save error
    // wording, with no separator, as the expected string shows.
    QTest::newRow("error") << true << false << 200 << QByteArray("erreur: dates") << false
                           << "Erreur de sauvegardeerreur: dates";
    // With no answer and no sign the request went out, the outcome is NoAnswer.
    QTest::newRow("no answer") << false << false << 0 << QByteArray() << false
                               << QString::fromUtf8(kNoAnswerText);
    // A save that timed out may have been made: the user is told so.
    QTest::newRow("timed out") << false << true << 0 << QByteArray() << false
                               << QString::fromUtf8(kSaveOutcomeUnknownText);
    // So may one whose connection broke after the request left, or whose answer cannot be read.
    QTest::newRow("cut after the request") << false << false << -1 << QByteArray() << false
                                           << QString::fromUtf8(kSaveOutcomeUnknownText);
    // 0xff alone is not valid UTF-8, so even a 200 with this body is expected to land on the
    // unknown-outcome text.
    QTest::newRow("answer that cannot be read") << true << false << 200 << QByteArray("\xff") << false
                                                << QString::fromUtf8(kSaveOutcomeUnknownText);
    // The removal of the grey slots speaks of a removal.
    QTest::newRow("removal: error") << true << false << 200 << QByteArray("erreur: dates") << false
                                    << "Erreur de suppressionerreur: dates";
    // For the removal entry, the unknown-outcome texts speak of a removal ("suppression") instead
    // of a save.
    QTest::newRow("removal: timed out")
        << false << true << 0 << QByteArray() << false
        << "Le service n'a pas répondu : la suppression a peut-être été faite. Vérifiez avant de recommencer.";
    // A non-200 status puts its code into the message, here 502.
    QTest::newRow("removal: 502") << true << false << 502 << QByteArray("Bad Gateway") << false
                                  << "Le service a répondu par une erreur (code 502) : la suppression a peut-être été "
                                     "faite. Vérifiez avant de recommencer.";
}

void TestHoraireModel::saveAnswers()
{
    QFETCH(bool, answered);
    QFETCH(bool, timedOut);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeded);
    QFETCH(QString, toast);
    // The answer is built by hand with the fields a service call would fill in.
    ServiceAnswer answer;
    answer.answered = answered;
    answer.timedOut = timedOut;
    answer.status = status;
    answer.body = body;
    // mayHaveArrived is true for both a timeout and a connection cut after sending, which the two
    // matching rows rely on to reach Unknown instead of NoAnswer.
    answer.mayHaveArrived = timedOut || status == -1; // -1: the connection broke after the request
    // Unanswered rows leave text unset. decodeBody is given a UTF-8 content type so the 0xff row
    // exercises a body that fails to decode.
    if (answered)
        answer.text = decodeBody("text/html; charset=UTF-8", body);
    // This model is handed no groomer id, so readAnswer is exercised apart from validation and
    // request building.
    HoraireModel model(kKey, kIds, kNames, QStringLiteral("Sophie"), QDate(2024, 3, 5));
    // Rows whose tag begins with "removal" switch the model to the removal entry so that its
    // wording is used.
    if (QByteArray(QTest::currentDataTag()).startsWith("removal")) {
        model.applyTemplates(kTemplates);
        // The removal entry follows every template, so its index is kTemplates.size(), which is 4
        // here.
        model.selectTemplate(int(kTemplates.size())); // the removal, last
        QVERIFY(model.isRemoval());
    }
    // readAnswer classifies the answer into a SaveOutcome kind, and the switch below turns each
    // kind into the text the screen would show.
    const SaveOutcome outcome = model.readAnswer(answer);
    QCOMPARE(outcome.kind == SaveOutcome::Kind::Saved, succeeded);
    // What the failure alert says of each outcome that keeps the screen open.
    QString told;
    switch (outcome.kind) {
    // A saved outcome tells nothing, which matches the empty toast of the success row.
    case SaveOutcome::Kind::Saved:
        break;
    case SaveOutcome::Kind::Refused:
        told = model.refusalText(outcome);
        break;
    case SaveOutcome::Kind::Duplicate:
        told = model.duplicateText(outcome);
        break;
    case SaveOutcome::Kind::NoAnswer:
        // NoAnswer uses the fixed text directly instead of a model method.
        told = QString::fromUtf8(kNoAnswerText);
        break;
    case SaveOutcome::Kind::Unknown:
        // unknownOutcomeText takes the raw answer instead of the outcome, because its wording
        // depends on the status code and on whether a removal is selected.
        told = model.unknownOutcomeText(answer);
        break;
    }
    QCOMPARE(told, toast);
    // On success the outcome text must equal the body decoded as UTF-8.
    if (succeeded)
        QCOMPARE(outcome.text, QString::fromUtf8(body));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI application object is
// created.
QTEST_GUILESS_MAIN(TestHoraireModel)
#include "tst_horaireModel.moc"
