/*
 * Tests the overlay dialogs, the password prompt, the toasts and the window-shape helpers against
 * a real 800 by 600 top-level window. init builds that window with a title label and a focused
 * line edit, and cleanup destroys it, so every test function starts from a fresh window whose
 * focus sits in that field. Tests open dialogs through the show helpers, find them with
 * OverlayDialog::openDialogs through onlyDialog, and drive them with simulated clicks and keys
 * while counting how often the passed callbacks run. Toast tests use ScreenFixture helpers to find
 * the visible toast labels and the one on top, and read each toast's child timer named toastTimer.
 * Data-driven cases pair a _data function that declares columns and rows with a test that fetches
 * them.
 */
#include "service/serviceClient.h"
#include "widgets/dialogs.h"
#include "widgets/navigation.h"
#include "widgets/notificationBar.h"
#include "screenFixture.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

using ScreenFixture::isOnTop;
using ScreenFixture::onlyToastOnTop;
using ScreenFixture::visibleToasts;

// Collects the captions in the order buttons() returns them, so comparing against a QStringList
// checks both the labels and their order.
QStringList buttonTexts(const OverlayDialog *dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog->buttons())
        texts.append(button->text());
    return texts;
}

// Returns the first button whose caption equals text exactly, or nullptr when none matches;
// callers use the result without a null check.
QPushButton *buttonNamed(const OverlayDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Saves a grab of the window into a screenshots folder beside the application directory, creating
// that folder first so the save has somewhere to write. A QVERIFY inside this void helper returns
// only from the helper, so a failed save is recorded while the calling test goes on.
void saveScreenshot(QWidget *window, const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(window->grab().save(dir.absoluteFilePath(name)));
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void simpleAlert();
    void confirmRunsItsActionAfterClosing();
    void confirmCancelRunsNothing();
    void doubleActionButtons_data();
    void doubleActionButtons();
    void doubleActionRunsTheChosenAction();
    void tapOutsideRunsNothing();
    void escapeClosesWithoutAction();
    void backActionClosesTheDialogFirst();
    void closedScreenRunsNothing();
    void actionMayOpenAnotherDialog();
    void textsArePlain();
    void keysStayInTheDialog();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void failureAlertWaitsForOk();
    void leavingPageOpensNoDialog();

    void passwordWrongThenRight();
    void passwordCases_data();
    void passwordCases();
    void passwordCancelAndOutside();
    void passwordEnterKey();

    void toastsTakeTheirTurns_data();
    void toastsTakeTheirTurns();
    void newerDayHintTakesThePlaceOfTheShownOne();
    void toastLooks();
    void toastOfAClosedScreenStillShows();
    void lastWordOfAClosingPageShowsOverThePageBeneath_data();
    void lastWordOfAClosingPageShowsOverThePageBeneath();
    void toastStaysBeneathAnOpenDialog_data();
    void toastStaysBeneathAnOpenDialog();
    void bottomToast();
    void bottomToastClosesWhenCovered_data();
    void bottomToastClosesWhenCovered();
    void shortTextStaysOnOneLine_data();
    void shortTextStaysOnOneLine();

    void isTabletBySize_data();
    void isTabletBySize();
    void windowShape();
    void closeKeyboardTakesTheFocus();

private:
    // Returns a dialog only when exactly one is open on the window; with none, or with two or
    // more, it returns nullptr, so QVERIFY(onlyDialog()) also catches a dialog that was stacked on
    // another instead of replacing it.
    OverlayDialog *onlyDialog() const
    {
        const QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_window.get());
        return open.size() == 1 ? open.first() : nullptr;
    }

    // Owned test window, rebuilt by init and destroyed by cleanup; the dialogs and toasts the
    // tests look for are found among its children and go with it.
    std::unique_ptr<QWidget> m_window;
    // Non-owning pointer to the line edit held by the window's layout; it dangles after cleanup
    // until the next init sets it again.
    QLineEdit *m_beneath = nullptr;
};

void TestDialogs::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->setStyleSheet(QStringLiteral("background: #f4f4f4;"));
    auto *layout = new QVBoxLayout(m_window.get());
    auto *title = new QLabel(QStringLiteral("Horaire"));
    layout->addWidget(title);
    m_beneath = new QLineEdit;
    m_beneath->setObjectName(QStringLiteral("beneath"));
    layout->addWidget(m_beneath);
    layout->addStretch(1);
    m_window->show();
    // The window must be exposed and then active before focus is set, because tests compare
    // QApplication::focusWidget with m_beneath, and focus is only given inside the active window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus starts in the field beneath so tests can check that a dialog takes the keys away from
    // it and that closing the dialog gives the focus back.
    m_beneath->setFocus();
}

void TestDialogs::cleanup()
{
    // Runs after every test function, destroying the window together with any navigator, screen or
    // dialog a test parented to it.
    m_window.reset();
}

