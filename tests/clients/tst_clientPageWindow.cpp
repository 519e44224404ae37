// The client editor in a real window, against the scripted responder: its
// loading overlays after a save or "+" started from "Animaux" or "RDV", after
// "Inactif", a refused save and the load (nothing left covering "Infos", the keys
// reach the fields), what the overlay draws over the form, the rows of the form
// when a message shows under one field, and the birthday picker's heading.
#include "clientPageFixture.h"
#include "scriptedResponder.h"
#include "screenFixture.h"
#include "screenshot.h"

#include "clients/animalPage.h"
#include "clients/clientPage.h"
#include "widgets/loadingOverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ClientData;
using namespace ScreenFixture;
using Field = ClientModel::Field;
using Flag = ClientModel::Flag;

namespace {

// The script names the responder answers for: a client opened with id "0" saves through kInsert
// and any other id through kUpdate, as nothingStaysOverInfos picks when it sets the canned answer.
const QString kUpdate = QStringLiteral("updateClientV1.php");
const QString kInsert = QStringLiteral("insertClientV2.php");

using Opened = OpenedClientPage;

// Builds a QString from a UTF-8 literal; the tests use it for the accented texts they type and
// compare, such as "Léa" and "doublon de téléphone".
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// What the window shows at a point of `widget`.
QColor shownAt(QWidget *widget, const QPoint &point)
{
    // The whole window is grabbed rather than the widget alone, so whatever is painted over the
    // widget, such as the loading overlay, shows in the sampled colour.
    QWidget *window = widget->window();
    const QImage image = window->grab().toImage();
    // The grabbed image is in device pixels, so logical coordinates are scaled by the ratio: at a
    // ratio of 2, the logical point (10, 15) reads pixel (20, 30).
    const qreal ratio = window->devicePixelRatioF();
    const QPoint at = widget->mapTo(window, point);
    return image.pixelColor(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)));
}

// Inclusive tolerance on an absolute difference: near(98, 100, 2) holds and near(97, 100, 2) does
// not.
bool near(int value, int expected, int tolerance)
{
    return std::abs(value - expected) <= tolerance;
}

} // namespace

// Each test opens one client page in a navigator window that init shows and cleanup tears down,
// with the scripted responder answering every service request the page sends.
class TestClientPageWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void nothingStaysOverInfos_data();
    void nothingStaysOverInfos();
    void keysReachTheFields_data();
    void keysReachTheFields();
    void overlayDimsTheFormUnderAPurpleIndicator();
    void rowsStayAlignedUnderAMessage_data();
    void rowsStayAlignedUnderAMessage();
    void birthdayHeadingShowsTheChosenDate_data();
    void birthdayHeadingShowsTheChosenDate();

private:
    Opened *open(const QString &idClient);
    void waitForLists() const;
    void tapTab(int index);
    // A point of the form beside its fields, where only its background shows.
    QPoint formMargin() const;
    // Tabs to the first text field that takes typing and types a letter into it
    // with the keyboard of the window; false when no key reaches one.
    bool typeIntoAField();

    // Parented to the test object, but cleanup deletes it after each test function so that the
    // next one starts with a fresh script.
    ScriptedResponder *m_responder = nullptr;
    std::unique_ptr<Navigator> m_nav;
    // Holds the page opened by open(); a second call replaces it.
    std::unique_ptr<Opened> m_opened;
    // Created in each init and deleted in cleanup, so its texts hold only the toasts of the
    // current test function.
    ToastRecorder *m_toasts = nullptr;
};

void TestClientPageWindow::init()
{
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // The editor's default answers are installed first; tests then override single scripts with
    // answer(), which must happen before the request that reads them is sent.
    answerClientEditor(*m_responder);
    // The window must be active: the key clicks go to its QWindow and only reach the focused
    // widget of the active window.
    m_nav.reset(showNavigator(QSize(900, 760)));
    QVERIFY(m_nav->isActiveWindow());
    m_toasts = new ToastRecorder;
}

void TestClientPageWindow::cleanup()
{
    // The recorder goes first and the responder last, after the window and the page that send it
    // requests.
    delete m_toasts;
    m_toasts = nullptr;
    m_nav.reset();
    m_opened.reset();
    delete m_responder;
    m_responder = nullptr;
}

