// Two desks of one salon, each signed in in a window of its own, against one
// stand-in with its demo salon: what one desk did to an appointment is not
// undone, nor written over, by the other desk acting on what it read before.
// Each case ends with the record read from the stand-in's store.
#include "app/calendarApp.h"
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "appointments/caseHorairePage.h"
#include "calendar/listAttenteDialog.h"
#include "calendar/listCaseHoraireDialog.h"
#include "catalogue/breedTile.h"
#include "catalogue/soinsPage.h"
#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "calendar/calendarMenus.h"
#include "calendar/editorRequest.h"
#include "calendar/clipboard.h"
#include "calendar/gridPopupMenu.h"
#include "calendar/calendarGestures.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainCalendar.h"
#include "messaging/statusLabels.h"
#include "platform/secretStore.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "widgets/notificationBar.h"
#include "calendar/menuActions.h"
#include "scriptedResponder.h"
#include "mainScreenFixture.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// One desk: a window of its own with the main screen signed in.
struct Desk
{
    // Owns the desk's window and every page on it; resetting it closes the desk.
    std::unique_ptr<Navigator> nav;
    // The main screen found on top after signing in, and not owned. cleanup compares the
    // navigator's top with it to tell when the desk is back.
    MainCalendar *screen = nullptr;
};

// Tries the three object names in turn and returns the first visible button. It returns nullptr
// when none is shown.
QAbstractButton *saveButtonOf(const QWidget *page)
{
    // The app bar's save, in words or as its icon.
    for (const char *name : {"saveButton", "saveIconButton", "saveText"}) {
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>(QLatin1String(name))) {
            if (button->isVisible())
                return button;
        }
    }
    return nullptr;
}

// "Pépite (Hélène Bouchard)": the appointment as a message names it.
QString nameOf(const CaseHoraire &record)
{
    // simplified() trims and collapses spaces, so a missing first name gives "Rex (Roy)" and not
    // "Rex ( Roy)". Any absent part counts as empty.
    return record.nomAnimal.value_or(QString()).simplified() + QStringLiteral(" (")
        + QString(record.prenomClient.value_or(QString()) + QLatin1Char(' ') + record.nomClient.value_or(QString()))
              .simplified()
        + QLatin1Char(')');
}

} // namespace

class TestTwoDesks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void bothDesksChangesOfOneAppointmentKept();
    void bothDesksChangesOfOneClientKept();
    void animalChangedElsewhereKeptByAnAppointmentSave();
    void breedTickedElsewhereKeptByACareServiceSave();
    void creationForAClientChangedElsewhere();
    void noteSavedOverAMoveMadeElsewhere();
    void saveOfAnAppointmentCancelledElsewhere();
    void pasteOfAnAppointmentCancelledElsewhere();
    void statusOfAnAppointmentCancelledElsewhere();
    // The calendar's and the client editor's actions through the changer.
    void pasteOfASlotDeletedElsewhere();
    void reminderSentFromBothDesks();
    void statusChangedElsewhereIsAskedFirst();

private:
    // Pushes the welcome page into a new window at `where`, signs in when asked, and waits for the
    // calendar to load. It returns false on any timeout.
    bool signIn(Desk &desk, const QPoint &where);
    // An appointment that both desks show, not cancelled, not used by another case.
    std::optional<CalendarCaseHoraire> takeAppointment();
    // The same appointment as `desk` shows it.
    std::optional<CalendarCaseHoraire> shownBy(const Desk &desk, const QString &id) const;
    // A long press on the entry, or on an empty cell, then the menu item of that label.
    bool chooseOnEntry(Desk &desk, const CalendarCaseHoraire &entry, const QString &label);
    bool chooseOnCell(Desk &desk, const QDateTime &cell, const QString &groomer, const QString &label);
    // "Annuler", then "SUPPRIMER": the appointment cancelled from that desk's calendar.
    bool cancelFrom(Desk &desk, const CalendarCaseHoraire &entry);
    CaseHorairePage *openEditor(Desk &desk, const CalendarCaseHoraire &entry);
    ClientPage *openClient(Desk &desk, const QString &idClient);
    AnimalPage *openAnimal(Desk &desk, const QString &idAnimal, const QString &idClient);
    SoinsPage *openSoins(Desk &desk, const QJsonObject &soins);
    // Clicks the editor's save; answers "Non" to the waiting-list question; true
    // once the desk's main screen is back.
    bool saveAndReturn(Desk &desk, Page *editor);
    void replaceText(QWidget *edit, const QString &text);
    QJsonObject stored(const QString &id) const;

    // Members are destroyed in reverse order. So the desks close first, then the server, then the
    // store, then its directory.
    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    Desk m_a;
    Desk m_b;
    // Ids of the appointments and slots already taken by a case; takeAppointment and the slot
    // search skip them.
    QStringList m_used;
};

// The store is seeded and served before either desk signs in, since both sign in against it. The
// two 800-wide windows sit side by side.
void TestTwoDesks::initTestCase()
{
    // The look, the fonts and the locale of the program.
    CalendarApp::applyApplicationSettings();
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("desks.db"))));
    QVERIFY(seedDemoData(m_store));
    m_server = standinServerFor(m_store);
    QVERIFY(serveOnLoopback(*m_server) != 0);
    QVERIFY(signIn(m_a, QPoint(0, 0)));
    QVERIFY(signIn(m_b, QPoint(800, 0)));
}