void TestDialogs::simpleAlert()
{
    showSimpleAlert(m_window.get(), QStringLiteral("Erreur"),
                    QString::fromUtf8("Le rendez-vous n'a pas été enregistré."), QStringLiteral("OK"));
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->geometry(), m_window->rect()); // the scrim covers the whole window
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Erreur"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
             QString::fromUtf8("Le rendez-vous n'a pas été enregistré."));
    QCOMPARE(buttonTexts(dialog), QStringList{QStringLiteral("OK")});
    QVERIFY(dialog->buttons().first()->styleSheet().contains(QStringLiteral("color: #2196f3")));
    QVERIFY(dialog->buttons().first()->styleSheet().contains(QStringLiteral("background: white")));
    // The card sits in the middle of the window.
    const QRect card = dialog->card()->geometry();
    // The card centre must lie within one pixel of the window centre: for 800 by 600 that is x
    // from 399 to 401 and y from 299 to 301, which allows for the rounding of an odd card size.
    QVERIFY(qAbs(card.center().x() - m_window->width() / 2) <= 1);
    QVERIFY(qAbs(card.center().y() - m_window->height() / 2) <= 1);
    // The card keeps a minimum width of 280 px even for a short message.
    QVERIFY(card.width() >= 280);
    saveScreenshot(m_window.get(), QStringLiteral("alert.png"));

    // The single button only closes the alert; no callback was given to run.
    QTest::mouseClick(dialog->buttons().first(), Qt::LeftButton);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::confirmRunsItsActionAfterClosing()
{
    int runs = 0;
    bool dialogGoneWhenRun = false;
    showConfirmDialog(m_window.get(), QStringLiteral("Suppression du RDV"), QStringLiteral("Supprimer ce rendez-vous?"),
                      kDialogBlue, QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [&] {
                          ++runs;
                          // Recorded inside the action, so the test proves the dialog had already
                          // left openDialogs before the callback ran, not merely after the click
                          // returned.
                          dialogGoneWhenRun = OverlayDialog::openDialogs(m_window.get()).isEmpty();
                      });
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("non"), QStringLiteral("SUPPRIMER")}));
    // The colour argument kDialogBlue is expected to reach both buttons, matched in the stylesheet
    // as #2196f3.
    for (QPushButton *button : dialog->buttons())
        QVERIFY(button->styleSheet().contains(QStringLiteral("color: #2196f3")));
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("SUPPRIMER")), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(dialogGoneWhenRun);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::confirmCancelRunsNothing()
{
    int runs = 0;
    // This colour is matched in stylesheets as the lowercase hex #c62828, which shows the colour
    // argument reached the cancel button.
    const QColor red(0xC6, 0x28, 0x28);
    showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), red, QStringLiteral("non"),
                      QStringLiteral("oui"), [&] { ++runs; });
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    QVERIFY(buttonNamed(dialog, QStringLiteral("non"))->styleSheet().contains(QStringLiteral("color: #c62828")));
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("non")), Qt::LeftButton);
    QCOMPARE(runs, 0);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::doubleActionButtons_data()
{
    // An empty firstText asks for no leading button, giving two buttons; a non-empty one is
    // expected first, giving three. The last two entries of expected are always the two action
    // captions.
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two buttons") << "" << QStringList{"Partager le fichier", "Ouvrir le fichier"};
    QTest::newRow("three buttons") << "Annuler" << QStringList{"Annuler", "Visualiser", "Envoyer"};
}

void TestDialogs::doubleActionButtons()
{
    QFETCH(QString, firstText);
    QFETCH(QStringList, expected);
    // The last two entries are the action captions: for the three-button row they are Visualiser
    // and Envoyer, and for the two-button row the whole list.
    const QString one = expected.at(expected.size() - 2);
    const QString two = expected.last();
    showDoubleActionDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue, firstText,
                           one, [] {}, two, [] {});
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    QCOMPARE(buttonTexts(dialog), expected);
    // In a row, in that order.
    for (int i = 1; i < dialog->buttons().size(); ++i) {
        // Every button shares the first button's y and sits strictly to the right of the one
        // before it, so the order of buttons() is the on-screen order from left to right.
        QCOMPARE(dialog->buttons().at(i)->y(), dialog->buttons().at(0)->y());
        QVERIFY(dialog->buttons().at(i)->x() > dialog->buttons().at(i - 1)->x());
    }
}

void TestDialogs::doubleActionRunsTheChosenAction()
{
    QStringList ran;
    // Opens a fresh dialog on each call; each click below closes the dialog it was made on, so
    // onlyDialog finds exactly one every time.
    const auto open = [&] {
        showDoubleActionDialog(m_window.get(), QString::fromUtf8("Extraction terminée"), QStringLiteral("clients.csv"),
                               kDialogBlue, QStringLiteral("Annuler"), QStringLiteral("Partager le fichier"),
                               [&] { ran << QStringLiteral("share"); }, QStringLiteral("Ouvrir le fichier"),
                               [&] { ran << QStringLiteral("open"); });
        return onlyDialog();
    };
    QTest::mouseClick(buttonNamed(open(), QStringLiteral("Ouvrir le fichier")), Qt::LeftButton);
    QTest::mouseClick(buttonNamed(open(), QStringLiteral("Partager le fichier")), Qt::LeftButton);
    // The clicks run open, then share, then cancel; the cancel button has no action, so ran ends
    // with only the two action names, in click order.
    QTest::mouseClick(buttonNamed(open(), QStringLiteral("Annuler")), Qt::LeftButton);
    QCOMPARE(ran, (QStringList{QStringLiteral("open"), QStringLiteral("share")}));
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::tapOutsideRunsNothing()
{
    int runs = 0;
    showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("oui"), [&] { ++runs; });
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    // A click on the card itself keeps the dialog open.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->card()->geometry().topLeft() + QPoint(10, 10));
    QVERIFY(dialog->isOpen());
    // A press on the card released on the scrim is no tap outside.
    QTest::mousePress(dialog, Qt::LeftButton, {}, dialog->card()->geometry().topLeft() + QPoint(10, 10));
    // The point (5, 5) is on the scrim, well outside the card centred in the window; closing is
    // expected only when both the press and the release land outside the card.
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(dialog->isOpen());
    // The click beneath goes to the scrim, not to the field of the screen.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    // Closing by a tap outside runs no action.
    QCOMPARE(runs, 0);
}

