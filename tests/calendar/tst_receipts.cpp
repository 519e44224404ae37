/*
 * Tests the receipt actions of the main calendar. It swaps in a scripted service responder, a
 * recording URL launcher for the platform one, a toast recorder and a local SMTPS server whose
 * certificate is made once per run. Each test opens the screen through open(), asks
 * receipts().envoyerRecu for an appointment, then presses one button of the dialog: Annuler,
 * Visualiser (writes the preview file in the documents folder and launches it), or the "envoyer à"
 * button (mails it over SMTPS). init installs the launcher and a fresh navigator before each test,
 * and cleanup removes them and the SMTP override. The tests then check the written HTML, the
 * launched URL, the toasts and alerts, and what the server recorded.
 */
#include "widgets/notificationBar.h"
#include "screenshot.h"
#include "mainScreenActionsFixture.h"

#include "messaging/receiptHtml.h"
#include "platform/documentsFolder.h"
#include "platform/smtpSender.h"
#include "platform/urlLauncher.h"
#include "smtpsServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace ActionsFixture;

namespace {

const QString kSender = QStringLiteral("recus@salon-exemple.ca");
const QString kPassword = QStringLiteral("m0t de passe");
// The send button's text for the address of appointment(); tests click it by this exact text.
const QString kSendTo = QStringLiteral("envoyer à eloise.cote@exemple.ca");

// Gives an empty array when the file cannot be opened, so a missing preview fails the comparison
// that follows instead of aborting the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestReceipts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void receiptDialog();
    void annulerOnlyCloses();
    void previewWrittenAndOpened();
    void previewThatIsNotShown_data();
    void previewThatIsNotShown();
    void noEmailAddress();
    void receiptThatCannotBeMade_data();
    void receiptThatCannotBeMade();
    void emailAcceptedOverSmtps();
    void emailWaitingForTheServerIsShownAndSentOnce();
    void emailRefused_data();
    void emailRefused();

private:
    MainCalendar *open();
    SmtpConfig smtpConfig(int port, const QString &password) const;

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
    RecordingUrlLauncher m_launcher;
    ToastRecorder *m_toasts = nullptr;
    QTemporaryDir m_certs;
    QString m_cert;
    QString m_key;
};

void TestReceipts::initTestCase()
{
    // The certificate and key are written once into a temporary folder that lives for the whole
    // run. The per-test server and the client config both use m_cert, so the client accepts the
    // loopback server.
    QVERIFY(m_responder.start());
    QVERIFY(m_certs.isValid());
    m_cert = m_certs.filePath(QStringLiteral("cert.pem"));
    m_key = m_certs.filePath(QStringLiteral("key.pem"));
    QVERIFY(makeLoopbackCertificate(m_cert, m_key));
}

void TestReceipts::init()
{
    m_responder.useAsService();
    m_responder.clear();
    answerStartup(m_responder, QStringLiteral("admin"));
    // Reset so that the launched list and answerLaunch start fresh; previewThatIsNotShown changes
    // answerLaunch for its rows.
    m_launcher = RecordingUrlLauncher();
    UrlLauncher::setInstance(&m_launcher);
    m_nav = showNavigator();
    m_toasts = new ToastRecorder;
    // A preview left by an earlier test would otherwise satisfy, or spoil, the file checks of this
    // one.
    QFile::remove(documentsFilePath(kReceiptPreviewFile));
}

void TestReceipts::cleanup()
{
    // Tests point the override at a local SmtpConfig, so it is cleared before the next test runs.
    Receipts::setReceiptSmtpConfigForTests(nullptr);
    // The toast recorder is deleted before the navigator it records from.
    delete m_toasts;
    m_toasts = nullptr;
    delete m_nav;
    m_nav = nullptr;
    UrlLauncher::setInstance(nullptr);
}

// Returns null on any failure, so every caller can QVERIFY the result and stop there.
MainCalendar *TestReceipts::open()
{
    MainCalendar *screen = openScreen(m_nav);
    // The start-up's requests, the first load's among them, have all ended.
    if (!screen || !QTest::qWaitFor([this] { return !m_responder.requestsFor(kLoad).isEmpty(); })
        || !screenSettles(screen))
        return nullptr;
    // Toasts raised during start-up are dropped so that each test sees only the ones its own
    // action caused.
    m_toasts->texts.clear();
    return screen;
}

// The password is a parameter so that the refused-login row can send one the server does not
// accept.
SmtpConfig TestReceipts::smtpConfig(int port, const QString &password) const
{
    return loopbackSmtpConfig(port, kSender, password, m_cert);
}

