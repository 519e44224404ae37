// The program's ways out with unsaved edits, in a real window: the window
// manager's close message, the application's quit, QWidget::close, a
// termination signal and the desktop session's end each ask every editor, top
// first, before the window goes (the session's end before its handler answers
// the session manager). The schedule template editor, whose back asks nothing,
// is asked as well.
#include "app/calendarApp.h"
#include "app/leaveProgram.h"
#include "app/loginPage.h"
#include "app/saveGate.h"
#include "app/unsavedChangesGuard.h"
#include "appointments/caseHorairePage.h"
#include "schedules/modeleHorairePage.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "appointmentData.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "platform/terminationSignals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace ScreenFixture;

namespace {

// The save gate of an editor lives as long as its page, as a model's does.
struct GateHolder : QObject
{
    using QObject::QObject;
    SaveGate gate;
};

// An editor page with its guard and a save that the test decides.
struct Editor
{
    enum class Save { Succeeds, FailsAfterAnswer, RefusedAtOnce };
    QPointer<Page> page;
    UnsavedChangesGuard *guard = nullptr;
    GateHolder *holder = nullptr;
    Save save = Save::Succeeds;
    int saves = 0;
    bool closed = false;
};

Editor *pushEditor(Navigator *nav, const QString &name, bool modified)
{
    auto *editor = new Editor;
    editor->page = new Page;
    editor->page->setObjectName(name);
    editor->holder = new GateHolder(editor->page);
    editor->guard = new UnsavedChangesGuard(editor->page, EditorKind::Appointment, [editor] {
        ++editor->saves;
        if (editor->save == Editor::Save::RefusedAtOnce)
            return; // a field that does not validate: nothing is sent
        if (!editor->holder->gate.begin())
            return;
        // The answer comes later, as the service's does.
        QTimer::singleShot(50, editor->page, [editor] {
            if (editor->save == Editor::Save::Succeeds) {
                editor->page->closePage(QStringLiteral("saved"));
                return;
            }
            editor->holder->gate.end();
        });
    });
    editor->guard->readModifiedFrom([modified] { return modified; });
    nav->push(editor->page, [editor](const PageResult &) { editor->closed = true; });
    return editor;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return found;
}

// The window manager's close message (WM_DELETE_WINDOW), through the X server.
bool sendWindowManagerClose(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *connection = x11->connection();
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
    return true;
}

enum class WayOut { WindowManagerClose, ApplicationQuit, WidgetClose };

void leaveBy(WayOut way, QWidget *window)
{
    switch (way) {
    case WayOut::WindowManagerClose:
        QVERIFY(sendWindowManagerClose(window));
        return;
    case WayOut::ApplicationQuit:
        // The platform's quit (the session's end, the menu's Quit) reaches the
        // application as this event; Qt closes the windows first, and one that
        // refuses keeps the program running.
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        return;
    case WayOut::WidgetClose:
        window->close();
        return;
    }
}

// The question, when it is on screen now: open, visible and on top at its
// centre.
OverlayDialog *questionShown(Navigator *nav)
{
    OverlayDialog *dialog = openDialog(nav);
    if (!dialog)
        return nullptr;
    if (labelText(dialog, QStringLiteral("dialogTitle")) != QStringLiteral("Voulez-vous enregistrer avant de quitter?"))
        return nullptr;
    QWidget *card = dialog->card();
    const QPoint centre = card->mapTo(nav, card->rect().center());
    QWidget *atCentre = nav->childAt(centre);
    if (!card->isVisible() || !atCentre || (atCentre != card && !card->isAncestorOf(atCentre)))
        return nullptr;
    return dialog;
}

// Waits for the question on screen.
OverlayDialog *questionOnTop(Navigator *nav)
{
    OverlayDialog *dialog = nullptr;
    return QTest::qWaitFor([&] { return (dialog = questionShown(nav)) != nullptr; }, 3000) ? dialog : nullptr;
}

// The appointment editor on appointment 501, against the scripted responder,
// loaded, with " leave test" typed at the end of its "Note RDV".
struct AppointmentWithANote
{
    ScriptedResponder responder;
    PageResult result;
    CaseHorairePage *page = nullptr;
    QPlainTextEdit *note = nullptr;