void TestDialogs::escapeClosesWithoutAction()
{
    int runs = 0;
    showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("oui"), [&] { ++runs; });
    QVERIFY(onlyDialog());
    // Escape goes to whatever holds focus, which the dialog is expected to have taken from
    // m_beneath when it opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(runs, 0);
    QCOMPARE(QApplication::focusWidget(), m_beneath); // the focus goes back where it was
}

void TestDialogs::backActionClosesTheDialogFirst()
{
    // The navigator is parented to the test window and added to its layout, so cleanup destroys it
    // along with its pages.
    auto *navigator = new Navigator(m_window.get());
    m_window->layout()->addWidget(navigator);
    navigator->show();
    auto *first = new Page;
    auto *second = new Page;
    navigator->push(first);
    navigator->push(second);
    int runs = 0;
    // The dialog is shown on the second page, the navigator's top, so Escape reaches a dialog that
    // sits above a page that can go back.
    showConfirmDialog(second, QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue, QStringLiteral("non"),
                      QStringLiteral("oui"), [&] { ++runs; });
    QVERIFY(onlyDialog());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(navigator->depth(), 2); // the back action closed the dialog, not the page
    QCOMPARE(runs, 0);
    // With no dialog open, dispatching the back action pops the top page; QTRY_COMPARE spins the
    // event loop until the depth reaches 1 or times out, so the pop may finish asynchronously.
    navigator->back()->dispatch();
    QTRY_COMPARE(navigator->depth(), 1);
}

void TestDialogs::closedScreenRunsNothing()
{
    auto *screen = new QWidget(m_window.get());
    m_window->layout()->addWidget(screen);
    int runs = 0;
    showConfirmDialog(screen, QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue, QStringLiteral("non"),
                      QStringLiteral("oui"), [&] { ++runs; });
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    // Taken before the screen goes; the dialog and its buttons stay alive after the screen is
    // deleted, as the isVisible call and the late click below require.
    QPushButton *confirm = buttonNamed(dialog, QStringLiteral("oui"));
    // Deleting the screen the dialog was shown on is expected to close the dialog without running
    // its action.
    delete screen;
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QVERIFY(!dialog->isVisible());
    confirm->click(); // a late click finds the dialog closed
    QCOMPARE(runs, 0);
}

void TestDialogs::actionMayOpenAnotherDialog()
{
    showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("oui"), [&] {
                          // Opened from inside the first dialog's action; since the first dialog
                          // has already closed by then, onlyDialog finds exactly the new alert.
                          showSimpleAlert(m_window.get(), QStringLiteral("Fait"), QStringLiteral("C'est fait."),
                                          QStringLiteral("OK"));
                      });
    QTest::mouseClick(buttonNamed(onlyDialog(), QStringLiteral("oui")), Qt::LeftButton);
    OverlayDialog *second = onlyDialog();
    QVERIFY(second);
    QCOMPARE(buttonTexts(second), QStringList{QStringLiteral("OK")});
    QVERIFY(second->isVisible());
}

void TestDialogs::textsArePlain()
{
    // Markup in the title and message and an ampersand in the button are passed to check that each
    // is shown literally, not parsed as rich text or a shortcut mark.
    showSimpleAlert(m_window.get(), QStringLiteral("<b>Titre</b>"), QStringLiteral("<a href='x'>lien</a>"),
                    QStringLiteral("Fermer & revenir"));
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    for (const char *name : {"dialogTitle", "dialogMessage"})
        QCOMPARE(dialog->findChild<QLabel *>(QLatin1StringView(name))->textFormat(), Qt::PlainText);
    // "&" is shown, not taken as a shortcut mark.
    QCOMPARE(dialog->buttons().first()->text(), QStringLiteral("Fermer && revenir"));
}

void TestDialogs::keysStayInTheDialog()
{
    showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QStringLiteral("Message"), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("oui"), [] {});
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    // Five Tab presses are more than the dialog's two buttons, so the focus must cycle inside the
    // dialog rather than reach the field beneath.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    // Typed letters go to whatever holds focus inside the dialog; the field beneath staying empty
    // shows that no key got past the scrim.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QCOMPARE(m_beneath->text(), QString());
}

