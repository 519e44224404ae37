// One road per editor, in a real window against the stand-in with its demo
// salon, as a user takes it: signed in, the main screen opens the editor with
// the values its state gives, one field is changed with the keyboard, the save
// button is clicked with the mouse, the main screen comes back with
// "sauvegardé", and the record read back from the stand-in holds the change.
// Each road grabs the editor's window before the save and checks what it draws:
// the editor is not dimmed under a loading overlay once loaded, and its save
// button shows its icon or text.
#include "app/loginPage.h"
#include "app/welcomePage.h"
#include "appointments/caseHorairePage.h"
#include "catalogue/paramAppPage.h"
#include "catalogue/racePage.h"
#include "catalogue/soinsPage.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "clients/clientPage.h"
#include "expenses_exports/depensePage.h"
#include "expenses_exports/exportPage.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainCalendar.h"
#include "platform/documentsFolder.h"
#include "platform/secretStore.h"
#include "platform/urlLauncher.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/loadingOverlay.h"
#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QToolButton>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The save button of an editor's app bar (its text button; the export's action).
QAbstractButton *saveButtonOf(const QWidget *page)
{
    // Names are tried in this order, so a visible "saveButton" wins over "saveText", and
    // "saveText" wins over "exportAction". Within one name, hidden buttons are skipped and the
    // first visible match is taken.
    for (const char *name : {"saveButton", "saveText", "exportAction"}) {
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>(QLatin1String(name))) {
            if (button->isVisible())
                return button;
        }
    }
    // Null when no visible button has any of the three names. checkLoaded and saveAndReturn turn
    // that null into a failed check before clicking.
    return nullptr;
}

// How many pixels of `rect` in `image` are far from `colour`.
int pixelsUnlike(const QImage &image, const QRect &rect, const QColor &colour)
{
    // An absolute count, not a share of the area, so callers compare it against small fixed
    // thresholds such as 0 or 4.
    int unlike = 0;
    // Both bounds are inclusive because QRect::right() and bottom() are left+width-1 and
    // top+height-1. A 4×4 rect therefore visits exactly 16 pixels.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance is the sum of the red, green and blue differences, with alpha ignored,
            // and only a sum above 90 counts. Against white, a grey of (230,230,230) sums to 75
            // and is alike, while (220,220,220) sums to 105 and is counted.
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                    + qAbs(pixel.blue() - colour.blue()) > 90)
                ++unlike;
        }
    }
    return unlike;
}

// Where `widget` lies in its window's grab.
QRect rectInWindow(const QWidget *widget)
{
    // Maps the widget's origin into its top-level window, which is the area that m_nav->grab()
    // covers in checkLoaded.
    const QPoint topLeft = widget->mapTo(widget->window(), QPoint(0, 0));
    const qreal ratio = widget->devicePixelRatioF();
    // Scaled by the device pixel ratio because the grabbed image is in device pixels. At ratio 2,
    // a widget at (10,20) sized 100×30 becomes QRect(20,40,200,60) in the image.
    return QRect(topLeft * ratio, widget->size() * ratio);
}

// Only labels named "toast" whose parent is the window itself are returned. A label of that name
// nested deeper is not found.
QList<QLabel *> toastsOf(const QWidget *window)
{
    return window->findChildren<QLabel *>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly);
}

// Gives `edit` the keyboard focus with a click, as a user does.
void clickInto(QWidget *edit)
{
    // Clicks 12 pixels in from the right edge at half height, but never left of x=2, so narrow
    // widgets still take the click. Width 100 and height 30 give (88,15); width 10 and height 10
    // give (2,5).
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(qMax(2, edit->width() - 12), edit->height() / 2));
}

// Replaces the whole content with events a user would produce: a click for focus, Ctrl+A to
// select, Delete to clear, then `text` typed key by key.
void selectAllAndType(QWidget *edit, const QString &text)
{
    clickInto(edit);
    // The selection must come before Delete; without it Delete removes one character after the
    // caret, and the typed text is appended to the old value.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    ScreenFixture::typeText(edit, text);
}

} // namespace

// Each private slot is one road through one editor. initTestCase signs in once, and init and
// cleanup keep the main screen on top around each road. All roads share one store that is never
// reseeded, so a road sees what earlier roads wrote.
class TestEditorRoads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // QTest runs the slots in declaration order. For example, waitingListRemovalIsSeen rewrites a
    // client's waiting-list rows before waitingListEntry picks its lowest idAttente.
    void appointment();
    void waitingListRemovalIsSeen();
    void slot();
    void client();
    void animal();
    void waitingListEntry();
    void careService();
    void breed();
    void parameters();
    void expense();
    void scheduleTemplate();
    void templateApplication();
    void exportScreen();