void TestReceipts::receiptDialog()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    screen->receipts().envoyerRecu(appointment());
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog, "dialogTitle"), QStringLiteral("Envoi du reçu"));
    // The message is compared exactly, trailing 23 spaces included.
    QCOMPARE(labelText(dialog, "dialogMessage"), QStringLiteral("Que voulez-vous faire?") + QString(23, u' '));
    // The order of the buttons is part of what is checked, not just their presence.
    QCOMPARE(buttonTexts(dialog), (QStringList{"Annuler", "Visualiser", kSendTo}));
    QVERIFY(m_nav->grab().save(QStringLiteral(VOSTREL_SCREENSHOT_DIR "/receiptDialog.png")));
}

void TestReceipts::annulerOnlyCloses()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    screen->receipts().envoyerRecu(appointment());
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("Annuler")));
    // Nothing of it is on its way: no request, no message being sent.
    QCOMPARE(serviceRequestsInFlight(), 0);
    // Lets any queued sending finish before checking that nothing was launched, written or
    // toasted.
    waitForMessagesBeingSent();
    QVERIFY(!openDialog(screen));
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(!QFile::exists(documentsFilePath(kReceiptPreviewFile)));
    QCOMPARE(m_toasts->texts, QStringList{});
}

void TestReceipts::previewWrittenAndOpened()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    CaseHoraire record = appointment();
    // Markup in the client name must come out escaped, and the note's newline must become a line
    // break. The check below looks for both.
    record.nomClient = QStringLiteral("<b>Côté</b>");
    record.noteRDV = QStringLiteral("Gentil\nMord un peu");
    screen->receipts().envoyerRecu(record);
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("Visualiser")));
    const QString path = documentsFilePath(kReceiptPreviewFile);
    QTRY_COMPARE(m_launcher.launched.size(), 1);
    QCOMPARE(m_launcher.launched.first(), QUrl::fromLocalFile(path));
    const QByteArray first = readFile(path);
    // The file holds exactly the UTF-8 of getHtmlReceipt for the same parameters and record.
    QCOMPARE(first, getHtmlReceipt(*screen->state().paramApp, record)->toUtf8());
    QVERIFY(first.contains(QStringLiteral("<p>Éloïse &lt;b&gt;Côté&lt;/b&gt;</p><p>Gentil<br>Mord un peu</p>").toUtf8()));
    QCOMPARE(m_toasts->texts, QStringList{}); // opened: nothing to say

    // A second preview replaces the first.
    record.noteRDV = QStringLiteral("Autre note");
    screen->receipts().envoyerRecu(record);
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("Visualiser")));
    QTRY_COMPARE(m_launcher.launched.size(), 2);
    const QByteArray second = readFile(path);
    QVERIFY(second.contains("<p>Autre note</p>"));
    QVERIFY(!second.contains("Mord un peu"));
    // Only one file matching recu* is left in that folder, so each preview reuses the same name.
    QCOMPARE(QDir(localPath()).entryList({QStringLiteral("recu*")}, QDir::Files), QStringList{kReceiptPreviewFile});
}

void TestReceipts::previewThatIsNotShown_data()
{
    QTest::addColumn<bool>("writable"); // the preview can be written
    QTest::addColumn<bool>("opens");    // an application opens it
    QTest::addColumn<QString>("toast"); // the alert; "path" stands for the text that says where it is
    // "path" is a marker replaced in the test by the full expected sentence, which depends on the
    // machine's documents folder.
    QTest::newRow("nothing opens it") << true << false << "path";
    QTest::newRow("cannot be written") << false << true << QString::fromUtf8("Le fichier n'a pas pu être écrit.");
}

void TestReceipts::previewThatIsNotShown()
{
    // "Visualiser" says why nothing shows: the file it wrote and where, as the
    // export says it, or that it could not be written.
    QFETCH(bool, writable);
    QFETCH(bool, opens);
    QFETCH(QString, toast);
    MainCalendar *screen = open();
    QVERIFY(screen);
    const QString path = documentsFilePath(kReceiptPreviewFile);
    if (!writable)
        QVERIFY(QDir().mkpath(path)); // a folder where the file would go
    // Removes the folder made for the unwritable row, so later tests can write the preview again.
    const auto cleanup = qScopeGuard([&path] { QDir(path).removeRecursively(); });
    m_launcher.answerLaunch = opens;
    screen->receipts().envoyerRecu(appointment());
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("Visualiser")));
    if (toast == QLatin1String("path")) {
        // For example, a documents folder C:/Users/x/Documents gives "... dans le dossier
        // C:\Users\x\Documents, mais ...", because the separators are native.
        toast = QString::fromUtf8("Le fichier « recu.html » a été écrit dans le dossier ")
            + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QString::fromUtf8(", mais aucune application n'a pu l'ouvrir.");
    }
    // Told in an alert that waits for "OK", as the export tells it.
    QTRY_COMPARE(failureAlertTexts(m_nav), QStringList{toast});
    // The file exists after the write in the writable row and not in the other.
    QCOMPARE(QFileInfo(path).isFile(), writable);
    // In neither row does the recorder hold a launched URL.
    QVERIFY(m_launcher.launched.isEmpty());
}

