// The save road on its own: a small editor of two fields ("a", "b") over the
// scripted responder, and a view that records what the screen would show.

#include "app/editorForm.h"
#include "app/pendingWrites.h"
#include "app/saveRoad.h"
#include "platform/appSettings.h"
#include "scriptedResponder.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

namespace {

// The script FakeEditor names as its save; each test sets how the responder answers it: a success,
// a refusal, a status or no readable answer at all.
constexpr auto kSave = "save.php";
// Serves both the merge's read in readStored and the record read named by recordRead; init answers
// it with record 7 holding a = "1" and b = "2", the same values loaded() puts in the form.
constexpr auto kRead = "read.php";
constexpr auto kLook = "searchLook.php"; // a read: the list beneath the editor

// One stored record as the responder's JSON carries it; fromJson accepts any object, and a missing
// key becomes an empty string through QJsonValue::toString.
struct Rec
{
    QString id, a, b;
    static std::optional<Rec> fromJson(const QJsonObject &o)
    {
        return Rec{o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("a")).toString(),
                   o.value(QStringLiteral("b")).toString()};
    }
};

// Stands in for an editor form. The road reads and writes both fields only through texts[0] and
// texts[1], so a test sets what the user typed there and checks there what the road wrote back.
class FakeEditor : public SaveRoadEditor
{
public:
    // "7" is an existing record. Tests that set "0" get the creation road instead: a look in kLook
    // before sending, as unknownFirstCreation shows.
    QString id = QStringLiteral("7");
    // Checked before anything is sent: guardsBeforeSending clears it and expects the view closed
    // with "cancel" and no request. formSaved clears it after a save.
    bool modified = true;
    FormLoad load;
    QString texts[2];

    QString recordId() const override { return id; }
    bool formModified() const override { return modified; }
    FormLoad &formLoad() override { return load; }
    QString saveScript() const override { return QString::fromLatin1(kSave); }
    // Fields go out in the order id, a, b, and merge checks fieldNames in exactly that order. The
    // error out-parameter is ignored and a request is always produced.
    std::optional<FormFields> saveRequest(QString *) override
    {
        return FormFields{{QStringLiteral("id"), id}, {QStringLiteral("a"), texts[0]}, {QStringLiteral("b"), texts[1]}};
    }
    // When true, the road reads the stored record before sending so it can merge. The
    // connection-refused outcome sets it false so the save goes straight to the closed port.
    bool reread = true;
    bool rereads() const override { return reread; }
    // Reports one of three states to the road. Failed when singleRecordAnswer gives no value, as
    // with the 500 in "read fails". Gone when the inner optional is empty, as with "[]". Found
    // otherwise, with field 0 = a and field 1 = b.
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override
    {
        ServiceClient::instance().post(QString::fromLatin1(kRead), {{QStringLiteral("id"), id}}, context,
                                       [done](const ServiceAnswer &answer) {
                                           // Require200: the failed read in merge_data is a status
                                           // 500, and the test expects kRereadFailedText from it.
                                           const auto record = singleRecordAnswer<Rec>(answer, StatusCheck::Require200);
                                           if (!record)
                                               return done({StoredRecord::State::Failed, {}});
                                           if (!*record)
                                               return done({StoredRecord::State::Gone, {}});
                                           done({StoredRecord::State::Found, {{0, (*record)->a}, {1, (*record)->b}}});
                                       });
    }
    // Both fields are compared three ways: as loaded, as typed here and as stored now.
    QList<int> mergedFields() const override { return {0, 1}; }
    bool grouped = false; // "a" and "b" add up: merged together
    // -1 leaves each field to be merged on its own. With grouped, both fall in group 0, so a
    // conflict is asked of and settled for the pair as a whole.
    int mergeGroup(int) const override { return grouped ? 0 : -1; }
    QString fieldText(int field) const override { return texts[field]; }
    // writeStoredField and editField write the same slot; merge only checks the resulting text,
    // "the form shows what went out".
    void writeStoredField(int field, const QString &text) override { texts[field] = text; }
    void editField(int field, const QString &text) override { texts[field] = text; }
    QString fieldLabel(int field) const override { return field == 0 ? QStringLiteral("A") : QStringLiteral("B"); }
    // After a creation with an unknown outcome, the road reads kLook and keeps records whose a
    // equals the a that was sent. The lambdas give each match's id, its label (seen as "Rec
    // Essence" in the twins alert) and how to adopt it.
    std::optional<CreationLook> creationLook(const FormFields &sent) const override
    {
        // Empty when the sent fields hold no "a".
        const QString a = formValue(sent, QStringLiteral("a")).value_or(QString());
        return creationLookIn<Rec>(
            QString::fromLatin1(kLook), {}, [a](const Rec &r) { return r.a == a; }, [](const Rec &r) { return r.id; },
            [](const Rec &r) -> QString { return QStringLiteral("Rec ") + r.a; },
            [this](const Rec &r) { const_cast<FakeEditor *>(this)->id = r.id; });
    }
    void formSaved() override { modified = false; }
    // kRead with the current id. olderUpdateLandingAfterALaterSaveIsSentAgain expects this record
    // to be read again after a save, and written again if older values landed.
    std::optional<RecordRead> recordRead() const override
    {
        return RecordRead{QString::fromLatin1(kRead), {{QStringLiteral("id"), id}}};
    }
};