    bool open(Navigator *nav)
    {
        using namespace AppointmentData;
        using Field = CaseHoraireModel::Field;
        if (!responder.start())
            return false;
        responder.useAsService();
        responder.answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
        responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
        responder.answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
        responder.answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
        responder.answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
        responder.answer(QStringLiteral("getCaseHoraireByIdV1.php"), CannedAnswer::json(json({appointment501()})));
        // The save reads the client as stored now: as the appointment shows her.
        QJsonObject client = client12();
        client[QStringLiteral("telMaison")] = QString();
        client[QStringLiteral("note4")] = QString();
        responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client})));
        responder.answer(QStringLiteral("updateFicheRDV_V4b.php"), CannedAnswer::text("succes~0"));
        const CaseHoraireArguments a = arguments(QStringLiteral("501"));
        page = new CaseHorairePage(a.idCaseHoraire, a.clients, a.groomerNames, a.groomerIds, a.idToiletteur,
                                   a.sessionGroomerId, a.licenseKey, a.start, a.parameters, a.idAttente, a.idClient,
                                   a.nomAnimal);
        nav->push(page, [this](const PageResult &r) { result = r; });
        CaseHorairePage *loading = page;
        if (!QTest::qWaitFor([loading] { return loading->model()->soinsCodes().size() == 2 && !loading->overlay()->isActive(); }))
            return false;
        note = page->noteEdit(Field::NoteRdv);
        note->moveCursor(QTextCursor::End);
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral(" leave test"));
        return page->model()->text(Field::NoteRdv) == QStringLiteral("rdv leave test");
    }

    QList<RecordedRequest> saves() const { return responder.requestsFor(QStringLiteral("updateFicheRDV_V4b.php")); }
};

// The schedule template editor on stored template 40 (Sophie's, the salon open
// from 09:00 to 18:00), against the scripted responder, loaded, with " hiver"
// typed at the end of its description when `edit`.
struct TemplateWithEdits
{
    ScriptedResponder responder;
    PageResult result;
    bool closed = false;
    ModeleHorairePage *page = nullptr;

    static constexpr auto kSaveScript = "updateModeleHoraireSemaine.php";

    bool open(Navigator *nav, bool edit, const QByteArray &saveAnswer)
    {
        if (!responder.start())
            return false;
        responder.useAsService();
        responder.answer(QStringLiteral("getModeleHoraireById.php"),
                         CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine régulière",)"
                                            R"("idToiletteur":"11","prenomToiletteur":"Sophie"}])"));
        responder.answer(QStringLiteral("getModeleHoraireItem.php"),
                         CannedAnswer::json(R"([{"jourSemaine":"0","typeCase":"-5","hreDebut":"9","hreFin":"17"}])"));
        responder.answer(QString::fromLatin1(kSaveScript), CannedAnswer::text(saveAnswer));
        ParamAppInfo params;
        params.hreOuverture = QStringLiteral("09:00");
        params.hreFermeture = QStringLiteral("18:00");
        page = new ModeleHorairePage(QStringLiteral("cle-123"),
                                     {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("1001")},
                                     {QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Tous")},
                                     QStringLiteral("Sophie"), QStringLiteral("40"), params, QStringLiteral("11"));
        nav->push(page, [this](const PageResult &r) {
            closed = true;
            result = r;
        });
        ModeleHorairePage *loading = page;
        if (!QTest::qWaitFor([loading] { return loading->model().isReady() && !loading->overlay()->isActive(); }))
            return false;
        if (!edit)
            return true;
        QLineEdit *description = page->descriptionEdit();
        description->setFocus();
        description->end(false);
        QTest::keyClicks(description, QStringLiteral(" hiver"));
        return page->model().description() == QString::fromUtf8("Semaine régulière hiver");
    }

