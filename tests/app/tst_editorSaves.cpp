// Every editor through every outcome of the save road, as a user meets it:
// the real page against the scripted responder, what was sent read from the
// responder, what the screen shows read from the window (the failure alert on
// top, the question, the page closed or still there).

#include "editorSaveCases.h"
#include "app/editorLoadView.h"
#include "catalogue/breedTile.h"
#include "app/editorForm.h"
#include "app/pendingWrites.h"
#include "main_screen/programWrites.h"
#include "app/saveRoad.h"
#include "widgets/navigation.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "screenFixture.h"
#include "scriptedResponder.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

using namespace ScreenFixture;

// A folder whose editors are not on the road yet adds no case.
__attribute__((weak)) QList<EditorSaveCase> expenseSaveCases() { return {}; }
__attribute__((weak)) QList<EditorSaveCase> catalogueSaveCases() { return {}; }
__attribute__((weak)) QList<EditorSaveCase> scheduleSaveCases() { return {}; }
__attribute__((weak)) QList<EditorSaveCase> clientSaveCases() { return {}; }
__attribute__((weak)) QList<EditorSaveCase> appointmentSaveCases() { return {}; }
__attribute__((weak)) QList<EditorSaveCase> templateRemovalCases() { return {}; }

namespace {

enum class Outcome {
    Saved,
    Refused,
    Duplicate,
    NotLoaded,
    NotModified,
    UnknownThenFound,
    UnknownThenNotFoundBesideOlder,
    ChangedHere,
    ChangedElsewhere,
    ChangedBoth,
    Gone,
    ReadAboutAnother, // the read again answers a record of another id
    // Writes without the service's own answer, creation and update.
    CreationStatusAfterStored, // 502 or 504 in front of a service that stored it
    UpdateStatusAfterStored,
    HeldThenFound,             // held past the time-out, landed before a second send
    HeldThenTwins,             // landed after a second send that was stored too
    SecondSendFails,           // the second send answered 500; the first lands
    UpdateLandsAfterLater,     // an update held past the time-out lands after a later save
    CreationCutBefore,         // the connection cut before the request reached the service
    UpdateCutBefore,
};

// What the failure alert of an editor says of a save of unknown outcome,
// with the status that came (0: none).
QString unknownSaid(const EditorSaveCase &c, int status)
{
    if (c.unknownText)
        return c.unknownText(status);
    return status == 0 ? QString::fromUtf8(kSaveOutcomeUnknownText) : QString::fromUtf8(kSaveStatusUnknownText).arg(status);
}

bool looksForCreation(Outcome outcome)
{
    switch (outcome) {
    case Outcome::UnknownThenFound:
    case Outcome::UnknownThenNotFoundBesideOlder:
    case Outcome::CreationStatusAfterStored:
    case Outcome::HeldThenFound:
    case Outcome::HeldThenTwins:
    case Outcome::SecondSendFails:
    case Outcome::CreationCutBefore:
        return true;
    default:
        return false;
    }
}

QList<EditorSaveCase> allCases()
{
    QList<EditorSaveCase> cases;
    cases += expenseSaveCases();
    cases += catalogueSaveCases();
    cases += scheduleSaveCases();
    cases += clientSaveCases();
    cases += appointmentSaveCases();
    cases += templateRemovalCases();
    return cases;
}

// Whether the page shows the banner of a failed load.
bool loadFailedShown(const Page *page)
{
    const QList<LoadFailedBanner *> banners = page->findChildren<LoadFailedBanner *>();
    return std::any_of(banners.begin(), banners.end(),
                       [page](const LoadFailedBanner *banner) { return banner->isVisibleTo(page); });
}

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(EditorSaveCase)

class TestEditorSaves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyEditorWriteHasItsRows();
    void road_data();
    void road();
    void everyField_data();
    void everyField();

private:
    Page *open(const EditorSaveCase &c, bool existing);
    // The request the editor sends for its stored record with the user's
    // field changed, nothing changed elsewhere.
    FormFields baselineRequest(const EditorSaveCase &c);
    // The same of a creation for a found client, and the request's fields
    // that the found client's or animal's record holds.
    FormFields baselineCreation(const EditorSaveCase &c, QStringList *held);
    Page *openFound(const EditorSaveCase &c);
    QList<RecordedRequest> saves(const EditorSaveCase &c, bool creating) const
    {
        return m_responder.requestsFor(creating && !c.createScript.isEmpty() ? c.createScript : c.updateScript);
    }
    // Waits for the failure alert telling `text` on top, and presses its "OK".
    bool alertSaid(const QString &text);

    ScriptedResponder m_responder;
    std::unique_ptr<Navigator> m_nav;
    QPointer<Page> m_page;
    bool m_closed = false;
    PageResult m_result;
};

void TestEditorSaves::initTestCase()
{
    QVERIFY(m_responder.start());
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
}

void TestEditorSaves::init()
{
    m_responder.useAsService();
    m_responder.clear();
    m_nav.reset(showNavigator());
    m_closed = false;
    m_result.reset();
    openerAskedAgain().clear();
    openerAskedAfterClose().clear();
}

void TestEditorSaves::cleanup()
{
    m_responder.hangUpUnanswered();
    m_nav.reset();
    m_responder.reset();
}

Page *TestEditorSaves::open(const EditorSaveCase &c, bool existing)
{
    m_page = c.open(m_nav.get(), existing, [this](const PageResult &result) {
        m_closed = true;
        m_result = result;
    });
    m_nav->activateWindow();
    [this] { QVERIFY(QTest::qWaitForWindowActive(m_nav.get())); }();
    return m_page;
}