// Records what the screen would show instead of showing it. Alerts, notices, lasting alerts and
// opener messages are appended. A question is kept with its buttons until press answers it, and
// close stores its result.
class FakeView : public SaveRoadView
{
public:
    QStringList alerts, notices, told, lasting;
    QString question;
    QStringList buttons;
    // Also tells a test that a question is waiting: tests poll QTRY_VERIFY(m_view.answer).
    std::function<void(int)> answer;
    // Empty until the road closes; the tests see "saved" and "cancel".
    std::optional<QString> closed;

    void setSaving(bool) override {}
    void failureAlert(const QString &text) override { alerts.append(text); }
    void notice(const QString &text) override { notices.append(text); }
    void ask(const QString &message, const QStringList &b, std::function<void(int)> a) override
    {
        question = message;
        buttons = b;
        answer = std::move(a);
    }
    void close(const QString &result) override { closed = result; }
    void tellOpener(const QString &result) override { told.append(result); }
    // Hands out a callback rather than text, so an alert can still be added after the save closed,
    // as the twins alert one time-out later.
    std::function<void(const QString &)> lastingAlert() override
    {
        return [this](const QString &text) { lasting.append(text); };
    }
    // The callback is moved out and answer cleared before the call. A question asked again from
    // inside the callback then stays set and is not wiped afterwards.
    void press(int button)
    {
        auto a = std::move(answer);
        answer = nullptr;
        a(button);
    }
};

// The save's answer: a text, a status ("500"), or a way without a readable one ("cut", "hung").
CannedAnswer saveAnswer(const QString &how)
{
    // "500" parses as a number and becomes status 500 with body "erreur". "erreur" does not parse
    // and goes out as a plain text body.
    bool isStatus = false;
    const int status = how.toInt(&isStatus);
    if (isStatus)
        return CannedAnswer::text("erreur", status);
    if (how == QLatin1String("cut") || how == QLatin1String("hung"))
        return CannedAnswer::withoutReadableAnswer(how);
    return CannedAnswer::text(how.toUtf8());
}

// Builds the JSON array by hand. {{"7","1","2"}} gives [{"id":"7","a":"1","b":"2"}]. The comma
// goes before each element but the first, since size is 1 only while just "[" is written. Values
// are inserted as they are, so the texts used hold no quotes.
QByteArray records(const QList<Rec> &list)
{
    QByteArray json = "[";
    for (const Rec &r : list) {
        if (json.size() > 1)
            json += ',';
        json += "{\"id\":\"" + r.id.toUtf8() + "\",\"a\":\"" + r.a.toUtf8() + "\",\"b\":\"" + r.b.toUtf8() + "\"}";
    }
    return json + "]";
}

} // namespace

class TestSaveRoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_responder.start()); }
    void init();
    // Ends any request one test left held or hung before the next test begins.
    void cleanup() { m_responder.hangUpUnanswered(); }

    void outcomes_data();
    void outcomes();
    void guardsBeforeSending_data();
    void guardsBeforeSending();
    void onePressAtATime();
    void merge_data();
    void merge();
    void groupTakenWholeFromOneSide_data();
    void groupTakenWholeFromOneSide();
    void creationTakesOnlyARecordNewSinceTheFirstSend();
    void foundCreationSendsTheLaterEdits();
    void notFoundAsksBeforeSendingAgain_data();
    void notFoundAsksBeforeSendingAgain();
    void secondSendLooksForTwins();
    void failedLookBeforeACreationSendsNothing();
    void failedSecondSendKeepsTheFirstPending_data();
    void failedSecondSendKeepsTheFirstPending();
    void twinsAreLookedForUntilTheFirstCanNoLongerLand();
    void olderUpdateLandingAfterALaterSaveIsSentAgain();

private:
    // A new "Essence", beside an older one (5), whose first send ends `how`
    // without the service's answer: the unknown outcome is said.
    void unknownFirstCreation(const QString &how)
    {
        // Id "0" takes the creation road, so the road looks in kLook before the first send.
        m_editor.id = QStringLiteral("0");
        m_editor.texts[0] = QStringLiteral("Essence");
        // Record 5 is already there before the first send, so it counts as older. Later tests add
        // 9 or 10 as records the sends made.
        m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json(records({{"5", "Essence", ""}})));
        m_responder.answer(QString::fromLatin1(kSave), saveAnswer(how));
        m_road->save();
        // 5000 ms leaves room for "hung", which ends only at the 1 s service time-out set by
        // useAsService(1).
        QTRY_COMPARE_WITH_TIMEOUT(m_view.alerts, QStringList({QString::fromUtf8(kSaveOutcomeUnknownText)}), 5000);
        // The unknown creation is kept, so the next save looks for it before sending again.
        QVERIFY(m_road->creationPending());
    }
    // Sets the form and gives the road the loaded values: the base each merge compares both sides
    // to.
    void loaded(const QString &a, const QString &b)
    {
        m_editor.texts[0] = a;
        m_editor.texts[1] = b;
        m_road->recordLoaded({{0, a}, {1, b}});
    }

    ScriptedResponder m_responder;
    FakeEditor m_editor;
    FakeView m_view;
    std::unique_ptr<SaveRoad> m_road;
};

void TestSaveRoad::init()
{
    // Puts the responder back as the service with a 1 s time-out. The refused outcome points the
    // client elsewhere, so each test restores it here.
    m_responder.useAsService(1);
    m_responder.clear();
    // Drops the previous test's canned answers for the three scripts so none carries over.
    for (const char *script : {kSave, kRead, kLook})
        m_responder.forget(QString::fromLatin1(script));
    m_editor = {};
    m_editor.id = QStringLiteral("7");
    m_view = {};
    // PendingWrites is one instance for the whole run; without this, writes watched in an earlier
    // test would count in watching().
    PendingWrites::instance().forgetAll();
    m_road = std::make_unique<SaveRoad>(m_editor);
    m_road->setView(&m_view);
    m_road->setNotSavedText(QStringLiteral("Non chargé. Rien n'a été enregistré."));
    m_responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(records({{"7", "1", "2"}})));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    // Loaded last, after the read and save answers are in place; every test starts from a = "1", b
    // = "2" with record 7.
    loaded(QStringLiteral("1"), QStringLiteral("2"));
}