void TestDialogs::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("tabs");       // Tab presses before the key
    QTest::addColumn<QString>("pressed"); // the action that runs ("" for a closing button)
    // Each of the four cases runs once for Return and once for Enter, eight rows in all. A tabs
    // value of 0 means the button focused when the dialog opens, which the rows expect to be the
    // first one: fermer, Ne pas enregistrer or non; one Tab moves on to ENREGISTRER.
    for (const auto &[name, key] : {std::pair{"Return", int(Qt::Key_Return)}, std::pair{"Enter", int(Qt::Key_Enter)}}) {
        QTest::addRow("%s on the alert's fermer", name) << key << "alert" << 0 << "";
        QTest::addRow("%s on Ne pas enregistrer", name) << key << "question" << 0 << "Ne pas enregistrer";
        QTest::addRow("%s on ENREGISTRER", name) << key << "question" << 1 << "ENREGISTRER";
        QTest::addRow("%s on the confirmation's non", name) << key << "confirm" << 0 << "";
    }
}

void TestDialogs::enterPressesTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(QString, dialog);
    QFETCH(int, tabs);
    QFETCH(QString, pressed);
    QStringList ran;
    if (dialog == u"alert") {
        showSimpleAlert(m_window.get(), QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"));
    } else if (dialog == u"question") {
        // An empty firstText gives the question dialog only its two action buttons, so the first
        // of them takes the initial focus.
        showDoubleActionDialog(
            m_window.get(), QStringLiteral("Voulez-vous enregistrer avant de quitter?"), QString(), kDialogBlue,
            QString(), QStringLiteral("Ne pas enregistrer"), [&] { ran.append(QStringLiteral("Ne pas enregistrer")); },
            QStringLiteral("ENREGISTRER"), [&] { ran.append(QStringLiteral("ENREGISTRER")); });
    } else {
        showConfirmDialog(m_window.get(), QStringLiteral("Titre"), QString(), kDialogBlue, QStringLiteral("non"),
                          QStringLiteral("SUPPRIMER"), [&] { ran.append(QStringLiteral("SUPPRIMER")); });
    }
    OverlayDialog *shown = onlyDialog();
    QVERIFY(shown);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // qobject_cast yields nullptr when the focus is not on a push button, and the contains check
    // rejects a button that belongs to another widget.
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(focused && shown->buttons().contains(focused));
    QTest::keyClick(focused, Qt::Key(key));
    // The focused button was pressed: the dialog closed and ran that button's action alone.
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    // An empty pressed stands for a closing button with no action, so ran must stay empty;
    // otherwise it holds that one name.
    QCOMPARE(ran, pressed.isEmpty() ? QStringList{} : QStringList{pressed});
    // The field beneath staying empty shows that the key reached the button only.
    QCOMPARE(m_beneath->text(), QString());
}

void TestDialogs::failureAlertWaitsForOk()
{
    auto *screen = new QWidget(m_window.get());
    m_window->layout()->addWidget(screen);
    // The text constant is converted with fromUtf8 so the label text can be compared with it
    // exactly.
    const QString text = QString::fromUtf8(kSaveOutcomeUnknownText);
    showFailureAlert(screen, text);
    OverlayDialog *alert = onlyDialog();
    QVERIFY(alert);
    // A failure alert has no title label at all, not merely an empty one.
    QCOMPARE(alert->findChild<QLabel *>(QStringLiteral("dialogTitle")), nullptr);
    QCOMPARE(alert->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), text);
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("OK")});
    // The failure is shown as a dialog, not as a toast.
    QVERIFY(visibleToasts(m_window.get()).isEmpty());
    // The same failure told again while it waits is not stacked.
    showFailureAlert(screen, text);
    QCOMPARE(OverlayDialog::openDialogs(m_window.get()).size(), 1);
    // It stays when its screen closes, and it has no time limit.
    delete screen;
    // After the fixture waits out a toast's time, the same alert must still be the only dialog and
    // on top, so it closes only through its OK button.
    QVERIFY(ScreenFixture::aToastHasHadItsTime(m_window.get()));
    QCOMPARE(onlyDialog(), alert);
    QVERIFY(ScreenFixture::isOnTop(alert));
    buttonNamed(alert, QStringLiteral("OK"))->click();
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::leavingPageOpensNoDialog()
{
    // A field's rule that runs on the focus passing as its editor closes asks
    // nobody: the alert does not stay over the screen beneath.
    auto *navigator = new Navigator(m_window.get());
    m_window->layout()->addWidget(navigator);
    navigator->show();
    auto *list = new Page;
    auto *editor = new Page;
    navigator->push(list);
    navigator->push(editor);
    // closePage puts the top page into its closing state straight away, and a simple alert asked
    // for by a closing page is expected to open nothing.
    editor->closePage();
    QVERIFY(editor->isClosing());
    showSimpleAlert(editor, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"));
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    // The page beneath still speaks.
    showSimpleAlert(list, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"));
    QVERIFY(onlyDialog());
}

void TestDialogs::passwordWrongThenRight()
{
    int oks = 0;
    int cancels = 0;
    // The expected password is passed as given; the first callback counts acceptances and the
    // second counts cancellations.
    showDialogPassword(m_window.get(), QStringLiteral("Salon2024"), [&] { ++oks; }, [&] { ++cancels; });
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    auto *error = dialog->findChild<QLabel *>(QStringLiteral("passwordError"));
    QVERIFY(field && error);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("passwordLabel"))->text(), QStringLiteral("Mot de passe"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle")), nullptr); // no title
    QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("Annuler"), QStringLiteral("ouvrir")}));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->placeholderText(), QString());
    QCOMPARE(QApplication::focusWidget(), field); // the focus is in the field at once

    // Differs from the expected password only in the case of its first letter, so it must be
    // rejected: the comparison is case-sensitive.
    QTest::keyClicks(field, QStringLiteral("salon2024"));
    QVERIFY(!error->isVisible()); // nothing is checked while typing
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("ouvrir")), Qt::LeftButton);
    // A wrong password keeps the dialog open and shows the error label instead of calling either
    // callback.
    QVERIFY(dialog->isOpen());
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QString::fromUtf8("Mot de passe erroné"));
    QCOMPARE(oks, 0);
    // Lets the newly shown error label be laid out and painted before the grab.
    QCoreApplication::processEvents();
    saveScreenshot(m_window.get(), QStringLiteral("password.png"));

    // Cleared before retyping, so the second try is exactly Salon2024, which closes the dialog and
    // counts one acceptance.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Salon2024"));
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("ouvrir")), Qt::LeftButton);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(oks, 1);
    QCOMPARE(cancels, 0);
}