private:
    // Opens the request's editor over the main screen and waits until it shows.
    template<typename P>
    P *open(const EditorRequest &request);
    // Waits until the editor has loaded (no overlay on, `ready` true), grabs its
    // window and checks what it draws: the field to change and the save button
    // are not dimmed, the save button is not a blank square.
    void checkLoaded(Page *editor, QWidget *changed, const std::function<bool()> &ready, const QString &name);
    // Clicks the editor's save button; true once the main screen is back on top
    // with "sauvegardé".
    void saveAndReturn(Page *editor);
    // Returns the first matching row as a JSON object, or an empty optional when nothing matches.
    // It reads the store directly, so it sees whatever the server wrote for the editor's save.
    std::optional<QJsonObject> one(const QString &sql, const QVariantList &values = {}) const
    {
        return m_store.selectOne(sql, values);
    }

    // Holds the database file and is deleted with the test object, so each run starts from a newly
    // seeded file.
    QTemporaryDir m_dir;
    // The same store backs the server built in initTestCase and the checks the roads make after
    // saving.
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    // The window that stacks pages. The main screen stays on its stack for the whole run, and each
    // editor is pushed above it.
    std::unique_ptr<Navigator> m_nav;
    // Not owned here: it lives on m_nav's stack. It is set once, after sign-in reaches the
    // calendar.
    MainCalendar *m_screen = nullptr;
    // The demo account's id, bound into the queries that choose which record a road edits.
    qint64 m_account = 0;
};

void TestEditorRoads::initTestCase()
{
    // The store must open before it can be seeded, and seeding must succeed before a server is
    // built on it. Any failure aborts the whole test case.
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("roads.db"))));
    QVERIFY(seedDemoData(m_store));
    m_server = standinServerFor(m_store);
    // A zero result from serveOnLoopback fails initTestCase, and with it every road.
    QVERIFY(serveOnLoopback(*m_server) != 0);
    // The account is found by the same e-mail that is typed into the login form below.
    const std::optional<QJsonObject> account =
        one(QStringLiteral("SELECT id FROM account WHERE courriel = ?"), {QStringLiteral("demo@vostrel.test")});
    QVERIFY(account);
    // Kept as a qint64 so it can be bound directly in later queries.
    m_account = account->value(QStringLiteral("id")).toVariant().toLongLong();

    m_nav = std::make_unique<Navigator>();
    // A fixed size keeps widget positions, and so the pixel probes in checkLoaded, the same from
    // run to run.
    m_nav->resize(1280, 900);
    // Only the welcome page is pushed. The login page is waited for, so the app's own navigation
    // is what brings it up.
    m_nav->push(new WelcomePage);
    QVERIFY(ScreenFixture::showActive(m_nav.get()));
    QTRY_VERIFY(qobject_cast<LoginPage *>(m_nav->top()));
    auto *login = qobject_cast<LoginPage *>(m_nav->top());
    ScreenFixture::typeText(login->emailField(), QStringLiteral("demo@vostrel.test"));
    ScreenFixture::typeText(login->passwordField(), QStringLiteral("demo"));
    // Sign-in uses a mouse click on the real button. The wait below allows 10 s because the login
    // answer comes from the server.
    QTest::mouseClick(login->connexionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MainCalendar *>(m_nav->top()), 10000);
    m_screen = qobject_cast<MainCalendar *>(m_nav->top());
    // Waits first for the calendar entries, then for the overlay and loading flags to clear with
    // parameters present. The appointment roads pick from these entries, and init's wait needs the
    // loads done.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->state().calendarEntryListSingle.isEmpty(), 15000);
    QVERIFY(QTest::qWaitFor([this] {
        const CalendarLoadFlags &flags = m_screen->state().calendarLoadFlags;
        return !flags.overlay && !flags.loading && m_screen->state().paramApp.has_value();
    }, 15000));
}

void TestEditorRoads::cleanupTestCase()
{
    // The navigator and its pages go first. Then the test waits for work still pending in
    // AccountKeyStore, so the process does not end with that work unfinished.
    m_nav.reset();
    QVERIFY(AccountKeyStore::instance().waitForPendingWork());
}

void TestEditorRoads::init()
{
    // Each road starts from the main screen, its loads done.
    QVERIFY(m_screen);
    // Every road starts from the main screen. If cleanup could not return there, each later road
    // fails at this check instead of acting on a stray editor.
    QCOMPARE(m_nav->top(), static_cast<Page *>(m_screen));
    // Only the loading flag is awaited here. The overlay and parameter checks are done once, in
    // initTestCase.
    QVERIFY(QTest::qWaitFor([this] { return !m_screen->state().calendarLoadFlags.loading; }, 15000));
}