void TestSaveRoad::outcomes_data()
{
    QTest::addColumn<QString>("how");   // the save's answer: a text, or "cut"
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("told");
    QTest::newRow("saved") << "succes" << "saved" << "" << false;
    QTest::newRow("refused") << "erreur: champ" << "" << saveFailureToast(QStringLiteral("erreur: champ")) << false;
    QTest::newRow("duplicate") << "doublon" << "" << "doublon de téléphone" << false;
    // The outcome is unknown, so the opener is told: the record may exist now.
    QTest::newRow("unknown") << "cut" << "" << QString::fromUtf8(kSaveOutcomeUnknownText) << true;
    QTest::newRow("held past the time-out") << "hung" << "" << QString::fromUtf8(kSaveOutcomeUnknownText) << true;
    // The service stopped listening before the save left: it cannot have arrived.
    QTest::newRow("connection refused") << "refused" << "" << QString::fromUtf8(kNoAnswerText) << false;
    // A status other than 200 is no answer of the service's: the save may have been stored.
    for (const char *status : {"500", "502", "503", "504"}) {
        // Each status gives its own row, and the alert text carries the status number.
        QTest::newRow(qPrintable(QStringLiteral("status %1").arg(QLatin1String(status))))
            << QString::fromLatin1(status) << "" << QString::fromUtf8(kSaveStatusUnknownText).arg(QLatin1String(status))
            << true;
    }
}

void TestSaveRoad::outcomes()
{
    QFETCH(QString, how);
    QFETCH(QString, closed);
    QFETCH(QString, alert);
    QFETCH(bool, told);
    m_editor.texts[0] = QStringLiteral("X");
    if (how == QLatin1String("refused")) {
        // Binding port 0 gets a free port from the system. Closing it leaves a port where
        // connecting is refused, so the save cannot have arrived.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close(); // nobody listens there now
        AppSettings settings = AppSettings::instance();
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        AppSettings::setInstance(settings);
        // No read first: the save itself must be the request that meets the closed port.
        m_editor.reread = false;
        m_road->save();
        QTRY_VERIFY(!m_view.alerts.isEmpty());
        // Restored before the comparisons, since a failing QCOMPARE returns early.
        m_responder.useAsService(1);
        QCOMPARE(m_view.alerts, QStringList{alert});
        QCOMPARE(!m_view.told.isEmpty(), told);
        QVERIFY(!m_road->isSaving()); // nothing pending: the next save sends
        return;
    }
    m_responder.answer(QString::fromLatin1(kSave), saveAnswer(how));
    m_road->save();
    // Waits until exactly one save went out before waiting for its outcome.
    QTRY_COMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_view.closed || !m_view.alerts.isEmpty(), 5000);
    QCOMPARE(m_view.closed.value_or(QString()), closed);
    QCOMPARE(m_view.alerts.join(QLatin1Char('|')), alert);
    QCOMPARE(!m_view.told.isEmpty(), told);
    // The typed "X" is what went out, whatever the outcome.
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).first().field(QStringLiteral("a")), QStringLiteral("X"));
    // A save that did not close opens its gate again.
    QCOMPARE(m_road->isSaving(), !closed.isEmpty());
}

void TestSaveRoad::guardsBeforeSending_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("notice");
    QTest::newRow("not loaded") << "failed" << "" << "Non chargé. Rien n'a été enregistré." << "";
    QTest::newRow("still loading") << "loading" << "" << "" << QString::fromUtf8(SaveRoad::kStillLoadingText);
    QTest::newRow("not modified") << "unmodified" << "cancel" << "" << "";
}

void TestSaveRoad::guardsBeforeSending()
{
    QFETCH(QString, state);
    QFETCH(QString, closed);
    QFETCH(QString, alert);
    QFETCH(QString, notice);
    if (state == QLatin1String("failed")) {
        // A load whose only part ended with false: the guard shows the not-saved text and sends
        // nothing.
        m_editor.load.beginLoad();
        m_editor.load.endLoadPart(m_editor.load.beginLoadPart(), false);
    } else if (state == QLatin1String("loading")) {
        m_editor.load.beginLoad();
        // A part begun and never ended: the save gives the still-loading notice instead of
        // sending.
        m_editor.load.beginLoadPart();
    } else {
        m_editor.modified = false;
    }
    m_road->save();
    QCOMPARE(m_view.closed.value_or(QString()), closed);
    QCOMPARE(m_view.alerts.join(QLatin1Char('|')), alert);
    QCOMPARE(m_view.notices.join(QLatin1Char('|')), notice);
    // Each guard acts before any read or write, so the responder saw no request at all.
    QVERIFY(m_responder.requests.isEmpty()); // nothing read, nothing sent
}