bool TestTwoDesks::signIn(Desk &desk, const QPoint &where)
{
    // The welcome page moves on by itself to either the login or the main calendar, so the wait
    // accepts both.
    desk.nav = std::make_unique<Navigator>();
    desk.nav->setGeometry(QRect(where, QSize(800, 1000)));
    desk.nav->push(new WelcomePage);
    if (!ScreenFixture::showActive(desk.nav.get()))
        return false;
    // The first desk signs in; the second finds the account key kept.
    if (!QTest::qWaitFor(
            [&] { return qobject_cast<LoginPage *>(desk.nav->top()) || qobject_cast<MainCalendar *>(desk.nav->top()); },
            10000))
        return false;
    if (auto *login = qobject_cast<LoginPage *>(desk.nav->top())) {
        ScreenFixture::typeText(login->emailField(), QStringLiteral("demo@vostrel.test"));
        ScreenFixture::typeText(login->passwordField(), QStringLiteral("demo"));
        QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    }
    if (!QTest::qWaitFor([&] { return qobject_cast<MainCalendar *>(desk.nav->top()) != nullptr; }, 10000))
        return false;
    desk.screen = qobject_cast<MainCalendar *>(desk.nav->top());
    // The desk is ready only once its calendar holds entries, shows no overlay, is not loading and
    // has its app parameters. takeAppointment reads that list.
    return QTest::qWaitFor([&] {
        const MainCalendarState &s = desk.screen->state();
        return !s.calendarEntryListSingle.isEmpty() && !s.calendarLoadFlags.overlay && !s.calendarLoadFlags.loading
            && s.paramApp.has_value();
    }, 15000);
}

// The desks close before the account key store is waited on, so any key write that closing starts
// finishes before the test ends.
void TestTwoDesks::cleanupTestCase()
{
    m_a.nav.reset();
    m_b.nav.reset();
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

// Each desk gets at most four rounds. In each round open dialogs are dismissed, the top page is
// asked to close, and an unsaved-changes question is answered "Ne pas enregistrer".
void TestTwoDesks::cleanup()
{
    // An editor a failed case left goes without its edits; a dialog left open is closed.
    for (Desk *desk : {&m_a, &m_b}) {
        for (int i = 0; i < 4 && desk->nav->top() != desk->screen; ++i) {
            for (OverlayDialog *dialog : OverlayDialog::openDialogs(desk->nav.get()))
                dialog->dismiss();
            // A QPointer, because the closing page may be deleted; the wait ends when it is gone
            // or no longer on top.
            QPointer<Page> closing = desk->nav->top();
            closing->closePage();
            QVERIFY(QTest::qWaitFor([&] {
                if (OverlayDialog *question = ScreenFixture::openDialog(desk->nav.get()))
                    ScreenFixture::clickButton(question, QStringLiteral("Ne pas enregistrer"));
                return closing.isNull() || desk->nav->top() != closing;
            }, 5000));
        }
        for (OverlayDialog *dialog : OverlayDialog::openDialogs(desk->nav.get()))
            dialog->dismiss();
    }
    // No request of this case may still be out when the next one starts.
    QVERIFY(serviceRequestsSettle());
}

// The first entry of A's list that is of type "1", has its record, lies ahead, is not at status
// "99", is unused, has an animal name and is also shown by B. It is marked used; nullopt tells the
// caller to fail.
std::optional<CalendarCaseHoraire> TestTwoDesks::takeAppointment()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const CalendarCaseHoraire &entry : m_a.screen->state().calendarEntryListSingle) {
        if (entry.typeCase != QLatin1String("1") || !entry.caseHoraire || entry.from < now
            || entry.caseHoraire->idStatut.value_or(QString()) == QLatin1String("99") || m_used.contains(entry.idCaseHoraire)
            || entry.caseHoraire->nomAnimal.value_or(QString()).isEmpty() || !shownBy(m_b, entry.idCaseHoraire))
            continue;
        m_used.append(entry.idCaseHoraire);
        return entry;
    }
    return std::nullopt;
}

// Reads the desk's current list, so the result shows that desk's latest refresh and not what
// another desk did.
std::optional<CalendarCaseHoraire> TestTwoDesks::shownBy(const Desk &desk, const QString &id) const
{
    for (const CalendarCaseHoraire &entry : desk.screen->state().calendarEntryListSingle) {
        if (entry.idCaseHoraire == id && entry.typeCase == QLatin1String("1"))
            return entry;
    }
    return std::nullopt;
}

// The long press goes straight to the gestures for the entry's groomer, with a pointer position
// set beforehand, and the menu item is then chosen by its label.
bool TestTwoDesks::chooseOnEntry(Desk &desk, const CalendarCaseHoraire &entry, const QString &label)
{
    desk.screen->state().lastPointerPosition = QPoint(300, 300);
    desk.screen->gestures().onLongPressCalendar(CalendarTapDetails::onEntry(entry),
                                                entry.caseHoraire->idToiletteur.value_or(QString()));
    return MainScreenFixture::chooseCalendarMenuItem(desk.screen, label);
}

bool TestTwoDesks::chooseOnCell(Desk &desk, const QDateTime &cell, const QString &groomer, const QString &label)
{
    // As for an entry, but on an empty cell of `groomer` at `cell`.
    desk.screen->state().lastPointerPosition = QPoint(300, 300);
    desk.screen->gestures().onLongPressCalendar(CalendarTapDetails::emptyPlace(cell), groomer);
    return MainScreenFixture::chooseCalendarMenuItem(desk.screen, label);
}

// Returns true only once the store holds status "99" and the requests have settled, so the other
// desk acts on a cancelled record.
bool TestTwoDesks::cancelFrom(Desk &desk, const CalendarCaseHoraire &entry)
{
    if (!chooseOnEntry(desk, entry, MenuLabel::annuler))
        return false;
    OverlayDialog *question = ScreenFixture::openDialog(desk.nav.get());
    if (!question || !ScreenFixture::clickButton(question, QStringLiteral("SUPPRIMER")))
        return false;
    return QTest::qWaitFor([&] { return field(stored(entry.idCaseHoraire), "idStatut") == QLatin1String("99"); }, 10000)
        && serviceRequestsSettle();
}

namespace {

// Opens the editor of `request` on the desk; the editor once `loaded` says it
// is filled, nothing in progress, no request out.
template<class EditorPage>
EditorPage *openedEditor(Navigator &nav, MainCalendar &screen, const EditorRequest &request,
                         const std::function<bool(EditorPage *)> &loaded)
{
    // The editor is on top within 5 s, then `loaded` and no active overlay within 10 s, then no
    // request out. It returns nullptr if any of these fails.
    screen.editorOpeners().open(request);
    if (!QTest::qWaitFor([&] { return qobject_cast<EditorPage *>(nav.top()) != nullptr; }, 5000))
        return nullptr;
    auto *editor = qobject_cast<EditorPage *>(nav.top());
    const bool done =
        QTest::qWaitFor([&] { return loaded(editor) && ScreenFixture::activeOverlays(editor) == 0; }, 10000);
    return done && serviceRequestsSettle() ? editor : nullptr;
}

} // namespace