void TestEditorRoads::cleanup()
{
    // A road that failed half-way leaves its editor: it goes, so the next road
    // starts from the main screen.
    for (int i = 0; i < 3 && m_nav->top() != m_screen; ++i) {
        // A QPointer, so a page that closePage deletes reads as null rather than as a dangling
        // pointer.
        QPointer<Page> closing = m_nav->top();
        closing->closePage();
        // Either outcome counts as gone: the page was deleted, or something else is now on top.
        QTRY_VERIFY(closing.isNull() || m_nav->top() != closing);
    }
}

template<typename P>
P *TestEditorRoads::open(const EditorRequest &request)
{
    // The request goes through the main screen's own openers, the same path that user taps take.
    m_screen->editorOpeners().open(request);
    // Polls up to 5 s for a page of type P on top. On timeout it returns null, which each road
    // rejects with QVERIFY.
    if (!QTest::qWaitFor([this] { return qobject_cast<P *>(m_nav->top()) != nullptr; }, 5000))
        return nullptr;
    // Re-activates the window before the caller sends clicks and keys to the editor.
    m_nav->activateWindow();
    return qobject_cast<P *>(m_nav->top());
}

void TestEditorRoads::checkLoaded(Page *editor, QWidget *changed, const std::function<bool()> &ready,
                                  const QString &name)
{
    // Both conditions must hold at the same moment: the road's own readiness test and no active
    // overlay on the editor. The failure message names the road.
    QVERIFY2(QTest::qWaitFor([&] { return ready() && ScreenFixture::activeOverlays(editor) == 0; }, 10000),
             qPrintable(name + QStringLiteral(": the editor did not finish loading")));
    // Requires every request the editor sent while loading to be answered before the grab.
    QVERIFY(serviceRequestsSettle()); // every load of the editor answered
    // Lets the window finish painting, so the grab shows the loaded state and not an earlier
    // frame.
    ScreenFixture::settleWindow(m_nav.get()); // the last frame painted
    // The screenshot goes to the directory fixed at build time, named "road-<name>.png", before
    // the pixel checks run.
    saveScreenshot(m_nav.get(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("road-%1.png").arg(name));
    // The grab covers the whole navigator window, matching the coordinates that rectInWindow
    // returns.
    const QImage shot = m_nav->grab().toImage();

    // The field to change sits on white, not under a dimming layer.
    const QRect fieldRect = rectInWindow(changed);
    // The field must be taller than 6 device pixels so the 4-pixel probe below stays inside it.
    QVERIFY2(fieldRect.height() > 6, qPrintable(name));
    // The probe is a 4×4 square starting 8 pixels left of the field's right edge, 2 pixels above
    // its centre line. A field rect of (100,200,300,40) has right()=399 and centre y=219, giving
    // (391,217,4,4).
    const QRect inner(fieldRect.right() - 8, fieldRect.center().y() - 2, 4, 4);
    // All 16 probe pixels must be within 90 of white. A dimming layer over the field would push
    // them past that distance.
    QCOMPARE(pixelsUnlike(shot, inner, Qt::white), 0);

    // The save button draws something on the app bar: not a blank square of one colour.
    QAbstractButton *save = saveButtonOf(editor);
    QVERIFY2(save, qPrintable(name + QStringLiteral(": no save button")));
    const QRect saveRect = rectInWindow(save);
    // The background is sampled one pixel in from the button's top-left corner.
    const QColor background = shot.pixelColor(saveRect.topLeft() + QPoint(1, 1));
    // The rect is inset by 2 pixels on each side, and more than 4 of its pixels must differ from
    // the corner colour. A button of one flat colour, with no icon or text, fails.
    QVERIFY2(pixelsUnlike(shot, saveRect.adjusted(2, 2, -2, -2), background) > 4,
             qPrintable(name + QStringLiteral(": the save button draws nothing")));
}

void TestEditorRoads::saveAndReturn(Page *editor)
{
    // Created before the click, so toasts that appear during the save are recorded.
    ToastRecorder toasts;
    QAbstractButton *save = saveButtonOf(editor);
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    // A question about the waiting list may come first: the entry stays.
    const bool answered =
        QTest::qWaitFor([&] { return m_nav->top() == m_screen || ScreenFixture::openDialog(editor); }, 10000);
    // On timeout, the message lists every toast seen so far, joined by '|'.
    QVERIFY2(answered, qPrintable(QStringLiteral("the editor stayed open; toasts: ") + toasts.texts.join(QLatin1Char('|'))));
    // Still not on top means the dialog came up instead.
    if (m_nav->top() != m_screen) {
        OverlayDialog *question = ScreenFixture::openDialog(editor);
        QVERIFY(question);
        // Answers "Non". If no such button exists, the message lists the texts of the buttons that
        // are there.
        QVERIFY2(ScreenFixture::clickButton(question, QStringLiteral("Non")),
                 qPrintable(ScreenFixture::buttonTexts(question).join(QLatin1Char('|'))));
    }
    // Whether or not a dialog was answered, the road waits for the main screen to be on top.
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->top(), static_cast<Page *>(m_screen), 10000);
    // Passes only if one of the recorded toasts reads exactly "sauvegardé".
    QTRY_VERIFY(toasts.texts.contains(QStringLiteral("sauvegardé")));
}