void TestSaveRoad::onePressAtATime()
{
    // The held answer waits until release, so the two extra presses fall while the first save is
    // running.
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer{.body = "succes", .held = QStringLiteral("save")});
    m_road->save();
    QTRY_COMPARE(m_responder.heldCount(QStringLiteral("save")), 1);
    m_road->save();
    m_road->save();
    QVERIFY(m_responder.release(QStringLiteral("save")));
    QTRY_VERIFY(m_view.closed);
    // Only the first press went out: one merge read and one save.
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 1);
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kRead)).size(), 1);
}

void TestSaveRoad::merge_data()
{
    // Loaded a = 1, b = 2. `here` is what the user typed in a (empty: nothing);
    // `stored` the record as stored now ("" a read that fails, "gone" none).
    QTest::addColumn<QString>("here");
    // An empty array means the read fails: merge answers it with status 500.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("button"); // the conflict question's answer (-1: none asked)
    QTest::addColumn<QString>("sentA"); // "-" nothing sent
    QTest::addColumn<QString>("sentB");
    QTest::addColumn<QString>("alert");
    // The stored record is the same as loaded, so only the typed side changed.
    const QByteArray unchanged = records({{"7", "1", "2"}});
    QTest::newRow("changed here only") << "X" << unchanged << -1 << "X" << "2" << "";
    QTest::newRow("changed elsewhere only") << "" << records({{"7", "1", "Y"}}) << -1 << "1" << "Y" << "";
    QTest::newRow("here and elsewhere apart") << "X" << records({{"7", "1", "Y"}}) << -1 << "X" << "Y" << "";
    QTest::newRow("both to the same") << "X" << records({{"7", "X", "2"}}) << -1 << "X" << "2" << "";
    // Buttons follow the list checked in merge: 0 Annuler, 1 keep mine, 2 take theirs.
    QTest::newRow("both apart, keep mine") << "X" << records({{"7", "Z", "2"}}) << 1 << "X" << "2" << "";
    QTest::newRow("both apart, take theirs") << "X" << records({{"7", "Z", "2"}}) << 2 << "Z" << "2" << "";
    // Nothing is sent, so sentB is not checked; "-" ends the test on the no-send path.
    QTest::newRow("both apart, cancel") << "X" << records({{"7", "Z", "2"}}) << 0 << "-" << "" << "";
    QTest::newRow("removed elsewhere") << "X" << QByteArray("[]") << -1 << "-" << ""
                                       << QString::fromUtf8(SaveRoadEditor::kGoneText);
    QTest::newRow("read fails") << "X" << QByteArray() << -1 << "-" << "" << QString::fromUtf8(SaveRoad::kRereadFailedText);
}

// Two fields that add up (amounts and their total): "a" changed here, "b"
// elsewhere. Merged one by one they would go out mixed; as a group they are
// asked of, and go out from one side, whole.
void TestSaveRoad::groupTakenWholeFromOneSide_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("sentA");
    QTest::addColumn<QString>("sentB");
    QTest::newRow("mine") << 1 << "X" << "2";
    QTest::newRow("theirs") << 2 << "1" << "Z";
}

void TestSaveRoad::groupTakenWholeFromOneSide()
{
    QFETCH(int, button);
    QFETCH(QString, sentA);
    QFETCH(QString, sentB);
    m_editor.grouped = true;
    // Stored b is "Z" while a was typed "X". Merged one field at a time they would go out as X and
    // Z; grouped, the question shows both fields.
    m_responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(records({{"7", "1", "Z"}})));
    m_editor.texts[0] = QStringLiteral("X");
    m_road->save();
    QTRY_VERIFY(m_view.answer);
    QVERIFY(m_view.question.contains(QStringLiteral("A\nici : X\nailleurs : 1")));
    QVERIFY(m_view.question.contains(QStringLiteral("B\nici : 2\nailleurs : Z")));
    // The question comes before any send.
    QVERIFY(m_responder.requestsFor(QString::fromLatin1(kSave)).isEmpty());
    m_view.press(button);
    QTRY_VERIFY(m_view.closed);
    const QList<RecordedRequest> sent = m_responder.requestsFor(QString::fromLatin1(kSave));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().field(QStringLiteral("a")), sentA);
    QCOMPARE(sent.first().field(QStringLiteral("b")), sentB);
}

