// The salon-parameters editor's state: the load, the length limits of the
// text-message templates, the times, the save's checks and the form it posts.
#include "catalogue/paramAppModel.h"
#include "service/serviceClient.h"

#include <QTest>

#include <algorithm>

// Registers the load-state enum with Qt's meta-type system so the QTest data columns in load_data
// can carry it; without it, addColumn<ParamAppModel::LoadState> would not compile.
Q_DECLARE_METATYPE(ParamAppModel::LoadState)

namespace {

// Builds an answer as if the service had replied: answered is set, the status defaults to 200, and
// the body is kept both as bytes and as UTF-8 text, so the model can read either form.
ServiceAnswer answerOf(const QByteArray &body, int status = 200)
{
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = status;
    answer.body = body;
    answer.text = QString::fromUtf8(body);
    return answer;
}

// One parameter record inside a one-element JSON array. Its times use the keys hreOuverture and
// hreFermeture, while the expected save form posts heureOuverture and heureFermeture, so loading
// and saving must map between the two names. It also carries htmlReceipt, which the expected save
// form leaves out.
const QByteArray kRecord =
    R"([{"nomSalon":"Pattes de velours","adresseInitiale":"12 rue Principale, Gatineau",)"
    R"("urlRdv":"https://rdv.test","urlLogo":"https://logo.test/l.png","afficherAdresse":"1","heureRappel":"18:00",)"
    R"("hreOuverture":"08:30","hreFermeture":"17:00","msgConfirmation":"RDV de vNomAnimal le vRDV","msgRappel":"Rappel",)"
    R"("msgTermine":"Terminé","noTPS":"123","noTVQ":"456","tauxTPS":"0.05","tauxTVQ":"0.09975","password":"s3cret",)"
    R"("labelNote1":"Allergies","labelNote2":"N2","labelNote3":"N3","labelNote4":"N4","htmlReceipt":"<p>x</p>"}])";

} // namespace

// Drives ParamAppModel with no widgets and no service: each slot feeds it built answers or edits
// and checks the state it reaches, and some slots call its static helpers directly.
class TestParamAppModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void load_data();
    void load();
    void limitedEdit_data();
    void limitedEdit();
    void saveForm();
    void ratesHoldNumbers_data();
    void ratesHoldNumbers();
    void times_data();
    void times();
};

// Five cases. A good record loads. A 500 status fails even with a good body. An empty array loads
// with every field empty. A plain error text fails even with status 200. A value that is a number
// instead of a string fails the whole load.
void TestParamAppModel::load_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<ParamAppModel::LoadState>("state");
    QTest::addColumn<QString>("nomSalon");
    QTest::newRow("record") << kRecord << 200 << ParamAppModel::LoadState::Loaded << "Pattes de velours";
    QTest::newRow("status 500") << kRecord << 500 << ParamAppModel::LoadState::Failed << "";
    QTest::newRow("no parameters yet") << QByteArray("[]") << 200 << ParamAppModel::LoadState::Loaded << "";
    QTest::newRow("error text") << QByteArray("error: licence") << 200 << ParamAppModel::LoadState::Failed << "";
    QTest::newRow("a value not text") << QByteArray(R"([{"nomSalon":3}])") << 200 << ParamAppModel::LoadState::Failed << "";
}

void TestParamAppModel::load()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(ParamAppModel::LoadState, state);
    QFETCH(QString, nomSalon);
    ParamAppModel model;
    // A new model starts in Loading and is not editable, so nothing can be typed before an answer
    // arrives.
    QCOMPARE(model.loadState(), ParamAppModel::LoadState::Loading);
    QVERIFY(!model.isEditable());
    // applyLoad returns the state it reaches. Editability must then follow that state: only Loaded
    // allows edits.
    QCOMPARE(model.applyLoad(answerOf(body, status)), state);
    QCOMPARE(model.text(ParamAppModel::NomSalon), nomSalon);
    QCOMPARE(model.isEditable(), state == ParamAppModel::LoadState::Loaded);
    // Filling the fields from a load must not count as a change; otherwise an untouched form would
    // look modified.
    QVERIFY(!model.isModified());
    // Only the "record" row yields a salon name, so the other loaded values are checked only in
    // that row.
    if (!nomSalon.isEmpty()) {
        QCOMPARE(model.text(ParamAppModel::HeureOuverture), QStringLiteral("08:30"));
        QCOMPARE(model.text(ParamAppModel::Password), QStringLiteral("s3cret"));
    }
    // No answer at all is a failure too.
    ParamAppModel unanswered;
    // A default ServiceAnswer keeps answered unset (answerOf is what sets it to true), and the
    // model must treat that as Failed, whatever the body is.
    QCOMPARE(unanswered.applyLoad(ServiceAnswer{}), ParamAppModel::LoadState::Failed);
}