Opened *TestClientPageWindow::open(const QString &idClient)
{
    // Each call makes a new holder, and the navigator receives the page through pushClientPage.
    m_opened = std::make_unique<Opened>();
    Opened *opened = m_opened.get();
    pushClientPage(m_nav.get(), opened, idClient);
    // open returns only once the animals and appointments lists are settled, so each test starts
    // from a still form.
    waitForLists();
    return opened;
}

void TestClientPageWindow::waitForLists() const
{
    ClientPage *page = m_opened->page;
    (void)QTest::qWaitFor([page] {
        return !page->model()->isAnimalsLoading() && !page->model()->isAppointmentsLoading()
               && !page->isAnimalsWaiting() && !page->isAppointmentsWaiting();
    });
}

void TestClientPageWindow::tapTab(int index)
{
    QTabBar *bar = m_opened->page->tabs()->tabBar();
    // Clicks the centre of the tab's rectangle, as a user would, so the tab bar's own click
    // handling runs rather than a direct index change.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    // A failed comparison records the failure and returns from this helper only.
    QCOMPARE(m_opened->page->tabs()->currentIndex(), index);
}

QPoint TestClientPageWindow::formMargin() const
{
    QWidget *form = m_opened->page->findChild<QWidget *>(QStringLiteral("form"));
    // The form's point sits at x = 2, 4 pixels below the top of the Prenom field, mapped into the
    // overlay's parent, which is the widget shownAt samples.
    QWidget *nom = m_opened->page->fieldEdit(Field::Prenom);
    return form->mapTo(m_opened->page->overlay()->parentWidget(), QPoint(2, nom->mapTo(form, QPoint(0, 0)).y() + 4));
}

bool TestClientPageWindow::typeIntoAField()
{
    QWindow *window = m_nav->windowHandle();
    // Up to 30 Tab presses. The focus widget is checked before each Tab, so a field that already
    // has the focus takes the letter without moving on. Hidden or read-only line edits are passed
    // over.
    for (int i = 0; i < 30; ++i) {
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (edit && edit->isVisible() && !edit->isReadOnly()) {
            const QString before = edit->text();
            // The key goes to the window handle, so it follows the window's real focus, not a
            // widget the test picks.
            QTest::keyClick(window, 'x');
            // Only the first editable field is tried: the text must have changed and must hold an
            // 'x'.
            return edit->text() != before && edit->text().contains(QLatin1Char('x'));
        }
        QTest::keyClick(window, Qt::Key_Tab);
    }
    return false;
}

// ---- The overlay on every tab ------------------------------------------------

void TestClientPageWindow::nothingStaysOverInfos_data()
{
    QTest::addColumn<QString>("idClient");
    // 1 is the "Animaux" tab and 2 is "RDV".
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("swipeToRdv"); // reaching "RDV" without the tab bar keeps the "+" shown
    QTest::addColumn<QString>("action");  // "save" or "plus"
    QTest::addColumn<QByteArray>("answer");
    // "doublon" and "refus" are update answers for client 12. "succes~77" answers the insert of a
    // new client ("0"). The last row taps "Animaux" and then moves to "RDV" without the tab bar.
    QTest::newRow("refused save from Animaux") << "12" << 1 << false << "save" << QByteArray("doublon");
    QTest::newRow("refused save from RDV") << "12" << 2 << false << "save" << QByteArray("doublon");
    QTest::newRow("failed save from Animaux") << "12" << 1 << false << "save" << QByteArray("refus");
    QTest::newRow("+ of a new client from Animaux") << "0" << 1 << false << "plus" << QByteArray("succes~77");
    QTest::newRow("+ of a new client from RDV") << "0" << 1 << true << "plus" << QByteArray("succes~77");
}