// An appointment editor counts as loaded once the animal name is shown and its service codes are
// in.
CaseHorairePage *TestTwoDesks::openEditor(Desk &desk, const CalendarCaseHoraire &entry)
{
    return openedEditor<CaseHorairePage>(
        *desk.nav, *desk.screen,
        calendarAppointmentRequest(desk.screen->state(), entry.idCaseHoraire,
                                   entry.caseHoraire->idToiletteur.value_or(QString()), entry.from),
        [](CaseHorairePage *editor) {
            return !editor->fieldEdit(CaseHoraireModel::Field::NomAnimal)->text().isEmpty()
                && !editor->model()->soinsCodes().isEmpty();
        });
}

ClientPage *TestTwoDesks::openClient(Desk &desk, const QString &idClient)
{
    // A client editor counts as loaded once the first name is filled.
    return openedEditor<ClientPage>(*desk.nav, *desk.screen, clientRequest(desk.screen->state(), idClient),
                                    [](ClientPage *editor) {
                                        return !editor->fieldEdit(ClientModel::Field::Prenom)->text().isEmpty();
                                    });
}

AnimalPage *TestTwoDesks::openAnimal(Desk &desk, const QString &idAnimal, const QString &idClient)
{
    // An animal editor counts as loaded once the animal's name is filled.
    return openedEditor<AnimalPage>(*desk.nav, *desk.screen, animalRequest(desk.screen->state(), idAnimal, idClient),
                                    [](AnimalPage *editor) {
                                        return !editor->fieldEdit(AnimalModel::Field::NomAnimal)->text().isEmpty();
                                    });
}

SoinsPage *TestTwoDesks::openSoins(Desk &desk, const QJsonObject &soins)
{
    // The care service editor is loaded once its price is shown and its breed tiles are in and no
    // longer busy; a tick made earlier could be lost.
    return openedEditor<SoinsPage>(
        *desk.nav, *desk.screen, soinsRequest(field(soins, "idSoins"), field(soins, "codeSoins"), field(soins, "nomEspece")),
        [](SoinsPage *editor) {
            return !editor->lineEdit(SoinsModel::Prix)->text().isEmpty() && !editor->breedTiles().isEmpty()
                && !editor->breedsBusy();
        });
}

bool TestTwoDesks::saveAndReturn(Desk &desk, Page *editor)
{
    // Without a visible save there is nothing to click; the warning says so.
    QAbstractButton *save = saveButtonOf(editor);
    if (!save) {
        qWarning("No save button");
        return false;
    }
    // After the click the desk either goes back to its main screen or shows a question. The wait's
    // result is not used, since the checks below look again.
    QTest::mouseClick(save, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return desk.nav->top() == desk.screen || ScreenFixture::openDialog(desk.nav.get()); },
                          10000);
    // Only a question that offers "Non" is answered; any other dialog is left for the failure
    // report.
    OverlayDialog *question = ScreenFixture::openDialog(desk.nav.get());
    if (desk.nav->top() != desk.screen && question
        && ScreenFixture::buttonTexts(question).contains(QStringLiteral("Non"))) // the waiting-list question: the entry stays
        ScreenFixture::clickButton(question, QStringLiteral("Non"));
    // Back on the main screen is success once the save's requests have settled.
    if (QTest::qWaitFor([&] { return desk.nav->top() == desk.screen; }, 10000))
        return serviceRequestsSettle();
    // What the editor shows instead, for the failure's message.
    if (OverlayDialog *shown = ScreenFixture::openDialog(desk.nav.get()))
        qWarning("Still on the editor, under \"%s\": %s", qPrintable(ScreenFixture::labelText(shown, QStringLiteral("dialogTitle"))),
                 qPrintable(ScreenFixture::labelText(shown, QStringLiteral("dialogMessage"))));
    else
        qWarning("Still on the editor, nothing asked");
    // The screenshot keeps what the editor showed when it did not close.
    saveScreenshot(desk.nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("twoDesks-notSaved.png"));
    return false;
}

// A click gives focus first; for a plain-text edit the click must go to its viewport, which takes
// the mouse.
void TestTwoDesks::replaceText(QWidget *edit, const QString &text)
{
    if (auto *note = qobject_cast<QPlainTextEdit *>(edit))
        QTest::mouseClick(note->viewport(), Qt::LeftButton);
    else
        QTest::mouseClick(edit, Qt::LeftButton);
    // Select all, then Delete, empties the field, so the typed text is all it holds.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    ScreenFixture::typeText(edit, text);
}

// Returns an empty object when no row has that id.
QJsonObject TestTwoDesks::stored(const QString &id) const
{
    return m_store
        .selectOne(QStringLiteral("SELECT hreDebut, dateJour, idToiletteur, idStatut, noteRDV, prixFinal FROM caseHoraire "
                                  "WHERE idCaseHoraire = ?"),
                   {id})
        .value_or(QJsonObject());
}

// Both desks open one appointment. B sets its price and its client's cell phone
// and saves; A, on its older form, types a note and saves: the store keeps
// all three.
void TestTwoDesks::bothDesksChangesOfOneAppointmentKept()
{
    const std::optional<CalendarCaseHoraire> bijou = takeAppointment();
    QVERIFY(bijou);
    const QString id = bijou->idCaseHoraire;
    const QString idClient = bijou->caseHoraire->idClient.value_or(QString());
    // A opens before B saves, so A's form still holds the old price and phone. The final checks
    // show that A's save did not write those back.
    CaseHorairePage *onA = openEditor(m_a, *bijou);
    QVERIFY(onA);
    CaseHorairePage *onB = openEditor(m_b, *shownBy(m_b, id));
    QVERIFY(onB);
    replaceText(onB->fieldEdit(CaseHoraireModel::Field::Prix), QStringLiteral("60.00"));
    replaceText(onB->fieldEdit(CaseHoraireModel::Field::TelCell), QStringLiteral("8195559999"));
    QVERIFY(saveAndReturn(m_b, onB));
    // B's price is in the store before A acts, so a later 60 shows it was kept.
    QCOMPARE(field(stored(id), "prixFinal").toDouble(), 60.0);

    replaceText(onA->noteEdit(CaseHoraireModel::Field::NoteRdv), QStringLiteral("Note de A"));
    QVERIFY(saveAndReturn(m_a, onA));
    const QJsonObject row = stored(id);
    QCOMPARE(field(row, "noteRDV"), QStringLiteral("Note de A"));
    QCOMPARE(field(row, "prixFinal").toDouble(), 60.0);
    // The cell phone typed in the appointment editor is checked on the client's row.
    const QJsonObject client =
        m_store.selectOne(QStringLiteral("SELECT telCell FROM client WHERE idClient = ?"), {idClient}).value_or(QJsonObject());
    QCOMPARE(field(client, "telCell"), QStringLiteral("8195559999"));
}