void TestEditorRoads::appointment()
{
    // An appointment of the week shown, opened as the calendar's second tap does.
    const CalendarCaseHoraire *chosen = nullptr;
    // Takes the first entry, in list order, that has typeCase "1" and a loaded caseHoraire.
    for (const CalendarCaseHoraire &entry : m_screen->state().calendarEntryListSingle) {
        if (entry.typeCase == QLatin1String("1") && entry.caseHoraire) {
            chosen = &entry;
            break;
        }
    }
    QVERIFY(chosen);
    // The id is copied so the read-back after the save does not go through a pointer into the
    // screen's entry list.
    const QString id = chosen->idCaseHoraire;
    // A missing idToiletteur is passed on as an empty string.
    auto *editor = open<CaseHorairePage>(calendarAppointmentRequest(m_screen->state(), id,
                                                                    chosen->caseHoraire->idToiletteur.value_or(QString()), chosen->from));
    QVERIFY(editor);
    QPlainTextEdit *note = editor->noteEdit(CaseHoraireModel::Field::NoteRdv);
    QVERIFY(note);
    // Ready once the animal's name is filled and the care codes have loaded. The field checked for
    // readiness differs from the note being changed.
    checkLoaded(editor, note, [&editor] {
        return !editor->fieldEdit(CaseHoraireModel::Field::NomAnimal)->text().isEmpty()
               && !editor->model()->soinsCodes().isEmpty();
    }, QStringLiteral("appointment"));
    selectAllAndType(note, QStringLiteral("Brossage à l'arrivée"));
    saveAndReturn(editor);
    const std::optional<QJsonObject> stored =
        one(QStringLiteral("SELECT noteRDV FROM caseHoraire WHERE idCaseHoraire = ?"), {id});
    QVERIFY(stored);
    // The stored column must equal exactly the typed text, accented letters included.
    QCOMPARE(field(*stored, "noteRDV"), QStringLiteral("Brossage à l'arrivée"));
}