void TestClientPageWindow::nothingStaysOverInfos()
{
    QFETCH(QString, idClient);
    QFETCH(int, tab);
    QFETCH(bool, swipeToRdv);
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);
    ClientPage *page = open(idClient)->page;
    // Sampled before any edit, while nothing covers the form, so the final comparison shows
    // whether the overlay left any tint behind.
    const QColor background = shownAt(page->overlay()->parentWidget(), formMargin());
    // A new client gets a first name, a last name and a cell number; client 12 gets one more
    // letter in its last name.
    if (idClient == QLatin1String("0")) {
        typeText(page->fieldEdit(Field::Prenom), u("Léa"));
        typeText(page->fieldEdit(Field::Nom), QStringLiteral("Roy"));
        typeText(page->fieldEdit(Field::Cellulaire), QStringLiteral("5145550000"));
    } else {
        typeText(page->fieldEdit(Field::Nom), QStringLiteral("s"));
    }
    // The answer is scripted before the tab change and the action, so it is in place for the
    // request the action sends: the insert for "0", the update otherwise.
    m_responder->answer(idClient == QLatin1String("0") ? kInsert : kUpdate, CannedAnswer::text(answer));
    tapTab(tab);
    if (swipeToRdv)
        page->tabs()->setCurrentIndex(2);
    waitForLists();

    if (action == QLatin1String("save")) {
        QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        // A refusal waits for "OK" on top; once read, it goes.
        OverlayDialog *failure = ScreenFixture::failureAlertOnTop(
            m_nav.get(), answer.startsWith("doublon") ? u("doublon de téléphone")
                                                      : QStringLiteral("Erreur de sauvegarde") + QString::fromUtf8(answer));
        QVERIFY(failure);
        QVERIFY(ScreenFixture::clickButton(failure, QStringLiteral("OK")));
    } else {
        // The "+" button must be showing on the list tab; tapping it pushes an AnimalPage, and
        // leaving that page brings the client page back to the top.
        QVERIFY(page->fab()->isVisible());
        QTest::mouseClick(page->fab(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AnimalPage *>(m_nav->top()));
        qobject_cast<AnimalPage *>(m_nav->top())->onLeavePage();
        QTRY_COMPARE(m_nav->top(), page);
    }
    // Whichever path ran, the model has stopped loading and the lists have settled before the
    // return to "Infos".
    QVERIFY(!page->model()->isLoading());
    waitForLists();

    // Back on "Infos": nothing covers the form, and the keys reach its fields.
    tapTab(0);
    QVERIFY(!page->overlay()->isActive());
    QVERIFY(!page->overlay()->isVisible());
    // One screenshot per row, named after the action and the tab, e.g.
    // "clientPageWindow-infos-after-save-2.png".
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("clientPageWindow-infos-after-%1-%2.png").arg(action).arg(tab));
    // Exact equality with the colour sampled at the start: no dimming may remain over the form.
    QCOMPARE(shownAt(page->overlay()->parentWidget(), formMargin()), background);
    QVERIFY(typeIntoAField());
}

void TestClientPageWindow::keysReachTheFields_data()
{
    // "load" and "late load" only open the page; the other roads act on it first and name the
    // widget that should end up with the focus.
    QTest::addColumn<QString>("road");
    QTest::newRow("the load") << "load";
    QTest::newRow("the load answered after the lists") << "late load";
    QTest::newRow("Inactif") << "inactif";
    QTest::newRow("a refused save") << "refused";
    QTest::newRow("an invalid form") << "invalid";
}