void TestDialogs::passwordCases_data()
{
    // An empty optional stands for a password that is not loaded, which is never accepted, not
    // even against an empty field; an engaged but empty string accepts an empty field.
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << std::optional<QString>(QStringLiteral("abc")) << "abc" << true;
    QTest::newRow("letter case differs") << std::optional<QString>(QStringLiteral("abc")) << "ABC" << false;
    // A trailing space is kept and compared, so it is rejected.
    QTest::newRow("no trimming") << std::optional<QString>(QStringLiteral("abc")) << "abc " << false;
    QTest::newRow("accents") << std::optional<QString>(QString::fromUtf8("pâté")) << QString::fromUtf8("pâté") << true;
    QTest::newRow("accent missing") << std::optional<QString>(QString::fromUtf8("pâté")) << "pate" << false;
    QTest::newRow("empty expected, empty field") << std::optional<QString>(QString()) << "" << true;
    QTest::newRow("not loaded, empty field") << std::optional<QString>() << "" << false;
    QTest::newRow("not loaded, some text") << std::optional<QString>() << "abc" << false;
}

void TestDialogs::passwordCases()
{
    QFETCH(std::optional<QString>, expected);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    int oks = 0;
    showDialogPassword(m_window.get(), expected, [&] { ++oks; }, [] {});
    OverlayDialog *dialog = onlyDialog();
    QVERIFY(dialog);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    // Each character is sent as its own key event with Qt::Key_unknown and the character as text,
    // so accented letters reach the field without needing a key code.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->text(), typed);
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("ouvrir")), Qt::LeftButton);
    QCOMPARE(oks, accepted ? 1 : 0);
    // Accepted input closes the dialog; rejected input leaves it open with oks still at 0.
    QCOMPARE(dialog->isOpen(), !accepted);
}

void TestDialogs::passwordCancelAndOutside()
{
    int oks = 0;
    int cancels = 0;
    showDialogPassword(m_window.get(), QStringLiteral("x"), [&] { ++oks; }, [&] { ++cancels; });
    // Annuler calls the cancel callback once and closes the dialog.
    QTest::mouseClick(buttonNamed(onlyDialog(), QStringLiteral("Annuler")), Qt::LeftButton);
    QCOMPARE(cancels, 1);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());

    showDialogPassword(m_window.get(), QStringLiteral("x"), [&] { ++oks; }, [&] { ++cancels; });
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // The point (3, 3) lies on the scrim; even with text typed, a tap there closes the dialog
    // without calling either callback, so cancels stays at 1.
    QTest::mouseClick(onlyDialog(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(oks, 0);
    QCOMPARE(cancels, 1);
}

void TestDialogs::passwordEnterKey()
{
    int oks = 0;
    showDialogPassword(m_window.get(), QStringLiteral("x"), [&] { ++oks; }, [] {});
    auto *field = onlyDialog()->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    QTest::keyClicks(field, QStringLiteral("y"));
    // Return in the field acts like ouvrir: y is wrong, so the dialog stays open.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(onlyDialog());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("x"));
    // With the right password, Return accepts and closes the dialog.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(oks, 1);
}

void TestDialogs::toastsTakeTheirTurns_data()
{
    // Each toast: its text, "C" (textToast) or "B" (textToastBottom) in `places`.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("places");
    // Two centre toasts asked for one after the other.
    QTest::newRow("a removal, then the main screen's save")
        << QStringList{QString::fromUtf8("Supprimé"), QString::fromUtf8("sauvegardé")} << "CC";
    QTest::newRow("a reminder, then its message")
        << QStringList{QString::fromUtf8("Rappel envoyé"), QString::fromUtf8("Message envoyé")} << "CC";
    QTest::newRow("three in a row")
        << QStringList{QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")} << "CCC";
    // A bottom day hint queued before a centre toast, and the reverse in the next row.
    QTest::newRow("a day hint, then a toast")
        << QStringList{QStringLiteral("mardi 5 mars 14:30"), QString::fromUtf8("sauvegardé")} << "BC";
    QTest::newRow("a toast, then a day hint")
        << QStringList{QString::fromUtf8("sauvegardé"), QStringLiteral("mardi 5 mars 14:30")} << "CB";
}

void TestDialogs::toastsTakeTheirTurns()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, places);
    for (int i = 0; i < texts.size(); ++i) {
        // Queues the toasts in row order, each through the helper its letter names.
        if (places.at(i) == u'B')
            textToastBottom(m_window.get(), texts.at(i));
        else
            textToast(m_window.get(), texts.at(i));
    }
    // The first keeps the screen; the others wait, then show one at a time, in order.
    QCoreApplication::processEvents();
    for (int i = 0; i < texts.size(); ++i) {
        QLabel *shown = nullptr;
        // Each toast must become the only one on top within 4 s. In the BC row the hint runs 5 s,
        // longer than 4 s, so the waiting centre toast is expected to show before the hint's time
        // runs out.
        QTRY_VERIFY_WITH_TIMEOUT((shown = onlyToastOnTop(m_window.get(), texts.at(i))) != nullptr, 4000);
        // Nothing waiting shows over it before it has had its turn.
        auto *timer = shown->findChild<QTimer *>(QStringLiteral("toastTimer"));
        QVERIFY(timer && timer->isActive());
        // Centre toasts run a 1000 ms timer and bottom hints 5000 ms; the timer being active when
        // the toast is found shows its time counts from its own showing, not from when it was
        // queued.
        QCOMPARE(timer->interval(), places.at(i) == u'B' ? 5000 : 1000);
    }
    // 7 s leaves room for a 5 s hint at the end of the queue after the shorter toasts before it.
    QTRY_VERIFY_WITH_TIMEOUT(visibleToasts(m_window.get()).isEmpty(), 7000);
}