// Each row holds the text before an edit, the text the edit would produce, the limit, and the text
// the model keeps. The inserted part is trimmed to what fits, and the text around it is kept. For
// example, "abcdefgh" becoming "abcXYZdefgh" under a limit of 10 keeps two of the three inserted
// letters: "abcXYdefgh". An insert into a full field keeps the old text. A loaded text already
// over the limit may shrink but not grow. A limit of 0 means no limit.
void TestParamAppModel::limitedEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");
    const QString full(10, QLatin1Char('a'));
    QTest::newRow("within the limit") << "abc" << "abcd" << 10 << "abcd";
    QTest::newRow("up to the limit") << QString(9, 'a') << full << 10 << full;
    QTest::newRow("typing past the limit refused") << full << full + "b" << 10 << full;
    QTest::newRow("typing in the middle refused") << full << "aaaaabaaaaa" << 10 << full;
    QTest::newRow("a paste cut to what fits") << "abcdefgh" << "abcXYZdefgh" << 10 << "abcXYdefgh";
    QTest::newRow("a selection replaced") << "abcdefghij" << "abZZZZj" << 10 << "abZZZZj";
    QTest::newRow("a longer loaded text is kept") << QString(12, 'a') << QString(11, 'a') << 10 << QString(11, 'a');
    QTest::newRow("and refuses more") << QString(12, 'a') << QString(13, 'a') << 10 << QString(12, 'a');
    // Nine precomposed accented letters plus one more make exactly ten, so the last one fits.
    QTest::newRow("accented letters count once") << QString::fromUtf8("ééééééééé") << QString::fromUtf8("éééééééééè") << 10
                                                 << QString::fromUtf8("éééééééééè");
    // Length is counted in characters, not UTF-16 units. Nine letters plus one emoji make ten, so
    // only the second emoji is dropped, and no lone surrogate is left behind.
    QTest::newRow("a pair of surrogates is not cut") << QString(9, 'a') << QString(9, 'a') + QString::fromUtf8("😀😀")
                                                     << 10 << QString(9, 'a') + QString::fromUtf8("😀");
    QTest::newRow("no limit") << full << full + "b" << 0 << full + "b";
}

// limitedEdit is static, so the trimming rule is tested apart from any model state.
void TestParamAppModel::limitedEdit()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QCOMPARE(ParamAppModel::limitedEdit(before, after, limit), kept);
}

// Checks the whole posted form: the license key passed to saveForm comes first, then the loaded
// values in a fixed order, with one edited time in its place.
void TestParamAppModel::saveForm()
{
    ParamAppModel model;
    // answerOf defaults the status to 200, so this load reaches Loaded and the fields become
    // editable.
    model.applyLoad(answerOf(kRecord));
    model.editText(ParamAppModel::HeureOuverture, QStringLiteral("09:05"));
    // The list is compared as a whole, so both field order and content must match. The order
    // differs from the JSON record, and htmlReceipt is absent.
    const FormFields expected = {
        {"license", "k"},
        {"afficherAdresse", "1"},
        {"heureRappel", "18:00"},
        {"heureOuverture", "09:05"},
        {"heureFermeture", "17:00"},
        {"msgConfirmation", "RDV de vNomAnimal le vRDV"},
        {"msgRappel", "Rappel"},
        {"msgTermine", QString::fromUtf8("Terminé")},
        {"noTPS", "123"},
        {"noTVQ", "456"},
        {"tauxTPS", "0.05"},
        {"tauxTVQ", "0.09975"},
        {"nomSalon", "Pattes de velours"},
        {"urlRdv", "https://rdv.test"},
        {"urlLogo", "https://logo.test/l.png"},
        {"adresseInitiale", "12 rue Principale, Gatineau"},
        {"password", "s3cret"},
        {"labelNote1", "Allergies"},
        {"labelNote2", "N2"},
        {"labelNote3", "N3"},
        {"labelNote4", "N4"},
    };
    // The argument becomes the license field; "k" has no meaning beyond being recognisable in the
    // result.
    QCOMPARE(model.saveForm(QStringLiteral("k")), expected);
}