    QList<RecordedRequest> saves() const { return responder.requestsFor(QString::fromLatin1(kSaveScript)); }
};

// The program's shell, shown, once its start-up screen has made way for the
// sign-in screen (no stored key here).
bool showShell(CalendarApp &shell)
{
    shell.show();
    Navigator *nav = shell.window();
    return showActive(nav) && QTest::qWaitFor([nav] { return qobject_cast<LoginPage *>(nav->top()) != nullptr; });
}

} // namespace

Q_DECLARE_METATYPE(WayOut)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLeaveProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cancelKeepsTheProgramAndItsEdits_data();
    void cancelKeepsTheProgramAndItsEdits();
    void backQuestionGivesWayToTheWayOut_data();
    void backQuestionGivesWayToTheWayOut();
    void stackedEditorsAskedTopFirstThenTheWindowCloses();
    void failedSaveKeepsTheProgramOpen_data();
    void failedSaveKeepsTheProgramOpen();
    void nothingToLoseClosesAtOnce();
    void appointmentNoteSurvivesTheWindowManagersClose();
    void templateEditorAskedByTheWindowManagersClose_data();
    void templateEditorAskedByTheWindowManagersClose();
    void sessionEnd_data();
    void sessionEnd();
    void terminationSignalAsksTheEditor_data();
    void terminationSignalAsksTheEditor();
    // Last: the application's event loop runs and quits.
    void terminationSignalWithNothingToLoseQuits();

private:
    Navigator *m_nav = nullptr;
};

void TestLeaveProgram::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_nav = showNavigator(QSize(900, 650));
    guardWindowClose(m_nav);
    QVERIFY(showActive(m_nav));
}

void TestLeaveProgram::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

void TestLeaveProgram::cancelKeepsTheProgramAndItsEdits_data()
{
    QTest::addColumn<WayOut>("way");
    QTest::newRow("the window manager's close") << WayOut::WindowManagerClose;
    QTest::newRow("the application's quit") << WayOut::ApplicationQuit;
    QTest::newRow("the window's close") << WayOut::WidgetClose;
}

void TestLeaveProgram::cancelKeepsTheProgramAndItsEdits()
{
    QFETCH(WayOut, way);
    Editor *editor = pushEditor(m_nav, QStringLiteral("appointment"), true);
    leaveBy(way, m_nav);
    OverlayDialog *question = questionOnTop(m_nav);
    QVERIFY(question);
    QCOMPARE(buttonTexts(question),
             (QStringList{QStringLiteral("Annuler"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("ENREGISTRER")}));
    QVERIFY(m_nav->isVisible());
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav), nullptr);
    // The program stays, the editor with its edits on top.
    QVERIFY(m_nav->isVisible());
    QCOMPARE(m_nav->top(), editor->page.data());
    QVERIFY(editor->guard->isModified());
    QCOMPARE(editor->saves, 0);
    // Asked again, it asks again.
    leaveBy(way, m_nav);
    QVERIFY(questionOnTop(m_nav));
}

void TestLeaveProgram::backQuestionGivesWayToTheWayOut_data()
{
    cancelKeepsTheProgramAndItsEdits_data();
}