void TestDialogs::newerDayHintTakesThePlaceOfTheShownOne()
{
    // Two taps in a row: the hint of the first is of no use once the second is made.
    textToastBottom(m_window.get(), QStringLiteral("mardi 5 mars 14:30"));
    // Lets the first hint show before the other two are queued behind it.
    QCoreApplication::processEvents();
    QCOMPARE(visibleToasts(m_window.get()).size(), 1);
    textToast(m_window.get(), QString::fromUtf8("sauvegardé"));
    textToastBottom(m_window.get(), QStringLiteral("mercredi 6 mars 9:00"));
    // The toast that waited shows at once, in its turn, then the newer hint; the
    // older hint does not come back.
    QTRY_VERIFY_WITH_TIMEOUT(onlyToastOnTop(m_window.get(), QString::fromUtf8("sauvegardé")), 500);
    // The saved toast lasts 1 s, so the newer hint has to be the only one on top well within 3 s.
    QTRY_VERIFY_WITH_TIMEOUT(onlyToastOnTop(m_window.get(), QStringLiteral("mercredi 6 mars 9:00")), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(visibleToasts(m_window.get()).isEmpty(), 7000);
}

void TestDialogs::toastOfAClosedScreenStillShows()
{
    // An editor's last word waits behind the toast on screen while the editor closes.
    auto *screen = new QWidget(m_window.get());
    m_window->layout()->addWidget(screen);
    textToast(m_window.get(), QStringLiteral("avant"));
    // This toast is tied to screen, which is deleted while the toast still waits behind avant; it
    // must still appear within 4 s.
    textToast(screen, QString::fromUtf8("Supprimé"));
    delete screen;
    QTRY_VERIFY_WITH_TIMEOUT(onlyToastOnTop(m_window.get(), QString::fromUtf8("Supprimé")), 4000);
}

void TestDialogs::lastWordOfAClosingPageShowsOverThePageBeneath_data()
{
    QTest::addColumn<bool>("alert");
    QTest::addColumn<QString>("text");
    QTest::newRow("a toast") << false << QString::fromUtf8("Supprimé");
    // The text constant is converted with fromUtf8 so it can be compared exactly with the alert's
    // message.
    QTest::newRow("a failure alert") << true << QString::fromUtf8(kNoAnswerText);
}

void TestDialogs::lastWordOfAClosingPageShowsOverThePageBeneath()
{
    // An editor tells the outcome of its last request and closes in the same
    // turn: what it said is seen over the screen that comes back.
    QFETCH(bool, alert);
    QFETCH(QString, text);
    // A top-level navigator on the stack, separate from m_window, so it is destroyed when the
    // function returns.
    Navigator nav;
    nav.resize(800, 600);
    auto *home = new Page;
    nav.push(home);
    QVERIFY(ScreenFixture::showActive(&nav));
    auto *editor = new Page;
    nav.push(editor);
    QCOMPARE(nav.top(), editor);
    if (alert)
        showFailureAlert(editor, text);
    else
        textToast(editor, text);
    // QPointer tracks the editor so the test can wait until the page is deleted after it closes.
    const QPointer<Page> closing(editor);
    // Closing with a result pops the editor at once: home is the top page again before any event
    // runs.
    editor->closePage(QStringLiteral("saved~succes"));
    QCOMPARE(nav.top(), home);
    QVERIFY(home->isVisible());
    if (alert) {
        // The alert is looked for only once the closed editor has been deleted, proving it
        // outlives the page that asked for it.
        QTRY_VERIFY(closing.isNull());
        OverlayDialog *shown = ScreenFixture::failureAlertOnTop(&nav, text);
        QVERIFY(shown);
        QVERIFY(ScreenFixture::clickButton(shown, QStringLiteral("OK")));
        QVERIFY(OverlayDialog::openDialogs(&nav).isEmpty());
    } else {
        QString why;
        QVERIFY2(ScreenFixture::toastIsSeenForItsTime(&nav, text, &why), qPrintable(why));
    }
}

void TestDialogs::toastStaysBeneathAnOpenDialog_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("bottom");
    // order chooses between a toast asked for after the alert, a toast queued behind another, and
    // a toast shown before the alert opens; bottom switches to a day hint.
    QTest::newRow("a toast whose turn comes while the dialog is open") << "dialog first" << false;
    QTest::newRow("a toast that waited its turn behind another") << "waiting" << false;
    QTest::newRow("a day hint while the dialog is open") << "dialog first" << true;
    QTest::newRow("a dialog that opens over a toast") << "toast first" << false;
}