void TestReceipts::noEmailAddress()
{
    MainCalendar *screen = open();
    QVERIFY(screen);
    CaseHoraire record = appointment();
    // With no address the button reads "envoyer à Courriel non défini", and pressing it only
    // toasts.
    record.courriel = QString();
    screen->receipts().envoyerRecu(record);
    OverlayDialog *dialog = openDialog(screen);
    QVERIFY(dialog);
    QCOMPARE(buttonTexts(dialog).last(), QStringLiteral("envoyer à Courriel non défini"));
    QVERIFY(clickButton(dialog, QStringLiteral("envoyer à Courriel non défini")));
    QCOMPARE(m_toasts->texts, QStringList{QStringLiteral("Courriel non défini")});
    waitForMessagesBeingSent();
    // After a toast has had its full time, the recorder must still show only the one toast, so no
    // send result came later.
    QVERIFY(aToastHasHadItsTime(m_nav));
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{QStringLiteral("Courriel non défini")}); // nothing is sent, nothing follows
}

void TestReceipts::receiptThatCannotBeMade_data()
{
    QTest::addColumn<QString>("tauxTPS");
    QTest::addColumn<bool>("withParameters");
    QTest::newRow("a rate that is not a number") << "cinq" << true;
    QTest::newRow("parameters not loaded") << "0.05" << false;
}

void TestReceipts::receiptThatCannotBeMade()
{
    QFETCH(QString, tauxTPS);
    QFETCH(bool, withParameters);
    MainCalendar *screen = open();
    QVERIFY(screen);
    // Dropping the loaded parameters leaves nothing to build the receipt from.
    if (!withParameters)
        screen->state().paramApp.reset();
    CaseHoraire record = appointment();
    // "cinq" cannot be read as a number, so the receipt cannot be built.
    record.tauxTPS = tauxTPS;
    screen->receipts().envoyerRecu(record);
    // Said in an alert that waits for "OK", not in a passing toast.
    OverlayDialog *alert = openDialog(screen);
    QVERIFY(alert);
    // OK is the only button, which marks the message as an alert that waits rather than a choice.
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("OK")});
    QVERIFY(labelText(alert, QStringLiteral("dialogMessage")).startsWith(QStringLiteral("Le reçu ne peut pas être préparé")));
    QCOMPARE(m_toasts->texts, QStringList{});
}

void TestReceipts::emailAcceptedOverSmtps()
{
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    const SmtpConfig config = smtpConfig(server.port(), kPassword);
    Receipts::setReceiptSmtpConfigForTests(&config);
    MainCalendar *screen = open();
    QVERIFY(screen);
    const CaseHoraire record = appointment();
    screen->receipts().envoyerRecu(record);
    QVERIFY(clickButton(openDialog(screen), kSendTo));
    // The dialog closes as soon as sending starts.
    QVERIFY(!openDialog(screen));
    QCOMPARE(m_toasts->texts, QStringList{}); // not before the server has accepted it
    // The success toast waits for the server's acceptance, which can take a while over TLS, hence
    // the 30-second limit.
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts->texts, QStringList{QStringLiteral("Reçu envoyer à eloise.cote@exemple.ca")},
                              30000);
    QCOMPARE(server.messageCount(), 1);
    const QJsonObject m = server.message(1);
    QCOMPARE(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Reçu no 501 - Salon Éden"));
    QCOMPARE(m.value(QStringLiteral("from_display")).toString(), QStringLiteral("Salon Éden"));
    QCOMPARE(m.value(QStringLiteral("from_address")).toString(), kSender);
    QCOMPARE(m.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{QStringLiteral("eloise.cote@exemple.ca")});
    QCOMPARE(m.value(QStringLiteral("content_type")).toString(), QStringLiteral("text/html"));
    // The mailed body is the same HTML the preview writes.
    QCOMPARE(m.value(QStringLiteral("html")).toString(), *getHtmlReceipt(*screen->state().paramApp, record));
    QVERIFY(m_launcher.launched.isEmpty());
}