// Both desks open one appointment. B changes its animal's note and extra price
// ("prix sup") and saves; A, on its older form, types only a note of the
// appointment and saves: the animal keeps B's note and price.
void TestTwoDesks::animalChangedElsewhereKeptByAnAppointmentSave()
{
    const std::optional<CalendarCaseHoraire> caramel = takeAppointment();
    QVERIFY(caramel);
    const QString id = caramel->idCaseHoraire;
    CaseHorairePage *onA = openEditor(m_a, *caramel);
    QVERIFY(onA);
    CaseHorairePage *onB = openEditor(m_b, *shownBy(m_b, id));
    QVERIFY(onB);
    replaceText(onB->noteEdit(CaseHoraireModel::Field::NoteAnimal), QStringLiteral("Note de B"));
    replaceText(onB->fieldEdit(CaseHoraireModel::Field::PrixSup), QStringLiteral("20.00"));
    QVERIFY(saveAndReturn(m_b, onB));
    // The animal is read from the stored appointment, and storedAnimal reads the row again at each
    // call.
    const QString animal = field(m_store.selectOne(QStringLiteral("SELECT idAnimal FROM caseHoraire WHERE idCaseHoraire = ?"),
                                                   {id}).value_or(QJsonObject()), "idAnimal");
    auto storedAnimal = [&] {
        return m_store.selectOne(QStringLiteral("SELECT note, tarifExtra FROM animal WHERE idAnimal = ?"), {animal})
            .value_or(QJsonObject());
    };
    QCOMPARE(field(storedAnimal(), "note"), QStringLiteral("Note de B"));

    replaceText(onA->noteEdit(CaseHoraireModel::Field::NoteRdv), QStringLiteral("Note de A"));
    QVERIFY(saveAndReturn(m_a, onA));
    QCOMPARE(field(stored(id), "noteRDV"), QStringLiteral("Note de A"));
    QCOMPARE(field(storedAnimal(), "note"), QStringLiteral("Note de B"));
    QCOMPARE(field(storedAnimal(), "tarifExtra").toDouble(), 20.0);
}

// Both desks open the care service "Coupe caniche". B ticks "Cocker spaniel"
// and saves; A, on its older form, changes only the price and saves: the
// cocker keeps the service, and the price is A's.
void TestTwoDesks::breedTickedElsewhereKeptByACareServiceSave()
{
    // The service is found by its description. Its code in brackets, e.g. "[12]", is how the
    // breed's soins text lists it.
    const QJsonObject cani =
        m_store.selectOne(QStringLiteral("SELECT idSoins, codeSoins, nomEspece FROM soins WHERE descSoins = ?"),
                          {QStringLiteral("Coupe caniche")})
            .value_or(QJsonObject());
    QVERIFY(!field(cani, "idSoins").isEmpty());
    const QString mark = QLatin1Char('[') + field(cani, "codeSoins") + QLatin1Char(']');
    const auto cockerServices = [&] {
        return field(m_store.selectOne(QStringLiteral("SELECT soins FROM race WHERE nomRaceFr = ?"),
                                       {QStringLiteral("Cocker spaniel")})
                         .value_or(QJsonObject()),
                     "soins");
    };
    // The cocker must not have the service yet, or B's click would untick it.
    QVERIFY2(!cockerServices().contains(mark), qPrintable(cockerServices()));
    SoinsPage *onA = openSoins(m_a, cani);
    QVERIFY(onA);
    SoinsPage *onB = openSoins(m_b, cani);
    QVERIFY(onB);

    // The tile is matched by its simplified title; if several matched, the last would be kept.
    BreedTile *cocker = nullptr;
    for (BreedTile *tile : onB->breedTiles()) {
        if (tile->title().simplified() == QLatin1String("Cocker spaniel"))
            cocker = tile;
    }
    QVERIFY(cocker);
    QVERIFY(!cocker->isSelected());
    // The click goes to the window at the tile's centre, so the tile must be scrolled into view
    // first.
    if (auto *scroll = onB->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(cocker);
    QWidget *window = cocker->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, cocker->mapTo(window, cocker->rect().center()));
    QVERIFY(cocker->isSelected());
    QVERIFY(saveAndReturn(m_b, onB));
    QVERIFY2(cockerServices().contains(mark), qPrintable(cockerServices()));

    // A's form still shows the cocker unticked, yet after A's save the cocker keeps the service
    // and the price is 95.
    replaceText(onA->lineEdit(SoinsModel::Prix), QStringLiteral("95.00"));
    QVERIFY(saveAndReturn(m_a, onA));
    QVERIFY2(cockerServices().contains(mark), qPrintable(cockerServices()));
    const QJsonObject row = m_store.selectOne(QStringLiteral("SELECT tarifExtra FROM soins WHERE idSoins = ?"),
                                              {field(cani, "idSoins")})
                                .value_or(QJsonObject());
    QCOMPARE(field(row, "tarifExtra").toDouble(), 95.0);
}

