// The catalogue editors' saves over a record that another desk changed between
// the load and the save, through the cases the save-road table runs.
#include "editorSaveCases.h"
#include "catalogueScreens.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include "widgets/dialogs.h"

#include <QTest>

using namespace ScreenFixture;

// Runs each catalogue editor's save after the stored record changed between load and save, one
// data row per case and change.
class TestCatalogueSaveRoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void changedElsewhere_data();
    void changedElsewhere();

private:
    // Shared by every row, so init empties it before each one.
    ScriptedResponder m_responder;
};

void TestCatalogueSaveRoad::initTestCase()
{
    // If the responder cannot start, the whole test case fails before useAsService.
    QVERIFY(m_responder.start());
    m_responder.useAsService();
}

void TestCatalogueSaveRoad::init()
{
    m_responder.clear();
}

// Five changes per case, with "gone" only where the case has a goneRecord: three cases with one
// such record give 3×4+1 = 13 rows.
void TestCatalogueSaveRoad::changedElsewhere_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("change");
    const QList<EditorSaveCase> cases = catalogueSaveCases();
    for (int i = 0; i < cases.size(); ++i) {
        for (const char *change : {"elsewhere only", "both, theirs taken", "both, mine kept", "both, cancelled", "gone"}) {
            if (QLatin1String(change) == QLatin1String("gone") && cases.at(i).goneRecord.isEmpty())
                continue; // never removed
            QTest::newRow(qPrintable(cases.at(i).name + QStringLiteral(", ") + QLatin1String(change)))
                << i << QString::fromLatin1(change);
        }
    }
}

void TestCatalogueSaveRoad::changedElsewhere()
{
    QFETCH(int, index);
    QFETCH(QString, change);
    // The row holds an index into a freshly built list, so catalogueSaveCases must return the same
    // order here as in the data function.
    const EditorSaveCase c = catalogueSaveCases().at(index);
    c.answerLoad(m_responder);
    m_responder.answer(c.updateScript, CannedAnswer::text(c.savedAnswer.toUtf8()));
    std::unique_ptr<Navigator> nav(showNavigator(QSize(800, 1400)));
    ClosedEditor closed;
    Page *page = c.open(nav.get(), true, [&closed](const PageResult &result) {
        closed.closed = true;
        closed.result = result;
    });
    QVERIFY(page);

    // The user changes one field; the other desk changes the other one, or the
    // same one, or removes the record.
    const bool both = change.startsWith(QLatin1String("both"));
    // In "both" rows the other desk changed the very field the user types; otherwise it changed
    // the other field.
    const EditorSaveField &theirs = both ? c.userField : c.otherField;
    // readScript is answered only after the editor opened, so what it now returns differs from the
    // record the editor loaded.
    if (change == QLatin1String("gone"))
        m_responder.answer(c.readScript, CannedAnswer::json(c.goneRecord));
    else
        m_responder.answer(c.readScript, CannedAnswer::json(c.storedRecord({{theirs.jsonKey, theirs.storedElsewhere}})));
    c.userField.type(page, c.userField.typed);
    // Drops the requests recorded so far, so the counts below cover only what pressing save sent.
    m_responder.clear();
    c.pressSave(page);

    // A removed record ends in an alert, with no update sent and the editor left open.
    if (change == QLatin1String("gone")) {
        QVERIFY(failureAlertOnTop(nav.get(), c.goneText));
        QVERIFY(serviceRequestsSettle());
        QVERIFY(m_responder.requestsFor(c.updateScript).isEmpty());
        QVERIFY(!closed.closed);
        return;
    }
    if (both) {
        // A clash on the same field asks the user before any update goes out.
        QTRY_VERIFY(openDialog(nav.get()));
        OverlayDialog *question = openDialog(nav.get());
        QCOMPARE(question->objectName(), QStringLiteral("questionDialog"));
        const QString message = labelText(question, QStringLiteral("dialogMessage"));
        // The message shows the field label, the typed value after "ici" and the other desk's
        // value after "ailleurs".
        QVERIFY2(message.contains(c.userField.label + QStringLiteral("\nici : ") + c.userField.typed
                                  + QStringLiteral("\nailleurs : ") + c.userField.storedElsewhere),
                 qPrintable(message));
        QVERIFY(m_responder.requestsFor(c.updateScript).isEmpty());
        if (change.endsWith(QLatin1String("cancelled"))) {
            QVERIFY(clickButton(question, QStringLiteral("Annuler")));
            QVERIFY(serviceRequestsSettle());
            QVERIFY(m_responder.requestsFor(c.updateScript).isEmpty());
            QVERIFY(!closed.closed);
            return;
        }
        // "taken" keeps the other desk's value; "kept" sends the typed one.
        QVERIFY(clickButton(question, change.endsWith(QLatin1String("taken")) ? QStringLiteral("PRENDRE LES LEURS")
                                                                             : QStringLiteral("GARDER MES VALEURS")));
    }
    QTRY_VERIFY(closed.closed);
    QCOMPARE(closed.result, std::optional(QStringLiteral("saved")));
    const QList<RecordedRequest> saves = m_responder.requestsFor(c.updateScript);
    QCOMPARE(saves.size(), 1);
    const QString sentUser = change.endsWith(QLatin1String("taken")) ? c.userField.sentElsewhere : c.userField.sentTyped;
    QCOMPARE(saves.first().field(c.userField.requestField), sentUser);
    // With separate fields, the other desk's change is carried into the same request beside the
    // user's value.
    if (!both)
        QCOMPARE(saves.first().field(c.otherField.requestField), c.otherField.sentElsewhere);
}

QTEST_MAIN(TestCatalogueSaveRoad)
#include "tst_catalogueSaveRoad.moc"