void TestLeaveProgram::backQuestionGivesWayToTheWayOut()
{
    QFETCH(WayOut, way);
    Editor *editor = pushEditor(m_nav, QStringLiteral("appointment"), true);
    // The back arrow's question is open when the program is asked to end.
    editor->guard->onLeavePage();
    OverlayDialog *back = questionOnTop(m_nav);
    QVERIFY(back);
    leaveBy(way, m_nav);
    // One question on screen, the way out's, which goes on once answered.
    QTRY_VERIFY(questionShown(m_nav) && questionShown(m_nav) != back);
    QCOMPARE(OverlayDialog::openDialogs(m_nav).size(), 1);
    QVERIFY(clickButton(questionShown(m_nav), QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(!m_nav->isVisible());
    QVERIFY(editor->closed);
    QCOMPARE(editor->saves, 0);
}

void TestLeaveProgram::stackedEditorsAskedTopFirstThenTheWindowCloses()
{
    Editor *client = pushEditor(m_nav, QStringLiteral("client"), true);
    Editor *unchanged = pushEditor(m_nav, QStringLiteral("unchanged"), false);
    Editor *animal = pushEditor(m_nav, QStringLiteral("animal"), true);
    Q_UNUSED(unchanged);
    QVERIFY(sendWindowManagerClose(m_nav));
    OverlayDialog *first = questionOnTop(m_nav);
    QVERIFY(first);
    // The top editor is the one asked, on screen beneath its question.
    QCOMPARE(m_nav->top(), animal->page.data());
    QVERIFY(animal->page->isVisible());
    QVERIFY(clickButton(first, QStringLiteral("Ne pas enregistrer")));
    // The page with nothing to lose goes, and the client editor is asked next.
    QTRY_VERIFY(client->page && client->page->isVisible() && m_nav->top() == client->page);
    OverlayDialog *second = questionOnTop(m_nav);
    QVERIFY(second);
    QVERIFY(second != first);
    QVERIFY(m_nav->isVisible());
    QVERIFY(clickButton(second, QStringLiteral("ENREGISTRER")));
    // Saved, then the window goes.
    QTRY_VERIFY(!m_nav->isVisible());
    QCOMPARE(client->saves, 1);
    QVERIFY(client->closed);
    QCOMPARE(animal->saves, 0);
}

void TestLeaveProgram::failedSaveKeepsTheProgramOpen_data()
{
    QTest::addColumn<int>("save");
    QTest::newRow("the service refused the save") << int(Editor::Save::FailsAfterAnswer);
    QTest::newRow("a field refused it before sending") << int(Editor::Save::RefusedAtOnce);
}

void TestLeaveProgram::failedSaveKeepsTheProgramOpen()
{
    QFETCH(int, save);
    Editor *client = pushEditor(m_nav, QStringLiteral("client"), true);
    Editor *appointment = pushEditor(m_nav, QStringLiteral("appointment"), true);
    appointment->save = Editor::Save(save);
    QVERIFY(sendWindowManagerClose(m_nav));
    OverlayDialog *question = questionOnTop(m_nav);
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("ENREGISTRER")));
    QTRY_COMPARE(appointment->saves, 1);
    // The save ended and the editor is still there: the round is over, nothing
    // else is asked and the window stays.
    QTRY_VERIFY(!appointment->holder->gate.isBusy());
    QTRY_COMPARE(openDialog(m_nav), nullptr);
    QCOMPARE(m_nav->top(), appointment->page.data());
    QVERIFY(m_nav->isVisible());
    QCOMPARE(client->saves, 0);
    // A later successful save of the editor does not close the window.
    appointment->save = Editor::Save::Succeeds;
    appointment->guard->saveConfirmDialog();
    QVERIFY(clickButton(openDialog(m_nav), QStringLiteral("ENREGISTRER")));
    QTRY_VERIFY(appointment->closed);
    QCOMPARE(m_nav->top(), client->page.data());
    QVERIFY(m_nav->isVisible());
    QCOMPARE(openDialog(m_nav), nullptr);
}

void TestLeaveProgram::nothingToLoseClosesAtOnce()
{
    pushEditor(m_nav, QStringLiteral("appointment"), false);
    QVERIFY(sendWindowManagerClose(m_nav));
    QTRY_VERIFY(!m_nav->isVisible());
    QCOMPARE(openDialog(m_nav), nullptr);
}