// Desk A opens a new appointment from the waiting-list dialog. Desk B then
// changes that client's cell phone and "Comportement", and the animal's note and
// extra price, and saves each. A types a note and saves: the store keeps all of
// B's changes, beside A's new appointment.
void TestTwoDesks::creationForAClientChangedElsewhere()
{
    // A slot two days ahead at 20:00 opens the waiting-list dialog for that slot. Its first tile
    // is clicked near its top edge, 8 pixels down.
    const QDateTime slot(QDate::currentDate().addDays(2), QTime(20, 0));
    m_a.screen->waitingList().fillListAttenteDialog(slot);
    QTRY_VERIFY_WITH_TIMEOUT(m_a.screen->stackedList().listDialog(), 10000);
    ListDialog *dialog = m_a.screen->stackedList().listDialog();
    QTRY_VERIFY_WITH_TIMEOUT(!ScreenFixture::tilesOf(dialog).isEmpty(), 10000);
    ListTile *first = ScreenFixture::tilesOf(dialog).first();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, 8));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<CaseHorairePage *>(m_a.nav->top()), 10000);
    auto *onA = qobject_cast<CaseHorairePage *>(m_a.nav->top());
    // The new appointment comes from a waiting-list entry, so the editor's model holds that entry,
    // whose client and animal are used below.
    QTRY_VERIFY_WITH_TIMEOUT(onA->model()->attente() && !onA->fieldEdit(CaseHoraireModel::Field::NomAnimal)->text().isEmpty()
                                 && !onA->model()->soinsCodes().isEmpty() && ScreenFixture::activeOverlays(onA) == 0,
                             10000);
    QVERIFY(serviceRequestsSettle());
    const QString idClient = onA->model()->attente()->idClient.value_or(QString());
    const QString idAnimal = onA->model()->attente()->idAnimal.value_or(QString());
    QVERIFY(!idClient.isEmpty() && !idAnimal.isEmpty());
    const auto storedClient = [&] {
        return m_store.selectOne(QStringLiteral("SELECT telCell, note3 FROM client WHERE idClient = ?"), {idClient})
            .value_or(QJsonObject());
    };
    const auto storedAnimal = [&] {
        return m_store.selectOne(QStringLiteral("SELECT note, tarifExtra FROM animal WHERE idAnimal = ?"), {idAnimal})
            .value_or(QJsonObject());
    };

    ClientPage *client = openClient(m_b, idClient);
    QVERIFY(client);
    replaceText(client->fieldEdit(ClientModel::Field::Cellulaire), QStringLiteral("8195550777"));
    // The "Comportement" note may be a text edit or a one-line field; whichever the page has is
    // used.
    QWidget *comportement = client->textEdit(ClientModel::Field::Note3)
        ? static_cast<QWidget *>(client->textEdit(ClientModel::Field::Note3))
        : client->fieldEdit(ClientModel::Field::Note3);
    QVERIFY(comportement);
    replaceText(comportement, QStringLiteral("Mord si on touche les pattes"));
    QVERIFY(saveAndReturn(m_b, client));
    QCOMPARE(field(storedClient(), "telCell"), QStringLiteral("8195550777"));
    QCOMPARE(field(storedClient(), "note3"), QStringLiteral("Mord si on touche les pattes"));
    AnimalPage *animal = openAnimal(m_b, idAnimal, idClient);
    QVERIFY(animal);
    replaceText(animal->noteEdit(), QStringLiteral("Note de B"));
    replaceText(animal->fieldEdit(AnimalModel::Field::TarifExtra), QStringLiteral("20.00"));
    QVERIFY(saveAndReturn(m_b, animal));
    QCOMPARE(field(storedAnimal(), "note"), QStringLiteral("Note de B"));
    QCOMPARE(field(storedAnimal(), "tarifExtra").toDouble(), 20.0);

    // The client together with the note A will type finds only A's new appointment, which must not
    // exist before A saves.
    const auto created = [&] {
        return m_store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire WHERE idClient = ?"
                                                " AND noteRDV = ?"),
                                 {idClient, QStringLiteral("Note de A, nouveau RDV")});
    };
    QVERIFY(!created());
    replaceText(onA->noteEdit(CaseHoraireModel::Field::NoteRdv), QStringLiteral("Note de A, nouveau RDV"));
    QVERIFY(saveAndReturn(m_a, onA));
    QVERIFY(created());
    QCOMPARE(field(storedClient(), "telCell"), QStringLiteral("8195550777"));
    QCOMPARE(field(storedClient(), "note3"), QStringLiteral("Mord si on touche les pattes"));
    QCOMPARE(field(storedAnimal(), "note"), QStringLiteral("Note de B"));
    QCOMPARE(field(storedAnimal(), "tarifExtra").toDouble(), 20.0);
}

// Both desks open one client. B changes its phone and e-mail and saves; A types
// an allergy in a note and saves: the phone and e-mail stay B's.
void TestTwoDesks::bothDesksChangesOfOneClientKept()
{
    const std::optional<CalendarCaseHoraire> any = takeAppointment();
    QVERIFY(any);
    const QString idClient = any->caseHoraire->idClient.value_or(QString());
    // A opens before B's save, so its form holds the old phone and e-mail.
    ClientPage *onA = openClient(m_a, idClient);
    QVERIFY(onA);
    ClientPage *onB = openClient(m_b, idClient);
    QVERIFY(onB);
    replaceText(onB->fieldEdit(ClientModel::Field::Fixe), QStringLiteral("8195550042"));
    replaceText(onB->fieldEdit(ClientModel::Field::Courriel), QStringLiteral("nouveau@courriel.test"));
    QVERIFY(saveAndReturn(m_b, onB));

    // The note may be a text edit or a one-line field.
    QWidget *note = onA->textEdit(ClientModel::Field::Note2) ? static_cast<QWidget *>(onA->textEdit(ClientModel::Field::Note2))
                                                             : onA->fieldEdit(ClientModel::Field::Note2);
    QVERIFY(note);
    replaceText(note, QString::fromUtf8("Allergie au poulet"));
    QVERIFY(saveAndReturn(m_a, onA));
    const QJsonObject row = m_store
                                .selectOne(QStringLiteral("SELECT telMaison, courriel, note2 FROM client WHERE idClient = ?"),
                                           {idClient})
                                .value_or(QJsonObject());
    QCOMPARE(field(row, "telMaison"), QStringLiteral("8195550042"));
    QCOMPARE(field(row, "courriel"), QStringLiteral("nouveau@courriel.test"));
    QCOMPARE(field(row, "note2"), QString::fromUtf8("Allergie au poulet"));
}