void TestDialogs::toastStaysBeneathAnOpenDialog()
{
    QFETCH(QString, order);
    QFETCH(bool, bottom);
    const auto toast = [&](const QString &text) {
        if (bottom)
            textToastBottom(m_window.get(), text);
        else
            textToast(m_window.get(), text);
    };
    if (order == u"waiting")
        textToast(m_window.get(), QStringLiteral("avant"));
    if (order == u"toast first")
        toast(QStringLiteral("Message"));
    showSimpleAlert(m_window.get(), QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"));
    if (order != u"toast first")
        toast(QStringLiteral("Message"));
    OverlayDialog *alert = onlyDialog();
    QVERIFY(alert);
    // Guards the check below against the toast being deleted during the extra event processing.
    QPointer<QLabel> shown;
    // It shows beneath the alert.
    QTRY_VERIFY_WITH_TIMEOUT(visibleToasts(m_window.get()).size() == 1
                                 && visibleToasts(m_window.get()).first()->text() == QStringLiteral("Message"),
                             4000);
    shown = visibleToasts(m_window.get()).first();
    QCoreApplication::processEvents(); // what restacks after a child joins the window
    QCoreApplication::processEvents();
    QVERIFY(shown && shown->isVisible());
    const QObjectList stack = m_window->children(); // bottom first
    // A lower index than the alert means the toast sits beneath it.
    QVERIFY(stack.indexOf(shown) < stack.indexOf(alert));
    // Once answered, the dialog gives the front back.
    buttonNamed(alert, QStringLiteral("fermer"))->click();
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestDialogs::toastLooks()
{
    textToast(m_window.get(), QString::fromUtf8("Rendez-vous enregistré"));
    const QList<QLabel *> toasts = visibleToasts(m_window.get());
    QCOMPARE(toasts.size(), 1);
    QLabel *toast = toasts.first();
    QCOMPARE(toast->text(), QString::fromUtf8("Rendez-vous enregistré"));
    QVERIFY(isOnTop(toast));
    // Centred, for 1 second counted from its own showing.
    QVERIFY(qAbs(toast->geometry().center().y() - m_window->height() / 2) <= 1);
    QVERIFY(qAbs(toast->geometry().center().x() - m_window->width() / 2) <= 1);
    auto *timer = toast->findChild<QTimer *>(QStringLiteral("toastTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // Transparent for mouse events, so a toast never takes clicks meant for the screen under it.
    QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    // It disappears by itself.
    QTRY_VERIFY_WITH_TIMEOUT(visibleToasts(m_window.get()).isEmpty(), 3000);
}

void TestDialogs::bottomToast()
{
    textToastBottom(m_window.get(), QStringLiteral("mardi 5 mars 14:30"));
    const QList<QLabel *> toasts = visibleToasts(m_window.get());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->text(), QStringLiteral("mardi 5 mars 14:30"));
    QVERIFY(isOnTop(toasts.first()));
    // Its bottom edge lies within 80 px of the window's bottom, so below 520 in a 600 px window.
    QVERIFY(toasts.first()->geometry().bottom() > m_window->height() - 80);
    // A day hint lasts 5 s, against 1 s for a centre toast.
    QCOMPARE(toasts.first()->findChild<QTimer *>(QStringLiteral("toastTimer"))->interval(), 5000);
}

void TestDialogs::bottomToastClosesWhenCovered_data()
{
    QTest::addColumn<QString>("cover");
    QTest::newRow("a page opens over its screen") << "page";
    QTest::newRow("a menu opens") << "menu";
    QTest::newRow("a dialog opens") << "dialog";
    QTest::newRow("a bar opens") << "bar";
}

void TestDialogs::bottomToastClosesWhenCovered()
{
    QFETCH(QString, cover);
    auto *screen = new QWidget(m_window.get());
    // The screen fills the whole window, so each cover below lands over the screen the hint
    // belongs to.
    screen->setGeometry(m_window->rect());
    screen->show();
    textToastBottom(screen, QStringLiteral("mardi 5 mars 14:30"));
    QCOMPARE(visibleToasts(m_window.get()).size(), 1);
    // A hint still waiting behind a toast goes with it.
    textToastBottom(screen, QStringLiteral("mercredi 6 mars 9:00"));

    // Owns the menu for the menu row so it is freed at the end of this test, before cleanup runs.
    std::unique_ptr<QMenu> menu;
    if (cover == QLatin1String("page")) {
        // For the page row, hiding the screen is the cover.
        screen->hide();
    } else if (cover == QLatin1String("menu")) {
        menu = std::make_unique<QMenu>(screen);
        menu->addAction(QStringLiteral("Liste attente"));
        menu->addAction(QStringLiteral("Recalcul Dispos"));
        // Opens the menu near the bottom where the hint sits, 60 px above the window's bottom
        // edge, mapped to global coordinates as popup expects.
        menu->popup(m_window->mapToGlobal(QPoint(300, m_window->height() - 60)));
    } else if (cover == QLatin1String("dialog")) {
        showSimpleAlert(screen, QString(), QStringLiteral("Message"), QStringLiteral("OK"));
    } else {
        NotificationBarOptions options;
        options.message = {NotificationText{QStringLiteral("1 RDV copié")}};
        // No show animation, so the bar covers the screen at once.
        options.showAnimationMs = 0;
        QVERIFY(NotificationBar::showBar(screen, options));
    }
    // It closes as the cover opens, long before its 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(visibleToasts(m_window.get()).isEmpty(), 1000);
    // A toast asked later shows as usual, and nothing else showed in its place
    // before it: the hint that waited went with the one covered.
    if (cover == QLatin1String("dialog"))
        QVERIFY(ScreenFixture::clickButton(OverlayDialog::openDialogs(m_window.get()).first(), QStringLiteral("OK")));
    // Collects the texts of toasts shown from here on, so the comparison below fails if the hint
    // that had been waiting showed up later.
    ToastRecorder shownAfter;
    textToast(m_window.get(), QString::fromUtf8("sauvegardé"));
    QTRY_VERIFY(onlyToastOnTop(m_window.get(), QString::fromUtf8("sauvegardé")));
    QCOMPARE(shownAfter.texts, QStringList{QString::fromUtf8("sauvegardé")});
}

void TestDialogs::shortTextStaysOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("a duplicate") << "doublon Descriptif Horaire" << false;
    QTest::newRow("a save") << QString::fromUtf8("Rendez-vous enregistré") << false;
    QTest::newRow("a day hint") << "mardi 5 mars 14:30" << true;
    // A long error text with two words run together; it must still stay on one line.
    QTest::newRow("a save failure") << QString::fromUtf8("Erreur de sauvegardeerreur: idClient manquant") << false;
}

void TestDialogs::shortTextStaysOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(bool, bottom);
    if (bottom)
        textToastBottom(m_window.get(), text);
    else
        textToast(m_window.get(), text);
    QLabel *toast = nullptr;
    QTRY_VERIFY((toast = onlyToastOnTop(m_window.get(), text)) != nullptr);
    // As high as the text laid out on one unbounded line.
    const int oneLine = toast->heightForWidth(4000);
    QVERIFY2(toast->height() <= oneLine,
             qPrintable(QStringLiteral("%1 px high, one line is %2").arg(toast->height()).arg(oneLine)));
    // At least 48 px narrower than the window: at most 752 px for 800.
    QVERIFY(toast->width() <= m_window->width() - 48);
    // At least as wide as the text's advance, so the text is not wrapped.
    QVERIFY(toast->width() >= toast->fontMetrics().horizontalAdvance(text));
}

void TestDialogs::isTabletBySize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("tablet");
    QTest::newRow("1024 x 768, diagonal 1280") << QSizeF(1024, 768) << true;
    // Same diagonal of 1280 as the row above, so orientation does not change the result.
    QTest::newRow("768 x 1024") << QSizeF(768, 1024) << true;
    QTest::newRow("800 x 600, diagonal 1000") << QSizeF(800, 600) << false;
    // The diagonal is exactly 1100, since 660 squared plus 880 squared is 1210000; this row
    // expects exactly 1100 not to count as a tablet while 1280 does.
    QTest::newRow("660 x 880, diagonal exactly 1100") << QSizeF(660, 880) << false;
}