void TestClientPageWindow::keysReachTheFields()
{
    QFETCH(QString, road);
    if (road == QLatin1String("late load")) {
        // The lists are shown when the client fills the form, which asks for them again.
        CannedAnswer late = CannedAnswer::json(json({client12()}));
        late.delayMs = 300;
        m_responder->answer(QStringLiteral("getClientById.php"), late);
    }
    ClientPage *page = open(QStringLiteral("12"))->page;
    QWidget *expectedFocus = nullptr;
    if (road == QLatin1String("inactif")) {
        QCheckBox *box = page->checkBox(Flag::Inactif);
        // Clicks 8 pixels from the box's left edge at half its height, which is where a check
        // box's indicator usually sits.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        expectedFocus = box;
    } else if (road == QLatin1String("refused")) {
        m_responder->answer(kUpdate, CannedAnswer::text("doublon"));
        QLineEdit *nom = page->fieldEdit(Field::Nom);
        QTest::mouseClick(nom, Qt::LeftButton);
        typeText(nom, QStringLiteral("s"));
        // Called directly, so the focus stays on the Nom field where the click left it.
        page->saveClient(); // as the app bar does, without taking the focus from the field
        // The refusal waits for "OK"; once read, the field has the focus again.
        OverlayDialog *failure = ScreenFixture::failureAlertOnTop(m_nav.get(), u("doublon de téléphone"));
        QVERIFY(failure);
        QVERIFY(ScreenFixture::clickButton(failure, QStringLiteral("OK")));
        expectedFocus = nom;
    } else if (road == QLatin1String("invalid")) {
        QLineEdit *prenom = page->fieldEdit(Field::Prenom);
        QTest::mouseClick(prenom, Qt::LeftButton);
        prenom->selectAll();
        // The Backspace goes to the window, so it reaches the focused Prenom field and clears all
        // of its selected text.
        QTest::keyClick(m_nav->windowHandle(), Qt::Key_Backspace);
        QCOMPARE(page->model()->text(Field::Prenom), QString());
        page->saveClient();
        // Exactly one toast is expected, with this text.
        QTRY_COMPARE(m_toasts->texts, QStringList{u("Certains champs sont invalides")});
        expectedFocus = prenom;
    }
    waitForLists();
    // Both waits run: the lists must have stopped loading and every service request must have been
    // answered and shown.
    QVERIFY(serviceRequestsSettle()); // the lists' answers are shown
    // Lets any focus change queued by those answers take place before the focus is read.
    QCoreApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    // On failure, the message names the class of the focus widget, or "none".
    QVERIFY2(!qobject_cast<LoadingOverlay *>(focus), focus ? focus->metaObject()->className() : "none");
    QVERIFY(!focus || focus->isVisible());
    // The load roads set no expected widget and check only that the focus is not the overlay and
    // is visible.
    if (expectedFocus)
        QCOMPARE(focus, expectedFocus);
    if (road == QLatin1String("inactif")) {
        // Space on the box that keeps the focus unticks it again.
        QTest::keyClick(m_nav->windowHandle(), Qt::Key_Space);
        QVERIFY(!page->checkBox(Flag::Inactif)->isChecked());
    }
    QVERIFY(typeIntoAField());
}

void TestClientPageWindow::overlayDimsTheFormUnderAPurpleIndicator()
{
    ClientPage *page = open(QStringLiteral("12"))->page;
    LoadingOverlay *overlay = page->overlay();
    QWidget *covered = overlay->parentWidget();
    const QColor before = shownAt(covered, formMargin());
    CannedAnswer never;
    // An answer that never comes keeps the save pending, so the overlay stays up while the test
    // samples it.
    never.never = true;
    m_responder->answer(kUpdate, never);
    typeText(page->fieldEdit(Field::Nom), QStringLiteral("s"));
    page->saveClient();
    QTRY_VERIFY(overlay->isVisible());
    // Exactly one update request has been sent, confirming the overlay belongs to this save.
    QTRY_COMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("clientPageWindow-saving.png"));
    // Dimmed: every channel at 60 % of what the form shows (a black layer at 0.4).
    const QColor dimmed = shownAt(covered, formMargin());
    // Each channel must be within 2 of 0.6 times its earlier value: a background channel of 255
    // must read from 151 to 155.
    QVERIFY2(near(dimmed.red(), qRound(before.red() * 0.6), 2) && near(dimmed.green(), qRound(before.green() * 0.6), 2)
                 && near(dimmed.blue(), qRound(before.blue() * 0.6), 2),
             qPrintable(QStringLiteral("%1 over %2").arg(dimmed.name(), before.name())));
    // The indicator in the middle is drawn in 0xFF800080.
    QWidget *window = page->window();
    const QImage image = window->grab().toImage();
    const qreal ratio = window->devicePixelRatioF();
    const QPoint centre = overlay->mapTo(window, overlay->rect().center());
    int purple = 0;
    // Scans a 49 x 49 square of logical points around the overlay's centre, 2401 samples. At a
    // ratio of 2, every other device pixel is read.
    for (int y = centre.y() - 24; y <= centre.y() + 24; ++y) {
        for (int x = centre.x() - 24; x <= centre.x() + 24; ++x) {
            const QColor c = image.pixelColor(QPoint(qRound(x * ratio), qRound(y * ratio)));
            // A pixel counts when its red and blue channels are within 6 of 0x80 and its green
            // channel is within 6 of 0.
            if (near(c.red(), 0x80, 6) && near(c.green(), 0, 6) && near(c.blue(), 0x80, 6))
                ++purple;
        }
    }
    QVERIFY2(purple > 40, qPrintable(QString::number(purple)));
    // The form takes no key while it waits.
    QCOMPARE(QApplication::focusWidget(), overlay);
}

// ---- The form's rows -----------------------------------------------------------