// Desk B has an appointment open; desk A cuts it and pastes it two hours later.
// B types a note and saves: the appointment stays where A put it, with B's note.
void TestTwoDesks::noteSavedOverAMoveMadeElsewhere()
{
    const std::optional<CalendarCaseHoraire> moka = takeAppointment();
    QVERIFY(moka);
    const QString id = moka->idCaseHoraire;
    const QString groomer = moka->caseHoraire->idToiletteur.value_or(QString());
    // B's editor is open before A moves the appointment, so B's form holds the old start.
    CaseHorairePage *editor = openEditor(m_b, *shownBy(m_b, id));
    QVERIFY(editor);

    QVERIFY(chooseOnEntry(m_a, *moka, MenuLabel::couper));
    const QDateTime later = moka->from.addSecs(2 * 3600);
    QVERIFY(chooseOnCell(m_a, later, groomer, MenuLabel::coller));
    // The start is stored in hours as a decimal; 14:30 gives 14.5.
    const double movedTo = later.time().hour() + later.time().minute() / 60.0;
    QVERIFY(QTest::qWaitFor([&] { return qAbs(field(stored(id), "hreDebut").toDouble() - movedTo) < 1e-3; }, 10000));
    QVERIFY(serviceRequestsSettle());

    // Here Ctrl+A alone selects, and the typed text replaces the selection.
    QPlainTextEdit *note = editor->noteEdit(CaseHoraireModel::Field::NoteRdv);
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
    ScreenFixture::typeText(note, QStringLiteral("Note de B"));
    QTest::mouseClick(saveButtonOf(editor), Qt::LeftButton);
    // Either B is back on its main screen, or the waiting-list question is up and "Non" answers
    // it.
    QVERIFY(QTest::qWaitFor([&] { return m_b.nav->top() == m_b.screen || ScreenFixture::openDialog(editor); }, 10000));
    if (m_b.nav->top() != m_b.screen) // the waiting-list question: the entry stays
        QVERIFY(ScreenFixture::clickButton(ScreenFixture::openDialog(editor), QStringLiteral("Non")));
    QTRY_COMPARE_WITH_TIMEOUT(m_b.nav->top(), static_cast<Page *>(m_b.screen), 10000);
    QVERIFY(serviceRequestsSettle());
    const QJsonObject row = stored(id);
    QCOMPARE(field(row, "noteRDV"), QStringLiteral("Note de B"));
    // The start is still A's, so B's older form did not move it back; the groomer is unchanged
    // too.
    QVERIFY2(qAbs(field(row, "hreDebut").toDouble() - movedTo) < 1e-3, qPrintable(field(row, "hreDebut")));
    QCOMPARE(field(row, "idToiletteur"), groomer);
}

// Desk A has an appointment open; desk B cancels it. A's save of a new price
// writes nothing, says why, and A's editor keeps its edits.
void TestTwoDesks::saveOfAnAppointmentCancelledElsewhere()
{
    const std::optional<CalendarCaseHoraire> noisette = takeAppointment();
    QVERIFY(noisette);
    const QString id = noisette->idCaseHoraire;
    // The price before anything happens, to show later that it did not change.
    const QString price = field(stored(id), "prixFinal");
    CaseHorairePage *editor = openEditor(m_a, *noisette);
    QVERIFY(editor);
    // B cancels after A's editor has loaded, so A's form still shows a live appointment.
    QVERIFY(cancelFrom(m_b, *shownBy(m_b, id)));

    QLineEdit *prix = editor->fieldEdit(CaseHoraireModel::Field::Prix);
    QTest::mouseClick(prix, Qt::LeftButton);
    QTest::keyClick(prix, Qt::Key_A, Qt::ControlModifier);
    ScreenFixture::typeText(prix, QStringLiteral("90.00"));
    QTest::mouseClick(saveButtonOf(editor), Qt::LeftButton);
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_a.nav.get(),
                                          QString::fromUtf8("Ce rendez-vous a été annulé ailleurs : rien n'a été enregistré."),
                                          true, &why, 10000),
             qPrintable(why));
    saveScreenshot(m_a.nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("twoDesks-cancelledSave.png"));
    // The refused save leaves A on its editor with the typed price.
    QCOMPARE(m_a.nav->top(), static_cast<Page *>(editor));
    QCOMPARE(prix->text(), QStringLiteral("90.00"));
    const QJsonObject row = stored(id);
    QCOMPARE(field(row, "idStatut"), QStringLiteral("99"));
    QCOMPARE(field(row, "prixFinal"), price);
}

// Desk B cuts an appointment; desk A cancels it. B's paste moves nothing, says
// why, and B's clipboard bar shows the appointment cancelled.
void TestTwoDesks::pasteOfAnAppointmentCancelledElsewhere()
{
    const std::optional<CalendarCaseHoraire> eclair = takeAppointment();
    QVERIFY(eclair);
    const QString id = eclair->idCaseHoraire;
    const QJsonObject before = stored(id);
    // B cuts first, then A cancels, so B's clipboard holds an appointment that is no longer live.
    QVERIFY(chooseOnEntry(m_b, *shownBy(m_b, id), MenuLabel::couper));
    QVERIFY(m_b.screen->clipboard().clipboardBar());
    QVERIFY(cancelFrom(m_a, *eclair));

    // The next day at 11:15, on the same groomer.
    const QDateTime thursday11 = QDateTime(eclair->from.date().addDays(1), QTime(11, 15));
    QVERIFY(chooseOnCell(m_b, thursday11, eclair->caseHoraire->idToiletteur.value_or(QString()), MenuLabel::coller));
    // The message names the appointment as nameOf builds it from B's cut record.
    const QString alert = QStringLiteral("Le rendez-vous de ") + nameOf(*eclair->caseHoraire)
        + QString::fromUtf8(" a été annulé ailleurs.\nRien n'a été collé.");
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_b.nav.get(), alert, true, &why, 10000), qPrintable(why));
    QVERIFY(serviceRequestsSettle());
    saveScreenshot(m_b.nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("twoDesks-cancelledPaste.png"));
    const QJsonObject row = stored(id);
    QCOMPARE(field(row, "idStatut"), QStringLiteral("99"));
    // Date and start as before: the paste moved nothing.
    QCOMPARE(field(row, "dateJour"), field(before, "dateJour"));
    QCOMPARE(field(row, "hreDebut"), field(before, "hreDebut"));
    NotificationBar *bar = m_b.screen->clipboard().clipboardBar();
    QVERIFY(bar);
    // value(1) gives an empty string when the bar has fewer than two messages, and the check then
    // fails with it printed.
    QVERIFY2(bar->messageTexts().value(1).startsWith(QString::fromUtf8("Annulé ailleurs\n")),
             qPrintable(bar->messageTexts().value(1)));
    // Its every line shows whole inside the bar.
    for (const QLabel *label : bar->findChildren<QLabel *>(QStringLiteral("notificationText"))) {
        // Tells the bar's height and the label's height, place and needed height when a line is
        // cut off.
        const QString where = QStringLiteral("bar %1 high, label %2 at %3, needs %4")
                                  .arg(bar->height())
                                  .arg(label->height())
                                  .arg(label->y())
                                  .arg(label->sizeHint().height());
        QVERIFY2(label->isVisible() && label->height() >= label->sizeHint().height()
                     && bar->rect().contains(label->geometry()),
                 qPrintable(where));
    }
    // Ends the clipboard, so no cut is carried into later cases.
    bar->actionButton()->click(); // "Terminer"
}