void TestLeaveProgram::appointmentNoteSurvivesTheWindowManagersClose()
{
    AppointmentWithANote editor;
    QVERIFY(editor.open(m_nav));
    QVERIFY(sendWindowManagerClose(m_nav));
    OverlayDialog *question = questionOnTop(m_nav);
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav), nullptr);
    QVERIFY(m_nav->isVisible());
    QCOMPARE(m_nav->top(), editor.page);
    QCOMPARE(editor.note->toPlainText(), QStringLiteral("rdv leave test"));
    QVERIFY(editor.saves().isEmpty());
    // Closed again, saved: the note is stored, then the window goes.
    QVERIFY(sendWindowManagerClose(m_nav));
    question = questionOnTop(m_nav);
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("ENREGISTRER")));
    QTRY_VERIFY(!m_nav->isVisible());
    const QList<RecordedRequest> saves = editor.saves();
    QVERIFY(!saves.isEmpty());
    QCOMPARE(saves.first().field(QStringLiteral("noteRDV")), QStringLiteral("rdv leave test"));
    QVERIFY(editor.result && editor.result->startsWith(QStringLiteral("saved")));
}

void TestLeaveProgram::templateEditorAskedByTheWindowManagersClose_data()
{
    // "answer": the button the user clicks, "" for a form left unchanged (nothing
    // to ask); "result": what the editor closes with, none while it stays (the
    // window stays with it, but for the unchanged form, which closes at once).
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("saveAnswer");
    QTest::addColumn<int>("saves");
    QTest::addColumn<PageResult>("result");
    const QByteArray succeeds("succes~40");
    QTest::newRow("edits, Annuler: the program stays with its edits")
        << QStringLiteral("Annuler") << succeeds << 0 << PageResult();
    QTest::newRow("edits, ENREGISTRER: the template's save, then the window closes")
        << QStringLiteral("ENREGISTRER") << succeeds << 1 << PageResult(QStringLiteral("saved"));
    QTest::newRow("edits, Ne pas enregistrer: nothing sent, the window closes")
        << QStringLiteral("Ne pas enregistrer") << succeeds << 0 << PageResult(QStringLiteral("cancel"));
    QTest::newRow("edits, ENREGISTRER refused as a duplicate: the program stays with its edits")
        << QStringLiteral("ENREGISTRER") << QByteArray("doublon") << 1 << PageResult();
    QTest::newRow("nothing to lose: the window closes at once") << QString() << succeeds << 0 << PageResult();
}

void TestLeaveProgram::templateEditorAskedByTheWindowManagersClose()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, saveAnswer);
    QFETCH(int, saves);
    QFETCH(PageResult, result);
    TemplateWithEdits editor;
    QVERIFY(editor.open(m_nav, !answer.isEmpty(), saveAnswer));
    QVERIFY(sendWindowManagerClose(m_nav));
    if (answer.isEmpty()) {
        QTRY_VERIFY(!m_nav->isVisible());
        QCOMPARE(openDialog(m_nav), nullptr);
        QVERIFY(editor.saves().isEmpty());
        return;
    }
    OverlayDialog *question = questionOnTop(m_nav);
    QVERIFY(question);
    QCOMPARE(buttonTexts(question),
             (QStringList{QStringLiteral("Annuler"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("ENREGISTRER")}));
    // The editor asked is on screen beneath its question, the window still there.
    QVERIFY(m_nav->isVisible());
    QCOMPARE(m_nav->top(), editor.page);
    QVERIFY(clickButton(question, answer));
    if (result) {
        QTRY_VERIFY(!m_nav->isVisible());
        QCOMPARE(editor.saves().size(), saves);
        if (saves > 0)
            QCOMPARE(editor.saves().first().field(QStringLiteral("nomModele")),
                     QString::fromUtf8("Semaine régulière hiver"));
        QVERIFY(editor.closed);
        QCOMPARE(editor.result, result);
        return;
    }
    if (saves > 0) {
        // The service's refusal is told in the alert that waits for "OK", and the editor stays.
        OverlayDialog *alert = failureAlertOnTop(m_nav, QStringLiteral("doublon Descriptif Horaire"));
        QVERIFY(alert);
        QCOMPARE(editor.saves().size(), saves);
        QVERIFY(clickButton(alert, QStringLiteral("OK")));
    }
    QTRY_COMPARE(openDialog(m_nav), nullptr);
    QVERIFY(m_nav->isVisible());
    QCOMPARE(m_nav->top(), editor.page);
    QVERIFY(!editor.closed);
    QCOMPARE(editor.page->descriptionEdit()->text(), QString::fromUtf8("Semaine régulière hiver"));
    // The round is over: closed again, it asks again.
    QVERIFY(sendWindowManagerClose(m_nav));
    question = questionOnTop(m_nav);
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav), nullptr);
    QVERIFY(m_nav->isVisible());
    QCOMPARE(editor.saves().size(), saves);
}