void TestSaveRoad::merge()
{
    QFETCH(QString, here);
    QFETCH(QByteArray, stored);
    QFETCH(int, button);
    QFETCH(QString, sentA);
    QFETCH(QString, sentB);
    QFETCH(QString, alert);
    m_responder.answer(QString::fromLatin1(kRead),
                       stored.isEmpty() ? CannedAnswer::text("erreur", 500) : CannedAnswer::json(stored));
    if (!here.isEmpty())
        m_editor.texts[0] = here;
    m_road->save();
    // Only rows with a conflict get a question, and only then does the test answer it.
    if (button >= 0) {
        QTRY_VERIFY(m_view.answer);
        QCOMPARE(m_view.question, QStringLiteral("Cet enregistrement a été modifié ailleurs depuis son ouverture.\n\n"
                                                 "A\nici : X\nailleurs : Z"));
        QCOMPARE(m_view.buttons, QStringList({"Annuler", "GARDER MES VALEURS", "PRENDRE LES LEURS"}));
        QVERIFY(m_responder.requestsFor(QString::fromLatin1(kSave)).isEmpty()); // nothing sent yet
        m_view.press(button);
    }
    if (sentA == QLatin1String("-")) {
        // Waits until the road's gate opens again, then checks that nothing was sent.
        QTRY_VERIFY(!m_road->isSaving());
        QVERIFY(m_responder.requestsFor(QString::fromLatin1(kSave)).isEmpty());
        QCOMPARE(m_view.alerts.join(QLatin1Char('|')), alert);
        // The edits stay; a record gone elsewhere has the opener ask again.
        QCOMPARE(m_editor.texts[0], here);
        // Only a record gone elsewhere tells the opener; a failed read or a cancel does not.
        QCOMPARE(!m_view.told.isEmpty(), stored == "[]");
        return;
    }
    QTRY_VERIFY(m_view.closed);
    const QList<RecordedRequest> sent = m_responder.requestsFor(QString::fromLatin1(kSave));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().fieldNames(), QStringList({"id", "a", "b"}));
    QCOMPARE(sent.first().field(QStringLiteral("a")), sentA);
    QCOMPARE(sent.first().field(QStringLiteral("b")), sentB);
    // The form shows what went out.
    QCOMPARE(m_editor.texts[0], sentA);
    QCOMPARE(m_editor.texts[1], sentB);
}

void TestSaveRoad::creationTakesOnlyARecordNewSinceTheFirstSend()
{
    // An older record looks the same before the first send.
    unknownFirstCreation(QStringLiteral("cut"));
    // The creation was made as 9, beside 5.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json(records({{"5", "Essence", ""}, {"9", "Essence", ""}})));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_COMPARE(m_view.alerts.size(), 2);
    QCOMPARE(m_view.alerts.last(), QString::fromUtf8(SaveRoad::kCreationFoundText));
    QCOMPARE(m_editor.id, QStringLiteral("9"));
    // Found, so the second save sends nothing and counts as saved.
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 1); // not sent again
    QVERIFY(!m_editor.modified);
    // The opener shows the record made, as after a save.
    QCOMPARE(m_view.told.last(), QStringLiteral("saved"));
}

void TestSaveRoad::foundCreationSendsTheLaterEdits()
{
    m_editor.id = QStringLiteral("0");
    m_editor.texts[0] = QStringLiteral("Minou");
    // An empty look before the first send: no older record exists.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json("[]"));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
    m_road->save();
    QTRY_COMPARE(m_view.alerts.size(), 1);
    m_editor.texts[1] = QStringLiteral("90 minutes");
    // Record 12 now matches "Minou": the lost first send did create it.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json(records({{"12", "Minou", ""}})));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_VERIFY(m_view.closed);
    const QList<RecordedRequest> sent = m_responder.requestsFor(QString::fromLatin1(kSave));
    QCOMPARE(sent.size(), 2);
    // The second send goes as an update of 12 and carries b, edited after the first send.
    QCOMPARE(sent.last().field(QStringLiteral("id")), QStringLiteral("12"));
    QCOMPARE(sent.last().field(QStringLiteral("b")), QStringLiteral("90 minutes"));
}