void TestEditorRoads::waitingListRemovalIsSeen()
{
    // The client of an appointment of the week shown is on the waiting list:
    // the save asks whether to take it off, "Oui" removes the entry, and
    // "Supprimé" is seen over the main screen for its whole time, then
    // "sauvegardé".
    const CalendarCaseHoraire *chosen = nullptr;
    // Unlike the appointment road, the chosen entry also needs a non-empty client id, since the
    // waiting-list rows are keyed by it.
    for (const CalendarCaseHoraire &entry : m_screen->state().calendarEntryListSingle) {
        if (entry.typeCase == QLatin1String("1") && entry.caseHoraire
            && !entry.caseHoraire->idClient.value_or(QString()).isEmpty()) {
            chosen = &entry;
            break;
        }
    }
    QVERIFY(chosen);
    const QString idClient = *chosen->caseHoraire->idClient;
    // Clearing the client's rows first leaves exactly one entry after the insert, whatever the
    // seed or earlier roads left.
    QVERIFY(m_store.exec(QStringLiteral("DELETE FROM attente WHERE accountId = ? AND idClient = ?"), {m_account, idClient}));
    // The client's single entry is inserted directly into the store, before the editor is opened.
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO attente (accountId, idClient, dateInscription, nomAnimal)"
                                        " VALUES (?, ?, '2026-01-05', 'Filou')"),
                         {m_account, idClient}));
    // The new entry's id is read back so the check at the end can confirm that this exact row was
    // deleted.
    const QString entry = field(*one(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ? AND idClient = ?"),
                                     {m_account, idClient}),
                                "idAttente");
    auto *editor = open<CaseHorairePage>(calendarAppointmentRequest(m_screen->state(), chosen->idCaseHoraire,
                                                                    chosen->caseHoraire->idToiletteur.value_or(QString()),
                                                                    chosen->from));
    QVERIFY(editor);
    // The same readiness as the appointment road, waited for inline because this road takes no
    // screenshot.
    QVERIFY(QTest::qWaitFor([editor] {
        return !editor->fieldEdit(CaseHoraireModel::Field::NomAnimal)->text().isEmpty()
               && !editor->model()->soinsCodes().isEmpty() && ScreenFixture::activeOverlays(editor) == 0;
    }, 10000));
    // The save is clicked directly; this road answers the dialog itself rather than going through
    // saveAndReturn.
    QTest::mouseClick(saveButtonOf(editor), Qt::LeftButton);
    OverlayDialog *question = nullptr;
    // The dialog is captured by assignment inside the wait, so it can be read and clicked
    // afterwards.
    QVERIFY(QTest::qWaitFor([&] { return (question = ScreenFixture::openDialog(editor)) != nullptr; }, 10000));
    // The dialog title must match character for character, line breaks included.
    QCOMPARE(ScreenFixture::labelText(question, QStringLiteral("dialogTitle")),
             QString::fromUtf8("Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?"));
    // No toast of an earlier step on screen: the removal's result shows at once, as the editor closes.
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(toastsOf(m_nav.get()).cbegin(), toastsOf(m_nav.get()).cend(),
                                          [](const QLabel *toast) { return toast->isVisible(); }),
                             7000);
    // "Oui" is clicked only after no toast is visible, so any toast seen afterwards comes from
    // this answer.
    QVERIFY(ScreenFixture::clickButton(question, QStringLiteral("Oui")));
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->top(), static_cast<Page *>(m_screen), 10000);
    QString why;
    // The two toasts are checked in order: "Supprimé" first, then "sauvegardé". On failure, `why`
    // carries the helper's explanation.
    QVERIFY2(ScreenFixture::toastIsSeenForItsTime(m_nav.get(), QString::fromUtf8("Supprimé"), &why), qPrintable(why));
    QVERIFY2(ScreenFixture::toastIsSeenForItsTime(m_nav.get(), QString::fromUtf8("sauvegardé"), &why), qPrintable(why));
    // The query must return no row: the entry created above is gone from the store.
    QVERIFY(!one(QStringLiteral("SELECT idAttente FROM attente WHERE idAttente = ?"), {entry}));
}