// A server that does not answer: a line says that the receipt is being sent
// until the answer, and "envoyer à" pressed again meanwhile sends nothing more.
void TestReceipts::emailWaitingForTheServerIsShownAndSentOnce()
{
    SmtpsServer server(kSender, kPassword);
    // Started with true so that it never answers, as the comment above the test describes.
    QVERIFY(server.start(m_cert, m_key, true));
    const SmtpConfig config = smtpConfig(server.port(), kPassword);
    Receipts::setReceiptSmtpConfigForTests(&config);
    MainCalendar *screen = open();
    QVERIFY(screen);
    const CaseHoraire record = appointment();
    screen->receipts().envoyerRecu(record);
    QVERIFY(clickButton(openDialog(screen), kSendTo));
    // Searched again on each call, since the bar may be deleted once the wait ends.
    auto sendingBar = [screen] { return screen->window()->findChild<NotificationBar *>(QStringLiteral("receiptSendingBar")); };
    QTRY_VERIFY(sendingBar() && sendingBar()->isVisible());
    QTRY_VERIFY(isOnTop(sendingBar()));
    QVERIFY(sendingBar()->findChild<QLabel *>());
    QStringList shown;
    for (QLabel *label : sendingBar()->findChildren<QLabel *>())
        shown.append(label->text());
    // On failure, every label of the bar is printed, joined by '|'.
    QVERIFY2(shown.contains(QStringLiteral("Envoi du reçu à eloise.cote@exemple.ca en cours…")), qPrintable(shown.join('|')));
    saveScreenshot(m_nav, QStringLiteral(VOSTREL_SCREENSHOT_DIR), QStringLiteral("receiptSending.png"));
    // Pressed again while it waits: said, and not sent again.
    screen->receipts().envoyerRecu(record);
    // The second press reuses the open dialog's send button while the first send is still waiting.
    QVERIFY(clickButton(openDialog(screen), kSendTo));
    QTRY_VERIFY(m_toasts->texts.contains(QStringLiteral("Le reçu est déjà en cours d'envoi : attendez la réponse du serveur.")));
    // The server's silence ends the wait: the failure is said, and the line goes.
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(screen), 30000);
    // Either form counts as the bar going away: deleted or dismissed.
    QTRY_VERIFY(!sendingBar() || sendingBar()->isDismissed());
    // One alert only, so the second press did not start a second send that could fail on its own.
    QCOMPARE(failureAlertTexts(screen).size(), 1);
    QVERIFY(failureAlertTexts(screen).first().startsWith(QStringLiteral("Le reçu n'a pas été envoyé : ")));
    // Stopped before counting so that nothing can still arrive.
    server.stop();
    QCOMPARE(server.messageCount(), 0);
}

void TestReceipts::emailRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused login") << "mauvais" << "eloise.cote@exemple.ca"
                                   << "Le reçu n'a pas été envoyé : le serveur d'envoi a refusé le compte des reçus; "
                                      "vérifiez l'adresse et le mot de passe du compte (réglages smtpSenderAddress "
                                      "et smtpPassword).";
    // Blanks only: the button reads "envoyer à" followed by three spaces, and the address is
    // judged empty.
    QTest::newRow("address of blanks") << QString(kPassword) << "   "
                                       << "Le reçu n'a pas été envoyé : l'adresse courriel du client est vide.";
    QTest::newRow("address without domain")
        << QString(kPassword) << "eloise.cote@"
        << "Le reçu n'a pas été envoyé : l'adresse « eloise.cote@ » n'est pas une adresse courriel valide.";
}

void TestReceipts::emailRefused()
{
    QFETCH(QString, password);
    QFETCH(QString, courriel);
    QFETCH(QString, toast);
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    // Only the client side uses the row's password; the server still expects kPassword.
    const SmtpConfig config = smtpConfig(server.port(), password);
    Receipts::setReceiptSmtpConfigForTests(&config);
    MainCalendar *screen = open();
    QVERIFY(screen);
    CaseHoraire record = appointment();
    record.courriel = courriel;
    screen->receipts().envoyerRecu(record);
    // The button text is built from the row's address, blanks included.
    QVERIFY(clickButton(openDialog(screen), QStringLiteral("envoyer à ") + courriel));
    // The refusal waits for "OK"; no toast, no success.
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(screen), 30000);
    OverlayDialog *alert = openDialog(screen);
    QCOMPARE(labelText(alert, QStringLiteral("dialogMessage")), toast);
    QCOMPARE(buttonTexts(alert), QStringList{QStringLiteral("OK")});
    waitForMessagesBeingSent();
    // After a toast has run its course, the recorder must still hold nothing before the test
    // toast, and the alert must still be open and on top.
    QVERIFY(aToastHasHadItsTime(m_nav));
    QCOMPARE(m_toasts->textsBeforeTestToast(), QStringList{});
    QVERIFY(alert->isOpen());
    QVERIFY(isOnTop(alert));
    // OK is the only way the alert closes.
    QVERIFY(clickButton(alert, QStringLiteral("OK")));
    QVERIFY(!openDialog(screen));
    server.stop();
    QCOMPARE(server.messageCount(), 0);
}

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