bool TestEditorSaves::alertSaid(const QString &text)
{
    OverlayDialog *alert = failureAlertOnTop(m_nav.get(), text, 15000);
    if (!alert) {
        qWarning() << "no alert" << text << "; shown:" << failureAlertTexts(m_nav.get());
        return false;
    }
    return clickButton(alert, QStringLiteral("OK"));
}

void TestEditorSaves::everyEditorWriteHasItsRows()
{
    // Every write that goes through the save road, from the program's own
    // list, is an editor's case of the table below.
    QSet<QString> covered;
    for (const EditorSaveCase &c : allCases())
        covered << c.updateScript << c.createScript;
    QStringList missing;
    for (const ProgramWrite &write : programWrites()) {
        if (write.way == WriteWay::EditorSave && !covered.contains(write.script))
            missing.append(write.script + QStringLiteral(" (") + write.kind + QLatin1Char(')'));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no case for: ") + missing.join(u", ")));
}

void TestEditorSaves::road_data()
{
    QTest::addColumn<EditorSaveCase>("c");
    QTest::addColumn<Outcome>("outcome");
    const QList<std::pair<const char *, Outcome>> outcomes = {
        {"saved", Outcome::Saved},
        {"refused", Outcome::Refused},
        {"duplicate", Outcome::Duplicate},
        {"not loaded", Outcome::NotLoaded},
        {"not modified", Outcome::NotModified},
        {"unknown then found", Outcome::UnknownThenFound},
        {"unknown then not found beside an older one", Outcome::UnknownThenNotFoundBesideOlder},
        {"changed here", Outcome::ChangedHere},
        {"changed elsewhere", Outcome::ChangedElsewhere},
        {"changed here and elsewhere", Outcome::ChangedBoth},
        {"gone elsewhere", Outcome::Gone},
        {"read again answered about another record", Outcome::ReadAboutAnother},
        {"creation answered 504 after it was stored", Outcome::CreationStatusAfterStored},
        {"update answered 502 after it was stored", Outcome::UpdateStatusAfterStored},
        {"creation held past the time-out, landed before a second send", Outcome::HeldThenFound},
        {"creation held past the time-out, landed after a second send", Outcome::HeldThenTwins},
        {"a second send that fails, then the first lands", Outcome::SecondSendFails},
        {"update held past the time-out, landed after a later save", Outcome::UpdateLandsAfterLater},
        {"creation cut before it reached the service", Outcome::CreationCutBefore},
        {"update cut before it reached the service", Outcome::UpdateCutBefore},
    };
    const QList<EditorSaveCase> cases = allCases();
    if (cases.isEmpty())
        QSKIP("no editor adds its cases");
    for (const EditorSaveCase &c : cases) {
        for (const auto &[name, outcome] : outcomes) {
            if (outcome == Outcome::Duplicate && c.duplicateAnswer.isEmpty())
                continue;
            if (outcome == Outcome::NotModified && !c.unmodifiedCancels)
                continue;
            if (looksForCreation(outcome) && c.lookScript.isEmpty())
                continue;
            if ((outcome == Outcome::ChangedElsewhere || outcome == Outcome::ChangedBoth || outcome == Outcome::Gone
                 || outcome == Outcome::UpdateLandsAfterLater || outcome == Outcome::ReadAboutAnother)
                && (c.readScript.isEmpty() || !c.storedRecord))
                continue;
            if (outcome == Outcome::Gone && c.goneRecord.isEmpty())
                continue;
            QTest::newRow(qPrintable(c.name + QStringLiteral(": ") + QString::fromLatin1(name))) << c << outcome;
        }
    }
}

void TestEditorSaves::road()
{
    QFETCH(EditorSaveCase, c);
    QFETCH(Outcome, outcome);
    c.answerLoad(m_responder);
    const bool creating = looksForCreation(outcome);
    // A send held past the time-out: one second here.
    const bool held = outcome == Outcome::HeldThenFound || outcome == Outcome::HeldThenTwins
        || outcome == Outcome::SecondSendFails || outcome == Outcome::UpdateLandsAfterLater;
    if (held)
        m_responder.useAsService(1);
    PendingWrites::instance().forgetAll();
    const QString loadScript = c.loadScript.isEmpty() ? c.readScript : c.loadScript;
    if (outcome == Outcome::NotLoaded)
        m_responder.answer(loadScript, CannedAnswer::text("erreur", 500));
    const QString saveScript = creating && !c.createScript.isEmpty() ? c.createScript : c.updateScript;
    m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
    Page *page = open(c, !creating);
    QVERIFY(page);
    // What the editor loads has been asked (a new record may load nothing).
    if (!creating && !loadScript.isEmpty())
        QTRY_VERIFY(!m_responder.requestsFor(loadScript).isEmpty());
    if (outcome != Outcome::NotLoaded) {
        const auto *load = page->findChild<EditorLoadView *>();
        QTRY_VERIFY_WITH_TIMEOUT(!load || load->isLoaded(), 15000);
    }

    switch (outcome) {
    case Outcome::NotLoaded:
        // The failed load is shown before the save is pressed: pressed while the
        // load is still out, the save only says that it is loading.
        QTRY_VERIFY_WITH_TIMEOUT(loadFailedShown(page), 15000);
        c.pressSave(page);
        QVERIFY(alertSaid(c.notLoadedText));
        QVERIFY(saves(c, false).isEmpty());
        QVERIFY(!m_closed);
        return;
    case Outcome::NotModified:
        // Once loaded, a save without an edit closes with nothing sent.
        c.pressSave(page);
        QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
        QCOMPARE(m_result.value_or(QString()), QStringLiteral("cancel"));
        QVERIFY(saves(c, false).isEmpty());
        return;
    case Outcome::UnknownThenFound:
    case Outcome::UnknownThenNotFoundBesideOlder: {
        const bool older = outcome == Outcome::UnknownThenNotFoundBesideOlder;
        m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer(older ? QStringList{"5"} : QStringList{})));
        m_responder.answer(saveScript, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut")));
        c.fillNew(page);
        c.pressSave(page);
        QVERIFY(alertSaid(QString::fromUtf8(kSaveOutcomeUnknownText)));
        QCOMPARE(saves(c, true).size(), 1);
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        m_responder.answer(c.lookScript,
                           CannedAnswer::json(c.lookAnswer(older ? QStringList{"5"} : QStringList{"900"})));
        const int looksBefore = m_responder.requestsFor(c.lookScript).size();
        c.pressSave(page);
        QTRY_VERIFY(m_responder.requestsFor(c.lookScript).size() > looksBefore);
        if (older) {
            // The older record is not taken, and nothing goes out unasked.
            // The question, once the alert of the first send has gone.
            QTRY_VERIFY(openDialog(page) && labelText(openDialog(page), QStringLiteral("dialogMessage"))
                                                == QString::fromUtf8(SaveRoad::kNotFoundQuestion));
            OverlayDialog *question = openDialog(page);
            QTRY_VERIFY(isOnTop(question->card()));
            QCOMPARE(buttonTexts(question), QStringList({"Annuler", "ENVOYER"}));
            QVERIFY(clickButton(question, QStringLiteral("Annuler")));
            QCOMPARE(saves(c, true).size(), 1);
            QVERIFY(!m_closed);
        } else {
            QVERIFY(alertSaid(QString::fromUtf8(SaveRoad::kCreationFoundText)));
            QCOMPARE(saves(c, true).size(), 1);
        }
        return;
    }
    case Outcome::CreationStatusAfterStored: {
        // The gateway says 504; the service stored the creation as 900.
        m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer({})));
        m_responder.answer(saveScript, CannedAnswer::text("Gateway Timeout", 504));
        c.fillNew(page);
        c.pressSave(page);
        QVERIFY(alertSaid(QString::fromUtf8(kSaveStatusUnknownText).arg(504)));
        QVERIFY(!m_closed);
        m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer({QStringLiteral("900")})));
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        c.pressSave(page);
        QVERIFY(alertSaid(QString::fromUtf8(SaveRoad::kCreationFoundText)));
        QCOMPARE(saves(c, true).size(), 1); // one record
        return;
    }
    case Outcome::CreationCutBefore:
    case Outcome::HeldThenFound:
    case Outcome::HeldThenTwins:
    case Outcome::SecondSendFails: {
        // Cut before the service acted on it: of unknown outcome to the
        // program, though nothing was stored.
        const bool cutBefore = outcome == Outcome::CreationCutBefore;
        m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer({})));
        m_responder.answer(saveScript,
                           CannedAnswer::withoutReadableAnswer(cutBefore ? QStringLiteral("cut before") : QStringLiteral("hung")));
        c.fillNew(page);
        c.pressSave(page);
        QVERIFY(alertSaid(QString::fromUtf8(kSaveOutcomeUnknownText)));
        QCOMPARE(saves(c, true).size(), 1);
        QCOMPARE(m_responder.appliedFor(saveScript).size(), cutBefore ? 0 : 1);
        QVERIFY(!m_closed);
        if (outcome == Outcome::HeldThenFound) {
            // It lands: the next save finds it and sends nothing again.
            m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer({QStringLiteral("900")})));
            c.pressSave(page);
            QVERIFY(alertSaid(QString::fromUtf8(SaveRoad::kCreationFoundText)));
            QCOMPARE(saves(c, true).size(), 1);
            return;
        }
        // Not there yet: asked, and sent again.
        m_responder.answer(saveScript, outcome == Outcome::SecondSendFails ? CannedAnswer::text("erreur", 500)
                                                                          : CannedAnswer::text(c.savedAnswer.toUtf8()));
        c.pressSave(page);
        QTRY_VERIFY(openDialog(page) && labelText(openDialog(page), QStringLiteral("dialogMessage"))
                                            == QString::fromUtf8(SaveRoad::kNotFoundQuestion));
        OverlayDialog *question = openDialog(page);
        QTRY_VERIFY(isOnTop(question->card()));
        QCOMPARE(buttonTexts(question), QStringList({"Annuler", "ENVOYER"}));
        QCOMPARE(saves(c, true).size(), 1); // nothing sent before the answer
        QVERIFY(clickButton(question, QStringLiteral("ENVOYER")));
        if (cutBefore) {
            // One record stored, by the second send.
            QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
            QVERIFY(m_result && *m_result != QLatin1String("cancel"));
            QCOMPARE(saves(c, true).size(), 2);
            QCOMPARE(m_responder.appliedFor(saveScript).size(), 1);
            return;
        }
        if (outcome == Outcome::SecondSendFails) {
            QVERIFY(alertSaid(QString::fromUtf8(kSaveStatusUnknownText).arg(500)));
            QCOMPARE(saves(c, true).size(), 2);
            // The first lands (the second did not): found, and no third send.
            m_responder.answer(c.lookScript, CannedAnswer::json(c.lookAnswer({QStringLiteral("900")})));
            c.pressSave(page);
            QVERIFY(alertSaid(QString::fromUtf8(SaveRoad::kCreationFoundText)));
            QCOMPARE(saves(c, true).size(), 2);
            return;
        }
        // Both land: the twins are named once each, over whatever is shown.
        QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
        m_responder.answer(c.lookScript,
                           CannedAnswer::json(c.lookAnswer({QStringLiteral("900"), QStringLiteral("901")})));
        QTRY_VERIFY_WITH_TIMEOUT(!failureAlertTexts(m_nav.get()).isEmpty(), 15000);
        // Both are shown beneath, though the editor has closed: the first
        // send's unknown outcome asked it twice, the twins found once more.
        QTRY_VERIFY(openerAskedAgain().size() + openerAskedAfterClose().size() >= 3);
        QVERIFY(!openerAskedAfterClose().isEmpty());
        const QString said = failureAlertTexts(m_nav.get()).last();
        QVERIFY2(said.startsWith(QString::fromUtf8(PendingWrites::kTwoMadeText)) && said.count(QStringLiteral("900")) == 1
                     && said.count(QStringLiteral("901")) == 1 && said.contains(QStringLiteral("n° 900 ; ")),
                 qPrintable(said));
        QCOMPARE(saves(c, true).size(), 2);
        return;
    }
    default:
        break;
    }

    // A stored record, loaded; the user changes one field.
    c.userField.type(page, c.userField.typed);
    QHash<QString, QString> elsewhere;
    if (outcome == Outcome::ChangedElsewhere)
        elsewhere.insert(c.otherField.jsonKey, c.otherField.storedElsewhere);
    if (outcome == Outcome::ChangedBoth)
        elsewhere.insert(c.userField.jsonKey, c.userField.storedElsewhere);
    if (outcome == Outcome::Gone)
        m_responder.answer(c.readScript, CannedAnswer::json(c.goneRecord));
    else if (outcome == Outcome::ReadAboutAnother) {
        // The record of another id, under the id's own name (the field that the
        // read sends after the account key).
        const auto make = c.storedRecord;
        m_responder.forget(c.readScript);
        m_responder.answerWith(c.readScript, [make](const RecordedRequest &request) {
            const QString idName = request.fieldNames().value(1);
            return CannedAnswer::json(make({{idName, QStringLiteral("987654")}}));
        });
    } else if (c.storedRecord)
        m_responder.answer(c.readScript, CannedAnswer::json(c.storedRecord(elsewhere)));
    if (outcome == Outcome::Refused)
        m_responder.answer(saveScript, CannedAnswer::text(c.refusedAnswer));
    if (outcome == Outcome::Duplicate)
        m_responder.answer(saveScript, CannedAnswer::text(c.duplicateAnswer));
    if (outcome == Outcome::UpdateStatusAfterStored)
        m_responder.answer(saveScript, CannedAnswer::text("Bad Gateway", 502));
    if (outcome == Outcome::UpdateLandsAfterLater)
        m_responder.answer(saveScript, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    if (outcome == Outcome::UpdateCutBefore)
        m_responder.answer(saveScript, CannedAnswer::withoutReadableAnswer(QStringLiteral("cut before")));
    c.pressSave(page);

    switch (outcome) {
    case Outcome::UpdateCutBefore: {
        // Of unknown outcome, nothing stored: the form keeps the edit, and the
        // next save sends it (an update goes again unasked: it writes the same).
        QVERIFY(alertSaid(unknownSaid(c, 0)));
        QCOMPARE(saves(c, false).size(), 1);
        QCOMPARE(m_responder.appliedFor(saveScript).size(), 0);
        QVERIFY(!m_closed);
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        c.pressSave(page);
        QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
        QCOMPARE(saves(c, false).size(), 2);
        const QList<RecordedRequest> stored = m_responder.appliedFor(saveScript);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().field(c.userField.requestField), c.userField.sentTyped);
        return;
    }
    case Outcome::UpdateLandsAfterLater: {
        // "A" is held past the time-out; the user saves "B", which is stored.
        QVERIFY(alertSaid(QString::fromUtf8(kSaveOutcomeUnknownText)));
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        m_responder.answer(c.readScript,
                           CannedAnswer::json(c.storedRecord({{c.userField.jsonKey, c.userField.storedElsewhere}})));
        const qsizetype readsBefore = m_responder.requestsFor(c.readScript).size();
        c.userField.type(page, c.userField.storedElsewhere);
        c.pressSave(page);
        QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
        QCOMPARE(saves(c, false).size(), 2);
        // Read again as "B" left it (the merge's read, then the watch's), then "A" lands.
        QTRY_VERIFY(m_responder.requestsFor(c.readScript).size() >= readsBefore + 2);
        // Another desk changed another field since "B": that change stays.
        m_responder.answer(c.readScript, CannedAnswer::json(c.storedRecord(
                                             {{c.userField.jsonKey, c.userField.typed},
                                              {c.otherField.jsonKey, c.otherField.storedElsewhere}})));
        // One time-out later the record is read again: "B" goes again through
        // the road's merge, and the user is told.
        QTRY_COMPARE_WITH_TIMEOUT(saves(c, false).size(), 3, 15000);
        QCOMPARE(saves(c, false).last().field(c.userField.requestField), c.userField.sentElsewhere);
        QCOMPARE(saves(c, false).last().field(c.otherField.requestField), c.otherField.sentElsewhere);
        QVERIFY(alertSaid(QString::fromUtf8(PendingWrites::kOlderLandedText)));
        // What lies beneath loads again, though the editor has closed: the
        // unknown outcome of "A" asked it twice (at once, a time-out later),
        // the send again once more.
        QTRY_VERIFY(openerAskedAgain().size() + openerAskedAfterClose().size() >= 3);
        QVERIFY(!openerAskedAfterClose().isEmpty());
        return;
    }
    case Outcome::UpdateStatusAfterStored:
        // Not a refusal: the update may have been made; the form keeps the edit.
        QVERIFY(alertSaid(unknownSaid(c, 502)));
        QCOMPARE(saves(c, false).size(), 1);
        QVERIFY(!m_closed);
        return;
    case Outcome::Refused:
    case Outcome::Duplicate:
        QVERIFY(alertSaid(outcome == Outcome::Refused ? c.refusedText : c.duplicateText));
        QCOMPARE(saves(c, false).size(), 1);
        QVERIFY(!m_closed);
        return;
    case Outcome::Gone:
        QVERIFY(alertSaid(c.goneText));
        QVERIFY(saves(c, false).isEmpty());
        QVERIFY(!m_closed);
        return;
    case Outcome::ReadAboutAnother:
        QTRY_VERIFY(!m_responder.requestsFor(c.readScript).isEmpty());
        if (m_responder.requestsFor(c.readScript).last().fieldNames().size() < 2)
            QSKIP("the record is read by no id");
        // Never merged: the read failed, and nothing goes.
        QVERIFY(alertSaid(QString::fromUtf8(SaveRoad::kRereadFailedText)));
        QVERIFY(saves(c, false).isEmpty());
        QVERIFY(!m_closed);
        return;
    case Outcome::ChangedBoth: {
        QTRY_VERIFY(openDialog(page));
        OverlayDialog *question = openDialog(page);
        QTRY_VERIFY(isOnTop(question->card()));
        const QString message = labelText(question, QStringLiteral("dialogMessage"));
        QVERIFY2(message.contains(QStringLiteral("modifié")) && message.contains(c.userField.label)
                     && message.contains(QStringLiteral("ici : ")) && message.contains(QStringLiteral("ailleurs : ")),
                 qPrintable(message));
        QCOMPARE(buttonTexts(question), QStringList({"Annuler", "GARDER MES VALEURS", "PRENDRE LES LEURS"}));
        QVERIFY(saves(c, false).isEmpty()); // nothing sent before the answer
        QVERIFY(clickButton(question, QStringLiteral("GARDER MES VALEURS")));
        break;
    }
    default:
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_closed, 15000);
    QVERIFY(m_result && *m_result != QLatin1String("cancel"));
    const QList<RecordedRequest> sent = saves(c, false);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().field(c.userField.requestField), c.userField.sentTyped);
    if (outcome == Outcome::ChangedElsewhere)
        QCOMPARE(sent.first().field(c.otherField.requestField), c.otherField.sentElsewhere);
}