void TestClientPageWindow::rowsStayAlignedUnderAMessage_data()
{
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("fixe");
    QTest::addColumn<QString>("cellulaire");
    // The value must equal the failing field's object name, as the comparison with objectName()
    // shows. Each row leaves exactly one field failing: an empty first name, an empty last name, a
    // six-digit home number, or letters in the cell number.
    QTest::addColumn<QString>("failing"); // the one field with a message
    QTest::newRow("prénom") << "" << "Roy" << "" << "5145550000" << "prenom";
    QTest::newRow("nom") << u("Léa") << "" << "" << "5145550000" << "nom";
    QTest::newRow("fixe") << u("Léa") << "Roy" << "514555" << "5145550000" << "fixe";
    QTest::newRow("cellulaire") << u("Léa") << "Roy" << "5145550000" << "51455500ab" << "cellulaire";
}

void TestClientPageWindow::rowsStayAlignedUnderAMessage()
{
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, fixe);
    QFETCH(QString, cellulaire);
    QFETCH(QString, failing);
    ClientPage *page = open(QStringLiteral("0"))->page;
    const std::pair<Field, QString> fields[] = {{Field::Prenom, prenom}, {Field::Nom, nom}, {Field::Fixe, fixe},
                                                {Field::Cellulaire, cellulaire}};
    // Empty strings are typed as well, so every field of the new client is set by the row.
    for (const auto &[field, text] : fields)
        typeText(page->fieldEdit(field), text);
    QWidget *window = page->window();
    // Both measures are in window coordinates, so widgets in different layouts compare directly.
    const auto top = [window](QWidget *widget) { return widget->mapTo(window, QPoint(0, 0)).y(); };
    const auto bottom = [window](QWidget *widget) { return widget->mapTo(window, QPoint(0, widget->height())).y(); };
    // Where each field sits under its label before the save.
    QHash<Field, int> gap;
    for (const auto &[field, text] : fields) {
        // Each label is found by its field's object name with a "label_" prefix, e.g.
        // "label_prenom".
        QWidget *label = page->findChild<QLabel *>(QStringLiteral("label_") + page->fieldEdit(field)->objectName());
        gap.insert(field, top(page->fieldEdit(field)) - bottom(label));
    }
    page->saveClient();
    // The nested conditional maps the failing name to its Field; any name other than the first
    // three means Cellulaire.
    QTRY_VERIFY(page->fieldMessage(failing == QLatin1String("prenom") ? Field::Prenom
                                   : failing == QLatin1String("nom")  ? Field::Nom
                                   : failing == QLatin1String("fixe") ? Field::Fixe
                                                                      : Field::Cellulaire)
                    ->isVisible());
    // Waits for the layout to settle after the message appears, before any position is measured.
    ScreenFixture::settleWindow(window);
    saveScreenshot(window, QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("clientPageWindow-message-%1.png").arg(failing));
    // The first row holds Prenom and Nom, the second Fixe and Cellulaire.
    for (const auto &[left, right] : {std::pair(Field::Prenom, Field::Nom), std::pair(Field::Fixe, Field::Cellulaire)}) {
        // The two boxes of a row side by side, each under its own label.
        QCOMPARE(top(page->fieldEdit(left)), top(page->fieldEdit(right)));
        for (Field field : {left, right}) {
            QLineEdit *edit = page->fieldEdit(field);
            QWidget *label = page->findChild<QLabel *>(QStringLiteral("label_") + edit->objectName());
            // The gap between label and field must equal the gap measured before the save, so a
            // message may not push a field away from its label.
            QCOMPARE(top(edit) - bottom(label), gap.value(field));
            QLabel *message = page->fieldMessage(field);
            if (edit->objectName() == failing) {
                QVERIFY(message->isVisible());
                QVERIFY(!message->text().isEmpty());
                // Under its own field, in its own column.
                QVERIFY(top(message) >= bottom(edit));
                const int x = message->mapTo(window, QPoint(0, 0)).x();
                // The message may start up to 40 pixels left of its label but must start left of
                // its field's right edge, which keeps it in that field's column.
                QVERIFY(x >= label->mapTo(window, QPoint(0, 0)).x() - 40);
                QVERIFY(x < edit->mapTo(window, QPoint(edit->width(), 0)).x());
            } else {
                // Every other field's message stays hidden.
                QVERIFY(!message->isVisible());
            }
        }
    }
}

// ---- The birthday picker -------------------------------------------------------