void TestLeaveProgram::sessionEnd_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("interactionGranted");
    QTest::addColumn<QString>("answer"); // the button the user clicks; "" when nothing should be asked
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("asksForInteraction");
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<bool>("editorStays");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("windowCloseAskedFirst");

    const int succeeds = int(Editor::Save::Succeeds);
    QTest::newRow("no unsaved edits: nothing asked, the session goes on")
        << false << true << QString() << succeeds << false << false << true << 0 << false;
    QTest::newRow("edits, asked, Annuler: the session is cancelled")
        << true << true << QStringLiteral("Annuler") << succeeds << true << true << true << 0 << false;
    QTest::newRow("edits, asked, Ne pas enregistrer: the editor is left")
        << true << true << QStringLiteral("Ne pas enregistrer") << succeeds << true << false << false << 0 << false;
    QTest::newRow("edits, asked, ENREGISTRER: saved, then the session goes on")
        << true << true << QStringLiteral("ENREGISTRER") << succeeds << true << false << false << 1 << false;
    QTest::newRow("edits, asked, ENREGISTRER refused by the service: the session is cancelled")
        << true << true << QStringLiteral("ENREGISTRER") << int(Editor::Save::FailsAfterAnswer) << true << true
        << true << 1 << false;
    QTest::newRow("edits, asked, ENREGISTRER refused by a field: the session is cancelled")
        << true << true << QStringLiteral("ENREGISTRER") << int(Editor::Save::RefusedAtOnce) << true << true << true
        << 1 << false;
    QTest::newRow("edits, interaction refused: nothing asked, cancelled or dropped")
        << true << false << QString() << succeeds << true << false << true << 0 << false;
    QTest::newRow("edits, the window's close already asking, Annuler: the session is cancelled")
        << true << true << QStringLiteral("Annuler") << succeeds << true << true << true << 0 << true;
}

void TestLeaveProgram::sessionEnd()
{
    QFETCH(bool, modified);
    QFETCH(bool, interactionGranted);
    QFETCH(QString, answer);
    QFETCH(int, save);
    QFETCH(bool, asksForInteraction);
    QFETCH(bool, cancels);
    QFETCH(bool, editorStays);
    QFETCH(int, saves);
    QFETCH(bool, windowCloseAskedFirst);
    Editor *client = pushEditor(m_nav, QStringLiteral("client"), false);
    Editor *editor = pushEditor(m_nav, QStringLiteral("appointment"), modified);
    editor->save = Editor::Save(save);
    if (windowCloseAskedFirst) {
        QVERIFY(!m_nav->close());
        QVERIFY(questionOnTop(m_nav));
    }

    // The user, while the session manager waits for the answer: the question
    // is on screen, on top, before the handler has returned.
    bool returned = false;
    QStringList asked;
    QTimer user;
    user.setInterval(10);
    QElapsedTimer waiting;
    waiting.start();
    connect(&user, &QTimer::timeout, this, [&] {
        if (returned)
            return;
        if (OverlayDialog *question = questionShown(m_nav)) {
            asked.append(answer);
            user.stop();
            if (!clickButton(question, answer.isEmpty() ? QStringLiteral("Annuler") : answer))
                question->close();
        } else if (!answer.isEmpty() && waiting.elapsed() > 5000) {
            // Never asked: the editor goes, so that the handler returns and
            // the test fails on what was asked.
            user.stop();
            if (editor->page)
                editor->page->closePage();
        }
    });
    user.start();
    int interactionAsked = 0;
    int cancelled = 0;
    answerSessionEnd(
        m_nav,
        [&] {
            ++interactionAsked;
            return interactionGranted;
        },
        [&] { ++cancelled; });
    returned = true;
    user.stop();

    QCOMPARE(asked, answer.isEmpty() ? QStringList() : QStringList{answer});
    QCOMPARE(interactionAsked, asksForInteraction ? 1 : 0);
    QCOMPARE(cancelled, cancels ? 1 : 0);
    QCOMPARE(editor->saves, saves);
    QCOMPARE(bool(editor->page), editorStays);
    if (editorStays) {
        QCOMPARE(m_nav->top(), editor->page.data());
        QCOMPARE(editor->guard->isModified(), modified);
    } else {
        QCOMPARE(m_nav->top(), client->page.data());
    }
    QVERIFY(m_nav->isVisible());
    QCOMPARE(openDialog(m_nav), nullptr);
}