namespace {

// Another desk's change of a stored value: a flag flipped, a day moved on, a
// number one more, a text lengthened.
QString changedElsewhere(const QString &value)
{
    if (value == QLatin1String("0"))
        return QStringLiteral("1");
    if (value == QLatin1String("1"))
        return QStringLiteral("0");
    const QDate day = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        return day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (moment.isValid())
        return moment.addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool number = false;
    const double x = value.toDouble(&number);
    if (number) {
        const qsizetype point = value.indexOf(QLatin1Char('.'));
        return QString::number(x + 1, 'f', point < 0 ? 0 : int(value.size() - point - 1));
    }
    return value.isEmpty() ? QStringLiteral("B") : value + QStringLiteral(" B");
}

// Where a request field is stored: the record (the editor's own, the client,
// the animal) and the JSON key.
struct Holder
{
    QString record; // "record", "client", "animal"
    QString key;
};

QJsonObject firstObject(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isArray() && !document.array().isEmpty() ? document.array().first().toObject() : document.object();
}

// Where the client part's records are read: the read of one (where the
// test answers it), else the list it is found in; and their ids.
const QList<std::tuple<QString, QStringList, QString>> &partLists()
{
    static const QList<std::tuple<QString, QStringList, QString>> lists{
        {QStringLiteral("client"), {QStringLiteral("getClientById.php"), QStringLiteral("searchClient.php")},
         QStringLiteral("idClient")},
        {QStringLiteral("animal"), {QStringLiteral("getAnimalById.php"), QStringLiteral("getAnimalFromClientV1.php")},
         QStringLiteral("idAnimal")},
        // The care service's breeds, each naming the services it has.
        {QStringLiteral("breeds"), {QStringLiteral("searchRace.php")}, QStringLiteral("idRace")},
        // The weekly template's items, day by day.
        {QStringLiteral("items"), {QStringLiteral("getModeleHoraireItem.php")}, QStringLiteral("jourSemaine")},
    };
    return lists;
}

} // namespace