// Desk A cancels an appointment that desk B still shows; B's "Confirmer" on it
// leaves it cancelled, and says so.
void TestTwoDesks::statusOfAnAppointmentCancelledElsewhere()
{
    const std::optional<CalendarCaseHoraire> biscuit = takeAppointment();
    QVERIFY(biscuit);
    const QString id = biscuit->idCaseHoraire;
    // B's copy is taken before A cancels, so B presses "Confirmer" on what it read.
    const std::optional<CalendarCaseHoraire> onB = shownBy(m_b, id);
    QVERIFY(onB);
    QVERIFY(cancelFrom(m_a, *biscuit));
    QVERIFY(chooseOnEntry(m_b, *onB, MenuLabel::confirmer));
    const QString alert = QStringLiteral("Le rendez-vous de ") + nameOf(*biscuit->caseHoraire)
        + QString::fromUtf8(" a été annulé ailleurs : son statut n'a pas été changé.");
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_b.nav.get(), alert, true, &why, 10000), qPrintable(why));
    QVERIFY(serviceRequestsSettle());
    // Status "99" is kept: B's confirmation wrote nothing.
    QCOMPARE(field(stored(id), "idStatut"), QStringLiteral("99"));
    // B's calendar shows it as stored now: no longer among the live appointments.
    QTRY_VERIFY(!shownBy(m_b, id) || shownBy(m_b, id)->caseHoraire->idStatut == QStringLiteral("99"));
}

// Desk B cuts a slot; desk A deletes it ("SUPPRIMER": the service keeps it at
// status 99); B's paste moves nothing, and says so.
void TestTwoDesks::pasteOfASlotDeletedElsewhere()
{
    const QDateTime now = QDateTime::currentDateTime();
    std::optional<CalendarCaseHoraire> slot;
    // Slots of kind "-3" or "-7" that lie ahead and are not at status "99", taken from A's list;
    // the skip message calls them pause or lunch.
    for (const CalendarCaseHoraire &entry : m_a.screen->state().calendarEntryListSingle) {
        const QString kind = entry.typeCase;
        if (entry.caseHoraire && entry.from > now && (kind == QLatin1String("-3") || kind == QLatin1String("-7"))
            && !m_used.contains(entry.idCaseHoraire) && entry.caseHoraire->idStatut != QStringLiteral("99")) {
            slot = entry;
            break;
        }
    }
    if (!slot)
        QSKIP("The demo salon shows no pause or lunch ahead.");
    const QString id = slot->idCaseHoraire;
    m_used.append(id);
    // B must show the same id with the same kind.
    std::optional<CalendarCaseHoraire> onB;
    for (const CalendarCaseHoraire &entry : m_b.screen->state().calendarEntryListSingle) {
        if (entry.idCaseHoraire == id && entry.typeCase == slot->typeCase)
            onB = entry;
    }
    QVERIFY(onB);
    const QJsonObject before = stored(id);
    QVERIFY(chooseOnEntry(m_b, *onB, MenuLabel::couper));
    QVERIFY(m_b.screen->clipboard().clipboardBar());
    QVERIFY(chooseOnEntry(m_a, *slot, MenuLabel::annuler));
    OverlayDialog *question = ScreenFixture::openDialog(m_a.nav.get());
    QVERIFY(question && ScreenFixture::clickButton(question, QStringLiteral("SUPPRIMER")));
    QTRY_COMPARE_WITH_TIMEOUT(field(stored(id), "idStatut"), QStringLiteral("99"), 10000);
    QVERIFY(serviceRequestsSettle());

    // The next day at 16:15, on the slot's groomer.
    const QDateTime later(slot->from.date().addDays(1), QTime(16, 15));
    QVERIFY(chooseOnCell(m_b, later, slot->caseHoraire->idToiletteur.value_or(QString()), MenuLabel::coller));
    const QString label = slot->caseHoraire->descFr.value_or(QString()).simplified();
    // With a description the message quotes it in « »; with none it says "La plage".
    const QString alert = (label.isEmpty() ? QStringLiteral("La plage") : QString::fromUtf8("La plage « ") + label
                                                                               + QString::fromUtf8(" »"))
        + QString::fromUtf8(" a été supprimée ailleurs.\nRien n'a été collé.");
    QString why;
    QVERIFY2(ScreenFixture::messageIsSeen(m_b.nav.get(), alert, true, &why, 10000), qPrintable(why));
    QVERIFY(serviceRequestsSettle());
    // Date and start as before: nothing moved.
    const QJsonObject row = stored(id);
    QCOMPARE(field(row, "idStatut"), QStringLiteral("99"));
    QCOMPARE(field(row, "dateJour"), field(before, "dateJour"));
    QCOMPARE(field(row, "hreDebut"), field(before, "hreDebut"));
    // Nothing of it is left to paste.
    QTRY_VERIFY(!m_b.screen->clipboard().clipboardBar());
}