void TestSaveRoad::notFoundAsksBeforeSendingAgain_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("sends");
    QTest::newRow("ENVOYER") << 1 << 2;
    QTest::newRow("Annuler") << 0 << 1;
}

void TestSaveRoad::notFoundAsksBeforeSendingAgain()
{
    QFETCH(int, button);
    QFETCH(int, sends);
    unknownFirstCreation(QStringLiteral("cut"));
    // The look still finds only the older 5, so the road asks before sending a second creation.
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_VERIFY(m_view.answer);
    QCOMPARE(m_view.question, QString::fromUtf8(SaveRoad::kNotFoundQuestion));
    QCOMPARE(m_view.buttons, QStringList({"Annuler", "ENVOYER"}));
    // Record 5 was there before the first send and is not adopted.
    QCOMPARE(m_editor.id, QStringLiteral("0")); // the older record is not taken
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 1);
    m_view.press(button);
    QTRY_COMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), sends);
    if (button == 0) {
        // Cancelling frees the gate but keeps the creation pending for the next save's look.
        QVERIFY(!m_road->isSaving());
        QVERIFY(m_road->creationPending()); // a later save looks again first
    }
}

void TestSaveRoad::secondSendLooksForTwins()
{
    unknownFirstCreation(QStringLiteral("cut"));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_VERIFY(m_view.answer);
    // Both sends land: the slow first one and the second.
    m_responder.answer(QString::fromLatin1(kLook),
                       CannedAnswer::json(records({{"5", "Essence", ""}, {"9", "Essence", ""}, {"10", "Essence", ""}})));
    m_view.press(1);
    QTRY_VERIFY(m_view.closed);
    // One time-out (1 s here) later, the look names both.
    QTRY_COMPARE_WITH_TIMEOUT(m_view.lasting.size(), 1, 5000);
    QCOMPARE(m_view.lasting.first(),
             QStringLiteral("Deux enregistrements identiques ont été faits : Rec Essence, n° 9 ; Rec Essence, n° 10."));
}

void TestSaveRoad::failedLookBeforeACreationSendsNothing()
{
    m_editor.id = QStringLiteral("0");
    // A failed look means the road cannot tell whether the creation exists; it sends nothing and
    // opens its gate.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::text("erreur", 500));
    m_road->save();
    QTRY_COMPARE(m_view.alerts, QStringList({QString::fromUtf8(kNoAnswerText)}));
    QVERIFY(m_responder.requestsFor(QString::fromLatin1(kSave)).isEmpty());
    QVERIFY(!m_road->isSaving());
}

void TestSaveRoad::failedSecondSendKeepsTheFirstPending_data()
{
    // How the second send ends.
    QTest::addColumn<QString>("second");
    QTest::newRow("status 500") << "500";
    QTest::newRow("refused") << "erreur";
    QTest::newRow("no answer") << "cut";
}

void TestSaveRoad::failedSecondSendKeepsTheFirstPending()
{
    QFETCH(QString, second);
    // "hung" keeps the first send open until the time-out, so it may still land.
    unknownFirstCreation(QStringLiteral("hung"));
    // Not found yet; sent again, and that send fails.
    m_responder.answer(QString::fromLatin1(kSave), saveAnswer(second));
    m_road->save();
    QTRY_VERIFY(m_view.answer);
    m_view.press(1);
    // The first alert is the unknown outcome; the second is this failed second send.
    QTRY_COMPARE(m_view.alerts.size(), 2);
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 2);
    QVERIFY(m_road->creationPending());
    // The first send lands: the next save finds it, and sends nothing a third time.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json(records({{"5", "Essence", ""}, {"9", "Essence", ""}})));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_COMPARE(m_view.alerts.size(), 3);
    QCOMPARE(m_view.alerts.last(), QString::fromUtf8(SaveRoad::kCreationFoundText));
    QCOMPARE(m_editor.id, QStringLiteral("9"));
    // Still two sends: finding 9 stops a third.
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 2);
}