FormFields TestEditorSaves::baselineRequest(const EditorSaveCase &c)
{
    init();
    c.answerLoad(m_responder);
    m_responder.answer(c.updateScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
    m_responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({})));
    Page *page = open(c, true);
    FormFields fields;
    const auto *load = page ? page->findChild<EditorLoadView *>() : nullptr;
    if (page && (!load || QTest::qWaitFor([load] { return load->isLoaded(); }, 15000))) {
        c.userField.type(page, c.userField.typed);
        c.pressSave(page);
        if (QTest::qWaitFor([this, &c] { return !saves(c, false).isEmpty(); }, 15000))
            fields = saves(c, false).first().fields;
    }
    cleanup();
    return fields;
}

Page *TestEditorSaves::openFound(const EditorSaveCase &c)
{
    m_page = c.openFound(m_nav.get(), [this](const PageResult &result) {
        m_closed = true;
        m_result = result;
    });
    m_nav->activateWindow();
    [this] { QVERIFY(QTest::qWaitForWindowActive(m_nav.get())); }();
    const auto *load = m_page ? m_page->findChild<EditorLoadView *>() : nullptr;
    (void)QTest::qWaitFor([this, load] { return m_page && (!load || load->isLoaded()); }, 15000);
    if (m_page && c.fillFound)
        c.fillFound(m_page);
    return m_page;
}