void TestLeaveProgram::terminationSignalAsksTheEditor_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (kill, a logout)") << SIGTERM;
    QTest::newRow("SIGHUP (the terminal went)") << SIGHUP;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
}

void TestLeaveProgram::terminationSignalAsksTheEditor()
{
    QFETCH(int, signalNumber);
    // A signal ignored from the start stays ignored: the test starts from the
    // default, as a program run from a terminal does.
    std::signal(signalNumber, SIG_DFL);
    CalendarApp shell;
    QVERIFY(showShell(shell));
    Navigator *nav = shell.window();
    auto *signalRoute = shell.findChild<TerminationSignals *>();
    QVERIFY(signalRoute);
    QSignalSpy received(signalRoute, &TerminationSignals::requested);
    AppointmentWithANote editor;
    QVERIFY(editor.open(nav));
    CaseHorairePage *page = editor.page;

    QCOMPARE(::kill(::getpid(), signalNumber), 0);
    OverlayDialog *question = questionOnTop(nav);
    QVERIFY(question);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), signalNumber);
    QVERIFY(nav->isVisible());
    QCOMPARE(nav->top(), page);
    // A second signal while the question is open asks nothing more.
    QCOMPARE(::kill(::getpid(), signalNumber), 0);
    QVERIFY(received.wait());
    QCOMPARE(OverlayDialog::openDialogs(nav).size(), 1);
    QCOMPARE(questionShown(nav), question);
    // "Annuler": the program stays with the editor and its text.
    QVERIFY(clickButton(question, QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(nav), nullptr);
    QVERIFY(nav->isVisible());
    QCOMPARE(nav->top(), page);
    QCOMPARE(editor.note->toPlainText(), QStringLiteral("rdv leave test"));
    QCOMPARE(page->model()->text(CaseHoraireModel::Field::NoteRdv), QStringLiteral("rdv leave test"));
    QVERIFY(editor.saves().isEmpty());
    // Another signal asks again; the edits left, the window goes.
    QCOMPARE(::kill(::getpid(), signalNumber), 0);
    question = questionOnTop(nav);
    QVERIFY(question);
    QVERIFY(clickButton(question, QStringLiteral("Ne pas enregistrer")));
    QTRY_VERIFY(!nav->isVisible());
    QVERIFY(editor.saves().isEmpty());
}

void TestLeaveProgram::terminationSignalWithNothingToLoseQuits()
{
    // The program's window alone, as when it runs.
    delete m_nav;
    m_nav = nullptr;
    QApplication::setQuitOnLastWindowClosed(true);
    std::signal(SIGTERM, SIG_DFL);
    CalendarApp shell;
    QVERIFY(showShell(shell));
    Editor *editor = pushEditor(shell.window(), QStringLiteral("appointment"), false);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, this, [] { ::kill(::getpid(), SIGTERM); });
    // Only so that a program that never quits fails instead of hanging.
    QTimer hung;
    hung.setSingleShot(true);
    connect(&hung, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    hung.start(30000);
    const int code = QApplication::exec();
    hung.stop();
    QCOMPARE(code, 0);
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!shell.window()->isVisible());
    QCOMPARE(editor->saves, 0);
}

QTEST_MAIN(TestLeaveProgram)
#include "tst_leaveProgram.moc"