void TestClientPageWindow::birthdayHeadingShowsTheChosenDate_data()
{
    QTest::addColumn<QStringList>("moves"); // "next", "previous", "month:<n>", "year:<n>"
    QTest::addColumn<QDate>("chosen");
    // For a new client the picker opens on 1 January 2000, as the first heading check shows.
    // Moving by month keeps day 1, and "day:<n>" picks a day in the month shown.
    QTest::newRow("next month") << QStringList{"next"} << QDate(2000, 2, 1);
    QTest::newRow("previous month") << QStringList{"previous"} << QDate(1999, 12, 1);
    QTest::newRow("month from the menu") << QStringList{"month:7"} << QDate(2000, 7, 1);
    QTest::newRow("year typed") << QStringList{"year:1985"} << QDate(1985, 1, 1);
    QTest::newRow("year then month") << QStringList{"year:1985", "month:3"} << QDate(1985, 3, 1);
    QTest::newRow("then a day") << QStringList{"year:1985", "month:3", "day:7"} << QDate(1985, 3, 7);
}

void TestClientPageWindow::birthdayHeadingShowsTheChosenDate()
{
    QFETCH(QStringList, moves);
    QFETCH(QDate, chosen);
    ClientPage *page = open(QStringLiteral("0"))->page;
    QLineEdit *anniversaire = page->fieldEdit(Field::Anniversaire);
    QTest::mouseClick(anniversaire, Qt::LeftButton);
    // Clicking the birthday field opens the picker as an overlay dialog over the page.
    OverlayDialog *picker = openDialog(page);
    QVERIFY(picker);
    auto *heading = picker->findChild<QLabel *>(QStringLiteral("datePickerHeading"));
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
    QVERIFY(heading && calendar);
    QCOMPARE(heading->text(), u("sam. 1 janvier 2000"));
    for (const QString &move : moves) {
        const QString value = move.section(QLatin1Char(':'), 1);
        if (move == QLatin1String("next") || move == QLatin1String("previous")) {
            // The object names that Qt's calendar gives its header buttons and its year spin box.
            auto *arrow = calendar->findChild<QToolButton *>(move == QLatin1String("next")
                                                                 ? QStringLiteral("qt_calendar_nextmonth")
                                                                 : QStringLiteral("qt_calendar_prevmonth"));
            QTest::mouseClick(arrow, Qt::LeftButton);
        } else if (move.startsWith(QLatin1String("month:"))) {
            auto *button = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
            QMenu *menu = button->menu();
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                // Month actions carry their number as data, so "month:7" triggers the action with
                // data 7.
                if (action->data().toInt() == value.toInt())
                    action->trigger();
            }
        } else if (move.startsWith(QLatin1String("year:"))) {
            auto *button = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
            QTest::mouseClick(button, Qt::LeftButton);
            auto *year = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
            // The spin box appears only after the year button is clicked; Return commits the typed
            // year.
            QTRY_VERIFY(year->isVisible());
            year->selectAll();
            QTest::keyClicks(year, value);
            QTest::keyClick(year, Qt::Key_Return);
        } else if (move.startsWith(QLatin1String("day:"))) {
            // Selects a day in the month the calendar shows: after "year:1985" and "month:3",
            // "day:7" gives 7 March 1985.
            calendar->setSelectedDate(QDate(calendar->yearShown(), calendar->monthShown(), value.toInt()));
        }
    }
    QCOMPARE(calendar->yearShown(), chosen.year());
    QCOMPARE(calendar->monthShown(), chosen.month());
    saveScreenshot(page->window(), QStringLiteral(VOSTREL_SCREENSHOT_DIR),
                   QStringLiteral("clientPageWindow-picker-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                             .replace(QLatin1Char(' '), QLatin1Char('-'))));
    // The heading names the date that "OK" confirms.
    const QLocale french(QLocale::French, QLocale::Canada);
    // The same format gives the first heading, e.g. "sam. 1 janvier 2000".
    QCOMPARE(heading->text(), french.toString(chosen, QStringLiteral("ddd d MMMM yyyy")));
    QVERIFY(clickButton(picker, QStringLiteral("OK")));
    // "OK" writes the date in ISO form, e.g. 1985-03-07.
    QTRY_COMPARE(anniversaire->text(), chosen.toString(Qt::ISODate));
}

QTEST_MAIN(TestClientPageWindow)
#include "tst_clientPageWindow.moc"