FormFields TestEditorSaves::baselineCreation(const EditorSaveCase &c, QStringList *held)
{
    init();
    c.answerLoad(m_responder);
    c.answerFound(m_responder);
    m_responder.answer(!c.createScript.isEmpty() ? c.createScript : c.updateScript,
                       CannedAnswer::text(c.savedAnswer.toUtf8()));
    // The keys that the found client's and animal's records hold.
    QSet<QString> keys;
    for (const auto &[record, scripts, id] : partLists()) {
        if (record == QLatin1String("breeds"))
            continue;
        for (const QString &script : scripts) {
            const std::optional<CannedAnswer> answer = m_responder.standingAnswer(script);
            if (!answer)
                continue;
            for (const QJsonValue &object : QJsonDocument::fromJson(answer->body).array()) {
                for (const QString &key : object.toObject().keys())
                    keys.insert(record + u'.' + key);
            }
            break;
        }
    }
    FormFields fields;
    if (Page *page = openFound(c)) {
        c.userField.type(page, c.userField.typed);
        c.pressSave(page);
        if (QTest::qWaitFor([this, &c] { return !saves(c, true).isEmpty(); }, 15000))
            fields = saves(c, true).first().fields;
    }
    for (const auto &[name, value] : fields) {
        const QString storedAs = c.storedAs.value(name);
        const bool found = storedAs.isEmpty()
            ? keys.contains(QStringLiteral("client.") + name) || keys.contains(QStringLiteral("animal.") + name)
            : keys.contains(storedAs);
        if (found)
            held->append(name);
    }
    cleanup();
    return fields;
}