void TestEditorRoads::slot()
{
    // Picks the lowest idCaseHoraire of the account whose typeCase, read as an integer, lies
    // strictly between -90 and -5. For example, -6 qualifies, while -5 and -90 do not.
    const std::optional<QJsonObject> row = one(
        QStringLiteral("SELECT idCaseHoraire, idToiletteur, dateJour, hreDebut FROM caseHoraire"
                       " WHERE accountId = ? AND CAST(typeCase AS INTEGER) < -5 AND CAST(typeCase AS INTEGER) > -90"
                       " ORDER BY idCaseHoraire LIMIT 1"),
        {m_account});
    QVERIFY(row);
    const QString id = field(*row, "idCaseHoraire");
    // dateJour is parsed as an ISO date, and hreDebut is read as a number of hours.
    const QDate day = QDate::fromString(field(*row, "dateJour"), Qt::ISODate);
    const double start = field(*row, "hreDebut").toDouble();
    // Converts fractional hours to a time of day: 9.5 gives 34200 s, which is 09:30. The int cast
    // drops any fraction of a second.
    const QDateTime at(day, QTime(0, 0).addSecs(int(start * 3600)));
    auto *editor = open<CaseNaPage>(caseNaRequest(m_screen->state(), id, field(*row, "idToiletteur"), at));
    QVERIFY(editor);
    // Ready once the editor's list of types has loaded.
    checkLoaded(editor, editor->noteEdit(), [editor] { return !editor->model().types().isEmpty(); },
                QStringLiteral("slot"));
    // The note edit is fetched again for typing. It is the same accessor that checkLoaded probed.
    selectAllAndType(editor->noteEdit(), QStringLiteral("Formation à Laval"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT noteRDV FROM caseHoraire WHERE idCaseHoraire = ?"), {id}), "noteRDV"),
             QStringLiteral("Formation à Laval"));
}

void TestEditorRoads::client()
{
    const QJsonObject row =
        *one(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? ORDER BY idClient LIMIT 1"), {m_account});
    const QString id = field(row, "idClient");
    auto *editor = open<ClientPage>(clientRequest(m_screen->state(), id));
    QVERIFY(editor);
    QLineEdit *courriel = editor->fieldEdit(ClientModel::Field::Courriel);
    // Readiness is judged by the first name, while the field changed is the e-mail.
    checkLoaded(editor, courriel, [editor] { return !editor->fieldEdit(ClientModel::Field::Prenom)->text().isEmpty(); },
                QStringLiteral("client"));
    selectAllAndType(courriel, QStringLiteral("route@vostrel.test"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT courriel FROM client WHERE idClient = ?"), {id}), "courriel"),
             QStringLiteral("route@vostrel.test"));
}

void TestEditorRoads::animal()
{
    // The lowest animal of the account, with its owner's id, which animalRequest also takes.
    const QJsonObject row = *one(
        QStringLiteral("SELECT idAnimal, idClient FROM animal WHERE accountId = ? ORDER BY idAnimal LIMIT 1"),
        {m_account});
    const QString id = field(row, "idAnimal");
    auto *editor = open<AnimalPage>(animalRequest(m_screen->state(), id, field(row, "idClient")));
    QVERIFY(editor);
    // The note is found by object name, not through an accessor as in the other editors.
    auto *note = editor->findChild<QPlainTextEdit *>(QStringLiteral("noteAnimal"));
    QVERIFY(note);
    checkLoaded(editor, note, [editor] {
        return !editor->fieldEdit(AnimalModel::Field::NomAnimal)->text().isEmpty();
    }, QStringLiteral("animal"));
    selectAllAndType(note, QStringLiteral("Craint le séchoir"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT note FROM animal WHERE idAnimal = ?"), {id}), "note"),
             QStringLiteral("Craint le séchoir"));
}

void TestEditorRoads::waitingListEntry()
{
    const QJsonObject row =
        *one(QStringLiteral("SELECT idAttente FROM attente WHERE accountId = ? ORDER BY idAttente LIMIT 1"), {m_account});
    const QString id = field(row, "idAttente");
    auto *editor = open<AttentePage>(attenteRequest(m_screen->state(), id));
    QVERIFY(editor);
    // The note edited is the NoteDispo field, read back below from the noteDispo column.
    QPlainTextEdit *note = editor->noteEdit(AttenteModel::Field::NoteDispo);
    QVERIFY(note);
    checkLoaded(editor, note, [editor] {
        return !editor->fieldEdit(AttenteModel::Field::NomAnimal)->text().isEmpty();
    }, QStringLiteral("waitingList"));
    selectAllAndType(note, QStringLiteral("Libre les mardis"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT noteDispo FROM attente WHERE idAttente = ?"), {id}), "noteDispo"),
             QStringLiteral("Libre les mardis"));
}

void TestEditorRoads::careService()
{
    const QJsonObject row = *one(
        QStringLiteral("SELECT idSoins, codeSoins, nomEspece FROM soins WHERE accountId = ? ORDER BY idSoins LIMIT 1"),
        {m_account});
    const QString id = field(row, "idSoins");
    // Unlike most requests, soinsRequest takes no screen state, only the record's id, code and
    // species name.
    auto *editor = open<SoinsPage>(soinsRequest(id, field(row, "codeSoins"), field(row, "nomEspece")));
    QVERIFY(editor);
    QLineEdit *prix = editor->lineEdit(SoinsModel::Prix);
    checkLoaded(editor, prix, [editor] {
        // Besides the description being filled, the editor's breed loading must be finished.
        return !editor->lineEdit(SoinsModel::DescSoins)->text().isEmpty() && !editor->breedsBusy();
    }, QStringLiteral("careService"));
    selectAllAndType(prix, QStringLiteral("47.25"));
    saveAndReturn(editor);
    // The Prix field is stored in tarifExtra. It is compared as text, so "47.25" must come back
    // exactly as typed.
    QCOMPARE(field(*one(QStringLiteral("SELECT tarifExtra FROM soins WHERE idSoins = ?"), {id}), "tarifExtra"),
             QStringLiteral("47.25"));
}

void TestEditorRoads::breed()
{
    const QJsonObject row =
        *one(QStringLiteral("SELECT idRace FROM race WHERE accountId = ? ORDER BY idRace LIMIT 1"), {m_account});
    const QString id = field(row, "idRace");
    // Its English name, which the editor does not show, as another desk wrote it.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE race SET nomRaceEn = 'Maltese' WHERE idRace = ?"), {id}));
    auto *editor = open<RacePage>(raceRequest(id));
    QVERIFY(editor);
    QLineEdit *prix = editor->lineEdit(RaceModel::Prix);
    checkLoaded(editor, prix, [editor] { return !editor->lineEdit(RaceModel::Race)->text().isEmpty(); },
                QStringLiteral("breed"));
    // Another desk makes it inactive while this one changes its price.
    QVERIFY(m_store.exec(QStringLiteral("UPDATE race SET actif = '0' WHERE idRace = ?"), {id}));
    selectAllAndType(prix, QStringLiteral("12.50"));
    saveAndReturn(editor);
    const QJsonObject saved = *one(QStringLiteral("SELECT tarifExtra, nomRaceEn, actif FROM race WHERE idRace = ?"), {id});
    // The price change is saved, while the two columns changed elsewhere keep their values.
    QCOMPARE(field(saved, "tarifExtra"), QStringLiteral("12.50"));
    QCOMPARE(field(saved, "nomRaceEn"), QStringLiteral("Maltese"));
    QCOMPARE(field(saved, "actif"), QStringLiteral("0"));
}

void TestEditorRoads::parameters()
{
    // Opened by the screen's licence key rather than its state.
    auto *editor = open<ParamAppPage>(paramAppRequest(m_screen->globalLicenceKey()));
    QVERIFY(editor);
    auto *nom = editor->findChild<QPlainTextEdit *>(QStringLiteral("nomSalonEdit"));
    QVERIFY(nom);
    // Ready once the salon name field has been filled from the record.
    checkLoaded(editor, nom, [nom] { return !nom->toPlainText().isEmpty(); }, QStringLiteral("parameters"));
    selectAllAndType(nom, QStringLiteral("Pattes de velours à Laval"));
    saveAndReturn(editor);
    // The account's single paramApp row must hold the new name exactly as typed.
    QCOMPARE(field(*one(QStringLiteral("SELECT nomSalon FROM paramApp WHERE accountId = ?"), {m_account}), "nomSalon"),
             QStringLiteral("Pattes de velours à Laval"));
    // The main screen reads its parameters again.
    QTRY_COMPARE(m_screen->state().paramApp.value_or(ParamAppInfo()).nomSalon, QStringLiteral("Pattes de velours à Laval"));
}

void TestEditorRoads::expense()
{
    const QJsonObject row =
        *one(QStringLiteral("SELECT idDepense FROM depense WHERE accountId = ? ORDER BY idDepense LIMIT 1"), {m_account});
    // The lowest expense of the account.
    const QString id = field(row, "idDepense");
    auto *editor = open<DepensePage>(depenseRequest(m_screen->state(), id));
    QVERIFY(editor);
    auto *refNum = editor->findChild<QLineEdit *>(QStringLiteral("refNum"));
    auto *montant = editor->findChild<QLineEdit *>(QStringLiteral("montant"));
    QVERIFY(refNum && montant);
    // Readiness is judged by the amount being filled, while the field changed is the reference
    // number.
    checkLoaded(editor, refNum, [montant] { return !montant->text().isEmpty(); }, QStringLiteral("expense"));
    selectAllAndType(refNum, QStringLiteral("F-2024-117"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT refNum FROM depense WHERE idDepense = ?"), {id}), "refNum"),
             QStringLiteral("F-2024-117"));
}

void TestEditorRoads::scheduleTemplate()
{
    const QJsonObject row = *one(
        QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire WHERE accountId = ? ORDER BY idModeleHoraire LIMIT 1"),
        {m_account});
    const QString id = field(row, "idModeleHoraire");
    // The template editor's description field is saved to the nomModele column.
    auto *editor = open<ModeleHorairePage>(modeleHoraireRequest(m_screen->state(), id));
    QVERIFY(editor);
    QLineEdit *description = editor->descriptionEdit();
    checkLoaded(editor, description, [description] { return !description->text().isEmpty(); },
                QStringLiteral("scheduleTemplate"));
    selectAllAndType(description, QStringLiteral("Horaire des Fêtes"));
    saveAndReturn(editor);
    QCOMPARE(field(*one(QStringLiteral("SELECT nomModele FROM modeleHoraire WHERE idModeleHoraire = ?"), {id}),
                   "nomModele"),
             QStringLiteral("Horaire des Fêtes"));
}

void TestEditorRoads::templateApplication()
{
    // Opened from a groomer's cell: the template goes to that groomer's calendar.
    MainCalendarState &state = m_screen->state();
    // At least two employees are required. The first one is written straight into the screen's
    // state as the cell's employee, and that change stays in the state after this road.
    QVERIFY(state.employeeLists.ids.size() > 1);
    state.cellEmployeeId = state.employeeLists.ids.first();
    // Sixty days ahead. The week checked runs from `from` through from+6, seven days inclusive.
    const QDate from = QDate::currentDate().addDays(60);
    auto *editor = open<HorairePage>(horaireRequest(state, QDateTime(from, QTime(9, 0))));
    QVERIFY(editor);
    // Counts the chosen employee's rows with negative typeCase in that week. The ISO date strings
    // compare in the same order as the dates they hold.
    const auto countSlots = [&] {
        return one(QStringLiteral("SELECT COUNT(*) AS n FROM caseHoraire WHERE accountId = ? AND idToiletteur = ?"
                                  " AND dateJour >= ? AND dateJour <= ? AND CAST(typeCase AS INTEGER) < 0"),
                   {m_account, state.cellEmployeeId, from.toString(Qt::ISODate), from.addDays(6).toString(Qt::ISODate)})
            ->value(QStringLiteral("n")).toVariant().toInt();
    };
    // The count is taken before the editor saves, so the final check looks for rows the save
    // added.
    const int before = countSlots();
    // Ready once there is more than one template choice.
    checkLoaded(editor, editor->templateField()->edit(), [editor] { return editor->model().templateChoices().size() > 1; },
                QStringLiteral("templateApplication"));
    // The first template, chosen from its menu as a user does.
    QTest::mouseClick(editor->templateField()->endButton(), Qt::LeftButton);
    // The menu is found by its object name under the template field, after the end button has been
    // clicked.
    auto *menu = editor->templateField()->findChild<QMenu *>(QStringLiteral("fieldMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The first action is triggered directly, and the menu is then closed by hand.
    menu->actions().first()->trigger();
    menu->close();
    // Choosing a template must not leave the model in removal mode.
    QVERIFY(!editor->model().isRemoval());
    // A week from the day handed to the screen: "Date fin" chosen in its picker.
    QTest::mouseClick(editor->endField()->edit(), Qt::LeftButton);
    // The end field's click opens a dialog over the editor holding a calendar.
    OverlayDialog *picker = ScreenFixture::openDialog(editor);
    QVERIFY(picker);
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    // The date is set on the calendar widget itself, then confirmed with the dialog's OK button.
    calendar->setSelectedDate(from.addDays(6));
    QVERIFY(ScreenFixture::clickButton(picker, QStringLiteral("OK")));
    // The end field must show the chosen day as an ISO date before the save.
    QTRY_COMPARE(editor->endField()->edit()->text(), from.addDays(6).toString(Qt::ISODate));
    saveAndReturn(editor);
    // Strictly more rows in the week than before means the template was applied to the chosen
    // employee.
    QTRY_VERIFY_WITH_TIMEOUT(countSlots() > before, 10000);
}

void TestEditorRoads::exportScreen()
{
    RecordingUrlLauncher launcher;
    // The recording launcher is installed for this road only and is unset before the export screen
    // closes.
    UrlLauncher::setInstance(&launcher);
    auto *editor = open<ExportPage>(exportRequest(m_screen->state()));
    QVERIFY(editor);
    auto *extraction = editor->findChild<QLineEdit *>(QStringLiteral("extraction"));
    QVERIFY(extraction);
    // Ready once more than four extraction kinds are listed.
    checkLoaded(editor, extraction, [editor] { return editor->model().kinds().size() > 4; }, QStringLiteral("export"));
    // "Liste clients" from the "Extraction" menu, then the export.
    auto *menuButton = editor->findChild<QToolButton *>(QStringLiteral("extractionMenu"));
    QVERIFY(menuButton && menuButton->menu());
    // The menu is handled from a zero-delay timer. Clicking a tool button with a menu can run the
    // menu's own event loop until it closes, and the timer fires inside that loop.
    QTimer::singleShot(0, this, [menuButton] {
        QMenu *menu = menuButton->menu();
        QTRY_VERIFY(menu->isVisible());
        for (QAction *action : menu->actions()) {
            // Every action with this exact text is triggered.
            if (action->text() == QStringLiteral("Liste clients"))
                action->trigger();
        }
        menu->close();
    });
    QTest::mouseClick(menuButton, Qt::LeftButton);
    // Confirms the model took the chosen extraction before the export is clicked.
    QTRY_COMPARE(editor->model().extraction(), QStringLiteral("Liste clients"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("exportAction")), Qt::LeftButton);
    // The expected file is in the documents folder, named by the model's file name.
    const QString path = documentsFilePath(editor->model().fileName());
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(path), qPrintable(path), 10000);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file is decoded as windows-1252 before the lines are counted.
    QStringDecoder decoder("windows-1252");
    const QString text = decoder.decode(written.readAll());
    // Every demo client is a line of the file, the edited one among them.
    QVERIFY(text.count(QLatin1Char('\n')) > 3);
    UrlLauncher::setInstance(nullptr);
    // The export screen closes by its back arrow: the main screen reloads nothing.
    QTest::mouseClick(editor->findChild<QAbstractButton *>(QStringLiteral("exportBack")), Qt::LeftButton);
    // The road ends with the main screen on top again, as init expects of the next road.
    QTRY_COMPARE(m_nav->top(), static_cast<Page *>(m_screen));
}

QTEST_MAIN(TestEditorRoads)
#include "tst_editorRoads.moc"