void TestSaveRoad::twinsAreLookedForUntilTheFirstCanNoLongerLand()
{
    unknownFirstCreation(QStringLiteral("hung"));
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    m_road->save();
    QTRY_VERIFY(m_view.answer);
    // Only the second send has landed when the look one time-out later runs.
    m_responder.answer(QString::fromLatin1(kLook), CannedAnswer::json(records({{"5", "Essence", ""}, {"10", "Essence", ""}})));
    const int looksBefore = m_responder.requestsFor(QString::fromLatin1(kLook)).size();
    m_view.press(1);
    QTRY_VERIFY(m_view.closed);
    QTRY_VERIFY_WITH_TIMEOUT(m_responder.requestsFor(QString::fromLatin1(kLook)).size() > looksBefore, 5000);
    // The first send can still land, so one write stays watched and no alert is given yet.
    QTRY_COMPARE(PendingWrites::instance().watching(), 1);
    QVERIFY(m_view.lasting.isEmpty());
    // The first lands later; what lies beneath is read again: the look runs with it.
    m_responder.answer(QString::fromLatin1(kLook),
                       CannedAnswer::json(records({{"5", "Essence", ""}, {"9", "Essence", ""}, {"10", "Essence", ""}})));
    bool read = false;
    // A read of kLook posted directly stands for the list beneath being read again. The test
    // expects the watched write to be checked against it, which finds both 9 and 10.
    ServiceClient::instance().post(QString::fromLatin1(kLook), {}, nullptr, [&read](const ServiceAnswer &) { read = true; });
    QTRY_VERIFY(read);
    QTRY_COMPARE(m_view.lasting.size(), 1);
    QCOMPARE(m_view.lasting.first(),
             QStringLiteral("Deux enregistrements identiques ont été faits : Rec Essence, n° 9 ; Rec Essence, n° 10."));
    // The twins are named once and the watch ends.
    QCOMPARE(PendingWrites::instance().watching(), 0); // said once
}

void TestSaveRoad::olderUpdateLandingAfterALaterSaveIsSentAgain()
{
    // "A" is held past the time-out; "B" is saved and stored.
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    m_editor.texts[0] = QStringLiteral("A");
    m_road->save();
    QTRY_COMPARE_WITH_TIMEOUT(m_view.alerts, QStringList({QString::fromUtf8(kSaveOutcomeUnknownText)}), 5000);
    // An unknown outcome tells the opener once.
    QCOMPARE(m_view.told.size(), 1);
    m_responder.answer(QString::fromLatin1(kSave), CannedAnswer::text("succes"));
    // The stored record shows "B" as the later save left it.
    m_responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(records({{"7", "B", "2"}})));
    m_editor.texts[0] = QStringLiteral("B");
    m_road->save();
    QTRY_VERIFY(m_view.closed);
    QCOMPARE(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 2);
    // Read again as the later save left it, then "A" lands, and another desk
    // changes "b" meanwhile.
    QTRY_COMPARE(PendingWrites::instance().watching(), 1);
    // The reads: the two saves' merges, and the one right after "B".
    QTRY_COMPARE(m_responder.requestsFor(QString::fromLatin1(kRead)).size(), 3);
    // "A" has landed over "B" and another desk set b to "Z".
    m_responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(records({{"7", "A", "Z"}})));
    // One time-out later the record is read again: the older values replaced "B".
    QTRY_COMPARE_WITH_TIMEOUT(m_responder.requestsFor(QString::fromLatin1(kSave)).size(), 3, 5000);
    const RecordedRequest again = m_responder.requestsFor(QString::fromLatin1(kSave)).last();
    QCOMPARE(again.field(QStringLiteral("a")), QStringLiteral("B"));
    QCOMPARE(again.field(QStringLiteral("b")), QStringLiteral("Z")); // the other desk's change stays
    QTRY_COMPARE(m_view.lasting, QStringList({QString::fromUtf8(PendingWrites::kOlderLandedText)}));
    QCOMPARE(PendingWrites::instance().watching(), 0);
}

QTEST_GUILESS_MAIN(TestSaveRoad)
#include "tst_saveRoad.moc"