Q_DECLARE_METATYPE(Holder)

void TestEditorSaves::everyField_data()
{
    QTest::addColumn<EditorSaveCase>("c");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("both");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("creation");
    // Every field of every editor's request as it goes now: a field added to a
    // request gets its rows.
    const QList<EditorSaveCase> cases = allCases();
    int rows = 0;
    // One editor per run (its number in VOSTREL_EDITOR_CASE), or all of them.
    const QByteArray only = qgetenv("VOSTREL_EDITOR_CASE");
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const EditorSaveCase &c = cases.at(i);
        if ((!only.isEmpty() && only != QByteArray::number(i)) || c.readScript.isEmpty() || !c.storedRecord)
            continue;
        const FormFields request = baselineRequest(c);
        QVERIFY2(!request.isEmpty(), qPrintable(c.name + QStringLiteral(": no save")));

        for (const auto &[name, value] : request) {
            // The user's own field is the road table's (changed here, and in both places).
            if (name == QLatin1String("license") || c.notStored.contains(name) || name == c.userField.requestField)
                continue;
            const QString row = c.name + QStringLiteral(": ") + name;
            QTest::newRow(qPrintable(row + QStringLiteral(" changed elsewhere"))) << c << name << false << false << false;
            if (!c.notTyped.contains(name))
                QTest::newRow(qPrintable(row + QStringLiteral(" changed in both"))) << c << name << true << false << false;
            // Fields taken together from one side: the user's side too.
            if (c.consistent && c.storedChanges.contains(name))
                QTest::newRow(qPrintable(row + QStringLiteral(" changed in both, mine kept"))) << c << name << true << true << false;
            ++rows;
        }
        if (!c.openFound)
            continue;
        // A creation for a found client: each field it sends that the found
        // client or animal holds.
        QStringList held;
        const FormFields creation = baselineCreation(c, &held);
        QVERIFY2(!creation.isEmpty(), qPrintable(c.name + QStringLiteral(": no creation for a found client")));
        for (const QString &name : std::as_const(held)) {
            if (c.notStored.contains(name) || name == c.userField.requestField)
                continue;
            const QString row = c.name + QStringLiteral(" (création, client trouvé): ") + name;
            QTest::newRow(qPrintable(row + QStringLiteral(" changed elsewhere"))) << c << name << false << false << true;
            if (!c.notTyped.contains(name) && !c.creationNotTyped.contains(name))
                QTest::newRow(qPrintable(row + QStringLiteral(" changed in both"))) << c << name << true << false << true;
            ++rows;
        }
    }
    if (rows == 0)
        QSKIP("this editor has no stored record that its save reads again");

}