void TestDialogs::isTabletBySize()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, tablet);
    // isTablet here takes a size rather than a widget.
    QCOMPARE(isTablet(size), tablet);
}

void TestDialogs::windowShape()
{
    QVERIFY(!isTablet(m_beneath)); // 800 x 600
    QVERIFY(isLandscape(m_beneath));
    // The results follow the window's size: the field alone is far smaller than 1024 by 768, yet
    // it counts as a tablet once the window is resized.
    m_window->resize(1024, 768);
    QVERIFY(isTablet(m_beneath));
    m_window->resize(600, 800);
    QVERIFY(!isLandscape(m_beneath));
    // 700 by 700 is not landscape, so width must exceed height.
    m_window->resize(700, 700);
    QVERIFY(!isLandscape(m_beneath));
}

void TestDialogs::closeKeyboardTakesTheFocus()
{
    QCOMPARE(QApplication::focusWidget(), m_beneath);
    // Takes the focus off the given widget.
    closeKeyboard(m_beneath);
    QVERIFY(!m_beneath->hasFocus());
    closeKeyboard(m_beneath); // nothing focused: nothing happens
    // A null widget is accepted and does nothing.
    closeKeyboard(nullptr);
}

// QTEST_MAIN creates the QApplication these widget tests need and runs every private slot in
// declaration order, with init and cleanup around each one.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