// For each of the two rates, each row holds the typed text, the value the save posts (a null
// QString when the save must be refused) and the message shown under the field.
void TestParamAppModel::ratesHoldNumbers_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");    // null: refused
    QTest::addColumn<QString>("message"); // under the rate
    // There are two refusal messages: one for text that is not a number, one for a number outside
    // -1 to 1.
    const QString no = QString::fromUtf8("doit être un nombre");
    const QString range = QString::fromUtf8("doit être entre -1 et 1");
    // The rates have no focus rule: what the user typed is what the save reads,
    // sent as a number with a point.
    for (const auto &[name, field] : {std::pair("Taux TPS", ParamAppModel::TauxTPS),
                                      std::pair("Taux TVQ", ParamAppModel::TauxTVQ)}) {
        // These are all refused as not a number: a letter O in place of a zero, a percent sign,
        // blanks only, exponent notation (even "5e-2", which is 0.05), and two decimal points.
        for (const char *typed : {"abc", "0.O5", "5 %", "   ", "1e3", "5e-2", "0.05.1"})
            QTest::addRow("%s, \"%s\"", name, typed) << int(field) << QString::fromUtf8(typed) << QString() << no;
        // These parse as numbers but fall outside -1 to 1, so they get the range message. They
        // include values past the 32-bit and the 64-bit integer range, which must not be reported
        // as "not a number".
        for (const char *typed : {"3000000000", "99999999999999999999999", "5", "1.0001", "-1.5"})
            QTest::addRow("%s, \"%s\"", name, typed) << int(field) << QString::fromUtf8(typed) << QString()
                                                     << range;
        // These are accepted. A comma is read as the decimal point, surrounding blanks are
        // dropped, a missing leading zero is supplied, and both bounds are allowed. The posted
        // value always uses a point: " 0,09975 " posts "0.09975", and ",05" posts "0.05".
        QTest::addRow("%s, a comma", name) << int(field) << QStringLiteral("0,05") << "0.05" << "";
        QTest::addRow("%s, blanks and a comma", name) << int(field) << QStringLiteral(" 0,09975 ") << "0.09975" << "";
        QTest::addRow("%s, negative", name) << int(field) << QStringLiteral("-0,05") << "-0.05" << "";
        QTest::addRow("%s, no leading zero", name) << int(field) << QStringLiteral(",05") << "0.05" << "";
        QTest::addRow("%s, one", name) << int(field) << QStringLiteral("1") << "1" << "";
        QTest::addRow("%s, minus one", name) << int(field) << QStringLiteral("-1") << "-1" << "";
    }
}

void TestParamAppModel::ratesHoldNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    ParamAppModel model;
    model.applyLoad(answerOf(kRecord));
    // The data column stores the field as an int, so it is cast back to the enum at each use.
    model.editText(ParamAppModel::Field(field), typed);
    // rateFails must be true exactly in the rows where nothing is to be sent.
    QCOMPARE(model.rateFails(ParamAppModel::Field(field)), sent.isNull());
    QCOMPARE(model.rateMessage(ParamAppModel::Field(field)), message);
    // saveRequest yields a value only when both rates pass, so one bad rate blocks the whole save.
    QCOMPARE(model.saveRequest(nullptr).has_value(), !sent.isNull());
    // The shown text stays exactly as typed; the normalising to a point happens only in the posted
    // form.
    QCOMPARE(model.text(ParamAppModel::Field(field)), typed);
    if (!sent.isNull()) {
        const QString name = field == ParamAppModel::TauxTPS ? QStringLiteral("tauxTPS") : QStringLiteral("tauxTVQ");
        const FormFields form = model.saveForm(QStringLiteral("k"));
        // The rate is looked up by its form name, because only its value matters here, not its
        // position.
        const auto sentField = std::find_if(form.begin(), form.end(), [&](const auto &f) { return f.first == name; });
        QVERIFY(sentField != form.end());
        QCOMPARE(sentField->second, sent);
    }
}

// Each row holds the text of a time field and the time its picker opens on. Empty or unparsable
// text opens at midnight.
void TestParamAppModel::times_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTime>("start");
    QTest::newRow("a time") << "17:30" << QTime(17, 30);
    QTest::newRow("empty") << "" << QTime(0, 0);
    QTest::newRow("not a time") << "9h" << QTime(0, 0);
}

void TestParamAppModel::times()
{
    QFETCH(QString, field);
    QFETCH(QTime, start);
    QCOMPARE(ParamAppModel::pickerStart(field), start);
    // Hours and minutes are padded to two digits, so 9 h 5 becomes "09:05".
    QCOMPARE(ParamAppModel::timeText(QTime(9, 5)), QStringLiteral("09:05"));
    // The counter shows the text's length over the limit: 3 characters under a limit of 130 give
    // "3/130".
    QCOMPARE(ParamAppModel::counterText(QStringLiteral("abc"), 130), QStringLiteral("3/130"));
}

QTEST_GUILESS_MAIN(TestParamAppModel)
#include "tst_paramAppModel.moc"