void TestEditorSaves::everyField()
{
    QFETCH(EditorSaveCase, c);
    QFETCH(QString, field);
    QFETCH(bool, both);
    QFETCH(bool, mine);
    QFETCH(bool, creation);
    c.answerLoad(m_responder);
    m_responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({})));
    if (creation)
        c.answerFound(m_responder);
    const QString saveScript = creation && !c.createScript.isEmpty() ? c.createScript : c.updateScript;
    Page *page = creation ? openFound(c) : open(c, true);
    QVERIFY(page);
    const auto *load = page->findChild<EditorLoadView *>();
    QTRY_VERIFY_WITH_TIMEOUT(!load || load->isLoaded(), 15000);

    // The records the request writes, as loaded: the editor's own, and the
    // client part's, where the editor has one.
    QHash<QString, QJsonObject> records;
    QHash<QString, QJsonArray> lists;
    QHash<QString, QString> listScripts;
    records.insert(QStringLiteral("record"), firstObject(c.storedRecord({})));
    for (const auto &[record, scripts, id] : partLists()) {
        for (const QString &script : scripts) {
            const std::optional<CannedAnswer> answer = m_responder.standingAnswer(script);
            if (!answer)
                continue;
            lists.insert(record, QJsonDocument::fromJson(answer->body).array());
            listScripts.insert(record, script);
            break;
        }
    }
    // Where the field is stored.
    Holder holder;
    const QString storedAs = c.storedAs.value(field);
    if (!storedAs.isEmpty()) {
        const qsizetype dot = storedAs.indexOf(QLatin1Char('.'));
        holder = {storedAs.left(dot), storedAs.mid(dot + 1)};
    }
    auto *road = page->findChild<SaveRoad *>();
    QVERIFY(road);
    SaveRoadEditor &form = road->editor();

    // The user's unrelated edit, then another desk's change of the field in
    // the record that holds it.
    c.userField.type(page, c.userField.typed);
    QString stored;
    auto storeChange = [&](int round) {
        QHash<QString, QString> changes = c.storedChanges.value(field);
        auto changeIn = [&](QJsonObject &record) -> bool {
            const QString key = holder.key.isEmpty() ? field : holder.key;
            // Changes of a listed record's own (a breed by id and name) may
            // add keys, in the record that holds the field only.
            if (!record.contains(key) && (changes.isEmpty() || holder.record.isEmpty()))
                return false;
            if (changes.isEmpty()) {
                QString value = record.value(key).toVariant().toString();
                for (int i = 0; i < round; ++i)
                    value = changedElsewhere(value);
                changes.insert(key, value);
            } else if (round > 1) {
                // Another desk's second change of a listed or grouped field.
                if (c.storedChangesAgain.contains(field)) {
                    changes = c.storedChangesAgain.value(field);
                } else {
                    for (auto it = changes.begin(); it != changes.end(); ++it)
                        it.value() = changedElsewhere(it.value());
                }
            }
            stored = changes.value(QStringLiteral("=sent"), changes.value(key, changes.cbegin().value()));
            changes.remove(QStringLiteral("=sent"));
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                record[it.key()] = it.value();
            return true;
        };
        // The client part's records first: the form shows them over the
        // editor's own copy of their fields.
        for (const auto &[record, scripts, id] : partLists()) {
            if (!lists.contains(record) || (!holder.record.isEmpty() && holder.record != record)
                || (holder.record.isEmpty() && (record == QLatin1String("breeds") || record == QLatin1String("items"))))
                continue;
            const QString script = listScripts.value(record);
            QJsonArray list = lists.value(record);
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject object = list.at(i).toObject();
                const QString objectId = object.value(id).toVariant().toString();
                if (objectId.isEmpty() || objectId == QLatin1String("0"))
                    continue;
                if (changeIn(object)) {
                    list[i] = object;
                    m_responder.answer(script, CannedAnswer::json(QJsonDocument(list).toJson(QJsonDocument::Compact)));
                    return true;
                }
            }
        }
        if (creation || (!holder.record.isEmpty() && holder.record != QLatin1String("record")))
            return false;
        QJsonObject record = records.value(QStringLiteral("record"));
        if (!changeIn(record))
            return false;
        m_responder.answer(c.readScript,
                           CannedAnswer::json(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
        return true;
    };
    QVERIFY2(storeChange(1), qPrintable(QStringLiteral("no stored record holds \"%1\"").arg(field)));

    QList<std::pair<int, QString>> texts;
    for (const int f : form.mergedFields())
        texts.append({f, form.fieldText(f)});
    // The boxes of the page, ticked or not.
    // The boxes of the page, ticked or not (a breed's tile is one).
    auto boxes = [this] {
        QHash<QWidget *, bool> ticked;
        for (QAbstractButton *box : m_page->findChildren<QAbstractButton *>()) {
            if (box->isCheckable() && box->isVisibleTo(m_page))
                ticked.insert(box, box->isChecked());
        }
        for (BreedTile *tile : m_page->findChildren<BreedTile *>())
            ticked.insert(tile, tile->isSelected());
        return ticked;
    };
    const QHash<QWidget *, bool> boxesBefore = boxes();
    // The boxes that showed the stored value once a save merged it.
    QList<QWidget *> ticked;
    // Whether a field's text is a box's ("oui" or "non"; "1" or "0" beside a box that followed it).
    auto isBox = [&form, &ticked](int f) {
        const QString shown = form.fieldText(f);
        return shown == boxText(true) || shown == boxText(false)
            || (!ticked.isEmpty() && (shown == QLatin1String("1") || shown == QLatin1String("0")));
    };
    if (both) {
        // First a save that the service refuses: the merge writes the stored
        // value into the form's fields that show it.
        m_responder.answer(saveScript, CannedAnswer::text(c.refusedAnswer));
        c.pressSave(page);
        QVERIFY(alertSaid(c.refusedText));
        QVERIFY(m_page);
        QList<int> showing;
        for (const auto &[f, text] : texts) {
            if (form.fieldText(f) != text)
                showing.append(f);
        }
        // A field that no field of the form shows goes out as stored (the row
        // above): the user cannot change it here.
        if (showing.isEmpty())
            QSKIP("no field of the form shows it: the user cannot change it here");
        // The boxes that now show the stored value.
        const QHash<QWidget *, bool> boxesAfter = boxes();
        for (auto it = boxesAfter.cbegin(); it != boxesAfter.cend(); ++it) {
            if (boxesBefore.contains(it.key()) && boxesBefore.value(it.key()) != it.value())
                ticked.append(it.key());
        }
        bool onlyBoxes = true;
        for (const int f : showing) {
            if (!isBox(f)) {
                onlyBoxes = onlyBoxes && form.followsOthers(f);
                continue;
            }
            QVERIFY2(!ticked.isEmpty(),
                     qPrintable(QStringLiteral("%1: no box of the page shows the stored value").arg(form.fieldLabel(f))));
        }
        if (onlyBoxes) {
            // A box: the user ticks it back on the page, and another desk
            // stores the same tick. Both wrote the same: nothing is asked, and
            // it goes out.
            for (QWidget *box : ticked)
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QVERIFY(storeChange(2));
            m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
            c.pressSave(m_page);
            QTRY_VERIFY_WITH_TIMEOUT(m_closed || (m_page && openDialog(m_page)), 15000);
            QVERIFY2(m_closed, qPrintable(m_page ? labelText(openDialog(m_page), QStringLiteral("dialogMessage")) : QString()));
        }
    }
    if (both && !m_closed) {
        // Then the user changes those fields, and another desk the stored value again.
        QList<int> showing;
        for (const auto &[f, text] : texts) {
            if (form.fieldText(f) != text)
                showing.append(f);
        }
        QStringList labels;
        for (const int f : showing) {
            // A field that follows others is not asked of: they are.
            if (!form.followsOthers(f) && !isBox(f))
                labels.append(form.fieldLabel(f));
        }
        if (c.chooseAgain.contains(field)) {
            c.chooseAgain.value(field)(m_page);
        } else {
            // The texts typed over (a box that shows it beside them follows them).
            for (const int f : showing) {
                if (!form.followsOthers(f) && !isBox(f))
                    form.editField(f, changedElsewhere(changedElsewhere(form.fieldText(f))));
            }
        }
        QVERIFY(storeChange(2));
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        const int before = saves(c, creation).size();
        c.pressSave(m_page);
        QTRY_VERIFY2(m_page && openDialog(m_page),
                     qPrintable(QStringLiteral("closed: %1, sent: %2, alerts: %3")
                                    .arg(m_closed)
                                    .arg(saves(c, creation).size() - before)
                                    .arg(failureAlertTexts(m_nav.get()).join(u'|'))));
        OverlayDialog *question = openDialog(m_page);
        QTRY_VERIFY(isOnTop(question->card()));
        const QString message = labelText(question, QStringLiteral("dialogMessage"));
        // The question names the fields that show it (at least one of them,
        // where one field's text follows another's).
        QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                             [&message](const QString &label) { return message.contains(label + QStringLiteral("\nici : ")); }),
                 qPrintable(message));
        QCOMPARE(saves(c, creation).size(), before); // nothing sent before the answer
        QVERIFY(clickButton(question, QString::fromUtf8(mine ? SaveRoad::kKeepMine : SaveRoad::kTakeTheirs)));
    } else if (!both) {
        m_responder.answer(saveScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
        c.pressSave(page);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(m_closed, qPrintable(QStringLiteral("not closed; shown: %1 | %2; sent: %3")
                                                       .arg(failureAlertTexts(m_nav.get()).join(u'|'),
                                                            m_page && openDialog(m_page) ? labelText(openDialog(m_page), QStringLiteral("dialogMessage")) : QString())
                                                       .arg(saves(c, creation).size())),
                              15000);
    const QList<RecordedRequest> sent = saves(c, creation);
    QVERIFY(!sent.isEmpty());
    const QString out = sent.last().field(field);
    // Fields that go together (amounts that add up) agree, whichever side was taken.
    if (c.consistent)
        QVERIFY2(c.consistent(sent.last().fields), qPrintable(field));
    if (mine) {
        QVERIFY2(out != stored && !sameNumberText(out, stored, 0.0001),
                 qPrintable(QStringLiteral("%1 sent \"%2\", the stored value").arg(field, out)));
        return;
    }
    // The stored value goes out, as the request writes it.
    // A moment stored, its day sent.
    QVERIFY2(out == stored || sameNumberText(out, stored, 0.0001) || (!out.isEmpty() && stored.startsWith(out + u' ')),
             qPrintable(QStringLiteral("%1 sent \"%2\", stored \"%3\"").arg(field, out, stored)));
}

QTEST_MAIN(TestEditorSaves)
#include "tst_editorSaves.moc"