// Both desks press the reminder's clock of one animal in the client editor, a
// few seconds apart: one text; the second desk is asked first, and so is the
// first desk's next press, after its mark landed.
void TestTwoDesks::reminderSentFromBothDesks()
{
    const std::optional<CalendarCaseHoraire> any = takeAppointment();
    QVERIFY(any);
    const QString idClient = any->caseHoraire->idClient.value_or(QString());
    const QString idAnimal = any->caseHoraire->idAnimal.value_or(QString());
    // The animal's reminder is due.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE animal SET rappelAEnvoyer = '1' WHERE idAnimal = ?"), {idAnimal}));
    // Counts the text rows with idCaseHoraire '0'; the reminder press is expected to add exactly
    // one.
    const auto texts = [&] {
        return m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sms WHERE idCaseHoraire = '0'"))
            .value_or(QJsonObject())
            .value(QStringLiteral("n"))
            .toVariant()
            .toInt();
    };
    const int textsBefore = texts();
    ClientPage *onA = openClient(m_a, idClient);
    QVERIFY(onA);
    ClientPage *onB = openClient(m_b, idClient);
    QVERIFY(onB);
    // The clock of the animal's tile, the tile named as the animal.
    const QString nomAnimal = any->caseHoraire->nomAnimal.value_or(QString()).simplified();
    // Finds the animal's tile by any label holding its name, then that tile's clock button. It
    // returns nullptr while no such tile exists.
    const auto clockOf = [&](ClientPage *page) -> QAbstractButton * {
        for (QWidget *tile : page->findChildren<QWidget *>(QStringLiteral("animalTile"))) {
            bool named = false;
            for (const QLabel *label : tile->findChildren<QLabel *>())
                named = named || label->text().simplified() == nomAnimal;
            if (named)
                return tile->findChild<QAbstractButton *>(QStringLiteral("reminderButton"));
        }
        return nullptr;
    };
    QTRY_VERIFY(clockOf(onA) && clockOf(onB));
    // The cell number the reminder goes to, typed at both desks.
    for (ClientPage *page : {onA, onB})
        page->model()->editText(ClientModel::Field::Cellulaire, QStringLiteral("8195550123"));
    QTest::mouseClick(clockOf(onA), Qt::LeftButton);
    // On failure A's alerts and the open dialog's message are put in the failure text.
    if (!QTest::qWaitFor([&] { return texts() == textsBefore + 1; }, 10000)) {
        OverlayDialog *shown = ScreenFixture::openDialog(m_a.nav.get());
        const QLabel *message = shown ? shown->findChild<QLabel *>(QStringLiteral("dialogMessage")) : nullptr;
        QFAIL(qPrintable(QStringLiteral("no text went; shown: %1 / %2")
                             .arg(ScreenFixture::failureAlertTexts(m_a.nav.get()).join(QLatin1Char('|')),
                                  message ? message->text() : QString())));
    }
    QVERIFY(serviceRequestsSettle());
    // Once sent, the reminder's due mark goes back to "0" in the store.
    QTRY_COMPARE(field(m_store.selectOne(QStringLiteral("SELECT rappelAEnvoyer FROM animal WHERE idAnimal = ?"), {idAnimal})
                           .value_or(QJsonObject()),
                       "rappelAEnvoyer"),
                 QStringLiteral("0"));

    // Desk B, whose tab still shows the reminder to send.
    QTest::mouseClick(clockOf(onB), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenFixture::openDialog(m_b.nav.get()), 10000);
    OverlayDialog *asked = ScreenFixture::openDialog(m_b.nav.get());
    QCOMPARE(asked->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QString::fromUtf8("Message texte déjà envoyé"));
    QVERIFY(ScreenFixture::clickButton(asked, QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    // "non" sends nothing, so there is still one text.
    QCOMPARE(texts(), textsBefore + 1);

    // Desk A's next press, its mark landed, asks too.
    QTest::mouseClick(clockOf(onA), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenFixture::openDialog(m_a.nav.get()), 10000);
    QVERIFY(ScreenFixture::clickButton(ScreenFixture::openDialog(m_a.nav.get()), QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(texts(), textsBefore + 1);
}

// Desk B sets "Client arrivé"; desk A, whose calendar still shows the status it
// read, presses "Confirmer": asked, with the statuses' names; "non" keeps B's.
void TestTwoDesks::statusChangedElsewhereIsAskedFirst()
{
    std::optional<CalendarCaseHoraire> caramel;
    // Appointments whose shown status is "7" or "3" are skipped. Each one is marked used by
    // takeAppointment anyway.
    while ((caramel = takeAppointment())) {
        const QString shown = caramel->caseHoraire->idStatut.value_or(QString());
        if (shown != QLatin1String("7") && shown != QLatin1String("3"))
            break;
    }
    QVERIFY(caramel);
    const QString id = caramel->idCaseHoraire;
    // B sets "Client arrivé", which the store holds as status "7".
    QVERIFY(chooseOnEntry(m_b, *shownBy(m_b, id), MenuLabel::clientArrive));
    QTRY_COMPARE_WITH_TIMEOUT(field(stored(id), "idStatut"), QStringLiteral("7"), 10000);
    QVERIFY(serviceRequestsSettle());

    QVERIFY(chooseOnEntry(m_a, *caramel, MenuLabel::confirmer));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenFixture::openDialog(m_a.nav.get()), 10000);
    OverlayDialog *asked = ScreenFixture::openDialog(m_a.nav.get());
    // The question names the stored status and the one A asked for.
    QCOMPARE(asked->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
             QString::fromUtf8("Le statut de ce rendez-vous a été changé ailleurs (Client arrivé). Le remplacer par "
                               "« Confirmé » ?"));
    saveScreenshot(m_a.nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("twoDesks-statusAsked.png"));
    QVERIFY(ScreenFixture::clickButton(asked, QStringLiteral("non")));
    QVERIFY(serviceRequestsSettle());
    // "non" keeps B's status.
    QCOMPARE(field(stored(id), "idStatut"), QStringLiteral("7"));
    // A's calendar shows it as stored now.
    QTRY_VERIFY(shownBy(m_a, id) && shownBy(m_a, id)->caseHoraire->idStatut == QStringLiteral("7"));
}

QTEST_MAIN(TestTwoDesks)
#include "tst_twoDesks.moc"
