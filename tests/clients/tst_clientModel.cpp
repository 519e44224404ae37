// The client editor's model against the scripted responder: the load, the phone
// rule, the save (its 15 fields, its answers, one save at a time, the "+" that
// saves a new client first), the tabs' lists, the reminders, the routing of the
// appointment menus and the receipt e-mail received by a test SMTPS server.
#include "appointmentsReadAgain.h"
#include "clientData.h"
#include "saveViewSpy.h"
#include "scriptedResponder.h"
#include "smtpsServer.h"

#include "clients/clientModel.h"
#include "messaging/appointmentChanger.h"
#include "messaging/receiptSending.h"
#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/statusLabels.h"
#include "platform/platform.h"
#include "platform/urlLauncher.h"
#include "service/serviceClient.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ClientData;
using Field = ClientModel::Field;
using Flag = ClientModel::Flag;
using Menu = ClientModel::Menu;

namespace {

// Each name is used twice: once to script the responder's answer and once to pick that endpoint's
// recorded requests, so every count below is per endpoint.
const QString kInsert = QStringLiteral("insertClientV2.php");
const QString kUpdate = QStringLiteral("updateClientV1.php");
const QString kStatus = QStringLiteral("updateCaseStatut.php");
const QString kSms = QStringLiteral("insertSendSms.php");
const QString kAnimals = QStringLiteral("getAnimalFromClientV1.php");
const QString kAppointments = QStringLiteral("getCaseHoraireByClient.php");
// The sender and password go both to the local SMTPS server and to the loopback SMTP configuration
// built for it, so both sides of the receipt test use the same pair.
const QString kSender = QStringLiteral("recus@salon-exemple.ca");
const QString kPassword = QStringLiteral("m0t de passe");

// Builds an appointment record from the JSON test data. The optional returned by fromJson is
// dereferenced directly, so the test data must always parse. Used where a test needs a tile
// independent of the loaded list, with or without a cell number and an e-mail.
CaseHoraire record(const QString &id, const QString &telCell, const QString &courriel)
{
    return *CaseHoraire::fromJson(appointment(id, telCell, courriel));
}

// Reduces a spy to the first argument of each emission, as text and in emission order. For toasts
// that argument is the message, so one list compare checks both the wording and how many toasts
// were shown.
QStringList strings(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &call : spy)
        texts.append(call.first().toString());
    return texts;
}

// The messages of the alerts asked (title, message, button): the failures told in
// our own words, which wait for "OK".
QStringList alertMessages(const QSignalSpy &spy)
{
    // Keeps only emissions whose third argument, the button, reads exactly "OK", and returns their
    // second argument, the message. Alerts with any other button are left out of the comparison.
    QStringList texts;
    for (const QList<QVariant> &call : spy) {
        if (call.at(2).toString() == QLatin1String("OK"))
            texts.append(call.at(1).toString());
    }
    return texts;
}

} // namespace

// A Qt Test case for the client editor model. Each slot named with a _data suffix supplies rows to
// the slot of the same name without it, and Qt Test runs initTestCase once and then init and
// cleanup around every test.
class TestClientModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadFillsTheForm();
    void unchangedSaveCancels();
    void phoneValidation_data();
    void phoneValidation();
    void invalidFormSendsNothing();
    void birthdayPicker_data();
    void birthdayPicker();
    void swapAndAddressMarkTheForm();
    void saveFieldsInOrder();
    void saveAnswers_data();
    void saveAnswers();
    void fabOnANewClientInsertsThenOpensTheAnimalEditor();
    void fabOnAnExistingClientOpensAtOnce();
    void doublePressInsertsOnce();
    void insertionWithoutIdIsAnError();
    void changedElsewhere_data();
    void changedElsewhere();
    void removedOrUnreadableElsewhere_data();
    void removedOrUnreadableElsewhere();
    void creationOfUnknownOutcomeIsLookedForFirst_data();
    void creationOfUnknownOutcomeIsLookedForFirst();
    void listsAskedAtEveryRedraw();
    void olderListAnswerDropped();
    void reminder_data();
    void reminder();
    void reminderMarkFailsAfterTheText_data();
    void reminderMarkFailsAfterTheText();
    void menuItems_data();
    void menuItems();
    void menuRouting_data();
    void menuRouting();
    void actionWithoutAnswerIsTold_data();
    void actionWithoutAnswerIsTold();
    void appointmentChangedElsewhereIsLeftAsStored_data();
    void appointmentChangedElsewhereIsLeftAsStored();
    void statusChangedElsewhereIsAskedFirst();
    void reminderSentElsewhereIsAskedFirst_data();
    void reminderSentElsewhereIsAskedFirst();
    void deviceRouteWithoutSmsLink();
    void receiptReceivedOverSmtps();
    void receiptWithUnreadableRates();

private:
    ClientModel *open(const QString &idClient, const QString &typeCompte = QStringLiteral("admin"));
    void waitForLoad();

    // Created in init and deleted in cleanup, so every test starts with only init's canned answers
    // and no recorded requests. Tests add or replace answers per endpoint.
    ScriptedResponder *m_responder = nullptr;
    // The model under test. open replaces it, so a raw pointer returned by an earlier open is not
    // used after the next one.
    std::unique_ptr<ClientModel> m_model;
    // Records the model's closes, alerts and questions, and holds the scripted button answers. Its
    // callback is bound to one model's raw pointer, so open rebuilds it together with the model.
    std::unique_ptr<SaveViewSpy> m_view;
    // Installed as the URL launcher in init and removed in cleanup. Tests read its launched list
    // to see whether an sms: link was opened.
    RecordingUrlLauncher m_launcher;
    // Holds the loopback certificate and key made in initTestCase. QTemporaryDir removes the
    // directory when the test object is destroyed.
    QTemporaryDir m_certs;
    QString m_cert;
    QString m_key;
};

// Runs once before all tests. Only receiptReceivedOverSmtps uses the certificate and key written
// here, through m_cert and m_key.
void TestClientModel::initTestCase()
{
    QVERIFY(m_certs.isValid());
    m_cert = m_certs.filePath(QStringLiteral("cert.pem"));
    m_key = m_certs.filePath(QStringLiteral("key.pem"));
    QVERIFY(makeLoopbackCertificate(m_cert, m_key));
}

void TestClientModel::init()
{
    // Texts remembered as sent outlive a model. Clearing them first keeps a reminder sent in one
    // test from making the next test ask whether to send another text.
    SentTexts::forgetAll();
    m_responder = new ScriptedResponder(this);
    // start must succeed before useAsService points the service at this responder; a failed start
    // ends the test at once.
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // The default script is client 12, with two animals and two appointments, and "succes" for
    // status, SMS and reminder mark. A test that needs another outcome calls answer again for that
    // endpoint.
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client12()})));
    m_responder->answer(kAnimals, CannedAnswer::json(animals()));
    m_responder->answer(kAppointments, CannedAnswer::json(appointments()));
    // Both re-read endpoints get their default answers here, from the same appointments list as
    // the tab, so an action's re-read finds each appointment unchanged unless a test replaces that
    // answer.
    answerAppointmentsReadAgain(*m_responder, appointments());
    answerAnimalsReadAgain(*m_responder);
    m_responder->answer(kStatus, CannedAnswer::text("succes"));
    m_responder->answer(kSms, CannedAnswer::text("succes"));
    m_responder->answer(QStringLiteral("updateAnimalRappelToday.php"), CannedAnswer::text("succes"));
    // Assigning a fresh launcher drops the URLs recorded by the previous test before it is
    // installed again.
    m_launcher = RecordingUrlLauncher();
    UrlLauncher::setInstance(&m_launcher);
}

void TestClientModel::cleanup()
{
    // The model is destroyed first, before the responder it talks to. The view, whose callback is
    // bound to that model, goes right after it.
    m_model.reset();
    m_view.reset();
    delete m_responder;
    m_responder = nullptr;
    UrlLauncher::setInstance(nullptr);
    // Undoes the global state some tests change. Platform::reset covers menuRouting and
    // deviceRouteWithoutSmsLink. The receipt SMTP configuration points at a local of
    // receiptReceivedOverSmtps, which no longer exists once that test returns.
    Platform::reset();
    setReceiptSmtpConfigForTests(nullptr);
}

ClientModel *TestClientModel::open(const QString &idClient, const QString &typeCompte)
{
    // Resetting first destroys the previous model before the new one is built. Assigning the
    // make_unique result directly would construct the new model while the old one still exists.
    m_model.reset();
    // License "KEY" is the first field of every request checked below. The groomer lists and
    // parameters come from the shared client test data.
    m_model = std::make_unique<ClientModel>(idClient, QStringLiteral("KEY"), typeCompte, groomerIds(), groomerNames(),
                                            parameters());
    // The view tells the model through setSaving when a save starts and ends. The lambda captures
    // the raw pointer of this model only.
    m_view = std::make_unique<SaveViewSpy>([model = m_model.get()](bool saving) { model->setSaving(saving); });
    m_model->road()->setView(m_view.get());
    // initState comes before redraw. listsAskedAtEveryRedraw shows that each redraw asks both
    // lists once, so a model built without open, as in deviceRouteWithoutSmsLink, loads nothing.
    m_model->initState();
    m_model->redraw();
    return m_model.get();
}

void TestClientModel::waitForLoad()
{
    // Two waits: first the client record, then both lists idle. Without the second wait, the
    // tests' counts and first() calls would race the answers to the lists.
    QVERIFY(QTest::qWaitFor([this] { return m_model->client().has_value(); }));
    QVERIFY(QTest::qWaitFor([this] { return !m_model->isAnimalsLoading() && !m_model->isAppointmentsLoading(); }));
}

void TestClientModel::loadFillsTheForm()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // The title is padded with spaces to 28 characters. Both the exact text and its length are
    // checked, so any change of wording must keep that width.
    QCOMPARE(model->title(), QStringLiteral("Modif. client               "));
    QCOMPARE(model->title().size(), 28);
    // Field names are compared in order, so the request's layout, license then idClient, is part
    // of what is checked.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getClientById.php")).first().fieldNames(),
             (QStringList{"license", "idClient"}));
    QCOMPARE(model->text(Field::Prenom), QStringLiteral("Éloïse"));
    QCOMPARE(model->text(Field::Nom), QStringLiteral("Côté"));
    QCOMPARE(model->text(Field::Fixe), QStringLiteral("5145550101"));
    QCOMPARE(model->text(Field::Cellulaire), QStringLiteral("5145550199"));
    QCOMPARE(model->text(Field::Adresse), QStringLiteral("12 rue des Érables\nLaval"));
    QCOMPARE(model->text(Field::Note4), QStringLiteral("Préfère le matin"));
    QVERIFY(!model->flag(Flag::Inactif));
    QVERIFY(model->flag(Flag::BloquerWeb));
    QVERIFY(!model->isModified());
    QCOMPARE(model->animals()->size(), 2);
    QCOMPARE(model->appointments()->size(), 2);
    const RecordedRequest animalsAsked = m_responder->requestsFor(kAnimals).last();
    // For an existing client the animals list is asked with addNew "0". The last such request
    // carries id 12, the client that was opened.
    QCOMPARE(animalsAsked.fieldNames(), (QStringList{"license", "idClient", "addNew"}));
    QCOMPARE(animalsAsked.field(QStringLiteral("addNew")), QStringLiteral("0"));
    QCOMPARE(animalsAsked.field(QStringLiteral("idClient")), QStringLiteral("12"));
    QCOMPARE(m_responder->requestsFor(kAppointments).last().fieldNames(), (QStringList{"license", "idClient"}));
}

void TestClientModel::unchangedSaveCancels()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // With nothing edited, a save sends nothing and closes with "cancel" at once, so this check
    // needs no wait.
    model->saveClient();
    QCOMPARE(m_view->closes, QStringList{QStringLiteral("cancel")});
    // serviceRequestsSettle waits until no service request is in flight. Without it, the emptiness
    // checks could run before a late request is recorded.
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
    QVERIFY(m_responder->requestsFor(kInsert).isEmpty());

    // The "+" of a new client that was never touched closes the same way.
    ClientModel *fresh = open(QStringLiteral("0"));
    QSignalSpy animal(fresh, &ClientModel::openAnimalRequested);
    fresh->onPressFab();
    QCOMPARE(m_view->closes, QStringList{QStringLiteral("cancel")});
    QCOMPARE(animal.size(), 0);
}

void TestClientModel::phoneValidation_data()
{
    QTest::addColumn<QString>("fixe");
    QTest::addColumn<QString>("cellulaire");
    QTest::addColumn<QString>("fixeMessage");
    QTest::addColumn<QString>("cellulaireMessage");
    // The three messages are shared by both phone fields. Each row gives the text expected under
    // Fixe and under Cellulaire, and an empty text means no message.
    const QString none = QString::fromUtf8("au moins un numéro doit être spécifié");
    const QString ten = QStringLiteral("doit contenir 10 chiffres.");
    const QString invalid = QString::fromUtf8("a des caractères invalides");
    // The rows trace the rule: at least one number, and each number given must be exactly ten
    // digits. "12" is all digits and fails on length. "514-555-01" and "45055501O1" are each ten
    // characters long, yet fail on the dash or the letter.
    QTest::newRow("both empty") << "" << "" << none << none;
    QTest::newRow("cell only") << "" << "5145550199" << "" << "";
    QTest::newRow("fixe only") << "4505550101" << "" << "" << "";
    QTest::newRow("both") << "4505550101" << "5145550199" << "" << "";
    QTest::newRow("nine digits") << "" << "514555019" << "" << ten;
    QTest::newRow("a letter") << "45055501O1" << "" << invalid << "";
    QTest::newRow("both wrong") << "12" << "514-555-01" << ten << invalid;
    // A blank-only field beside a valid number gives no message, so blanks count as an empty field
    // here. Eleven digits, as in the next row, fails on length.
    QTest::newRow("blank beside a number") << "   " << "5145550199" << "" << "";
    QTest::newRow("eleven digits") << "15145550199" << "5145550199" << ten << "";
}

void TestClientModel::phoneValidation()
{
    QFETCH(QString, fixe);
    QFETCH(QString, cellulaire);
    QFETCH(QString, fixeMessage);
    QFETCH(QString, cellulaireMessage);
    ClientModel *model = open(QStringLiteral("0"));
    // Both names are filled so that only the phone rule can produce messages. The last check
    // confirms that the first name has none.
    model->editText(Field::Prenom, QStringLiteral("Léa"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::Fixe, fixe);
    model->editText(Field::Cellulaire, cellulaire);
    // validate returns the messages by field without saving. For a field without an entry, value()
    // returns an empty string, which is what the rows use for no message.
    const ClientModel::Messages messages = model->validate();
    QCOMPARE(messages.value(Field::Fixe), fixeMessage);
    QCOMPARE(messages.value(Field::Cellulaire), cellulaireMessage);
    QVERIFY(!messages.contains(Field::Prenom));
}

void TestClientModel::invalidFormSendsNothing()
{
    // A new client with only an e-mail: the first and last names are missing, so the save must
    // stop before any request goes out.
    ClientModel *model = open(QStringLiteral("0"));
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    QSignalSpy shown(model, &ClientModel::validationShown);
    model->editText(Field::Courriel, QStringLiteral("a@b.ca"));
    model->saveClient();
    // The save gives one toast for the whole form and one validationShown carrying the per-field
    // messages. The typed e-mail stays in the form afterwards.
    QCOMPARE(strings(toasts), QStringList{QStringLiteral("Certains champs sont invalides")});
    QCOMPARE(shown.size(), 1);
    const auto messages = shown.first().first().value<ClientModel::Messages>();
    QCOMPARE(messages.value(Field::Prenom), QStringLiteral("champ obligatoire"));
    QCOMPARE(messages.value(Field::Nom), QStringLiteral("champ obligatoire"));
    QVERIFY(serviceRequestsSettle()); // nothing left on its way
    QVERIFY(m_responder->requestsFor(kInsert).isEmpty());
    QCOMPARE(model->text(Field::Courriel), QStringLiteral("a@b.ca"));
}

void TestClientModel::birthdayPicker_data()
{
    // start is the date the picker opens at. A full date is used whether or not a time follows it.
    // Anything else, even a bare year such as "1985", falls back to 2000-01-01.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("start");
    QTest::newRow("empty") << "" << QDate(2000, 1, 1);
    QTest::newRow("a date") << "1985-03-07" << QDate(1985, 3, 7);
    QTest::newRow("a date and a time") << "1985-03-07 00:00:00" << QDate(1985, 3, 7);
    QTest::newRow("a year only") << "1985" << QDate(2000, 1, 1);
    QTest::newRow("no date") << "mars" << QDate(2000, 1, 1);
}

void TestClientModel::birthdayPicker()
{
    QFETCH(QString, text);
    QFETCH(QDate, start);
    ClientModel *model = open(QStringLiteral("0"));
    // setText fills the field without marking the form modified, unlike editText and the picker's
    // choice. isModified stays false until a date is chosen.
    model->setText(Field::Anniversaire, text);
    // anniversaireTapped returns the date the picker should open at, or nothing when no picker is
    // to open.
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>(start));
    QVERIFY(!model->isModified());
    // The chosen date is written as yyyy-MM-dd, here "1985-03-07", and it marks the form modified.
    model->onAnniversaireChosen(QDate(1985, 3, 7));
    QCOMPARE(model->text(Field::Anniversaire), QStringLiteral("1985-03-07"));
    QVERIFY(model->isModified());
    // "Effacer" empties the field; the tap it makes opens no picker, the next one does.
    model->onEffacerAnniversaire();
    QCOMPARE(model->text(Field::Anniversaire), QString());
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>());
    QCOMPARE(model->anniversaireTapped(), std::optional<QDate>(QDate(2000, 1, 1)));
}

void TestClientModel::swapAndAddressMarkTheForm()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // Swapping exchanges the loaded numbers 5145550101 and 5145550199 and counts as an edit.
    model->swapPhones();
    QCOMPARE(model->text(Field::Fixe), QStringLiteral("5145550199"));
    QCOMPARE(model->text(Field::Cellulaire), QStringLiteral("5145550101"));
    QVERIFY(model->isModified());
    // This second open replaces the first model, so model is not used after this point.
    ClientModel *other = open(QStringLiteral("12"));
    waitForLoad();
    // The chosen address is written exactly as given, commas included, and it marks the form
    // modified.
    other->onAddressChosen(QStringLiteral("1 rue Principale, Montréal, QC, Canada"));
    QCOMPARE(other->text(Field::Adresse), QStringLiteral("1 rue Principale, Montréal, QC, Canada"));
    QVERIFY(other->isModified());
}

void TestClientModel::saveFieldsInOrder()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // Inactif true goes out as actif "0", the inverse of the flag, while BloquerWeb false goes out
    // as disableWeb "0".
    model->setFlag(Flag::Inactif, true);
    model->setFlag(Flag::BloquerWeb, false);
    // The cell number is typed with a space on each side. It passes validation and is sent as
    // typed, with the spaces kept.
    model->editText(Field::Cellulaire, QStringLiteral(" 5145550000 "));
    model->onAnniversaireChosen(QDate(1985, 3, 7));
    // This answer is scripted before the save. The client re-read uses init's default answer, so
    // nothing has changed elsewhere and only the local edits go out.
    m_responder->answer(kUpdate, CannedAnswer::text("succes"));
    model->saveClient();
    QTRY_COMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    const RecordedRequest sent = m_responder->requestsFor(kUpdate).first();
    // The whole 15-field form is compared in its exact order: license, then id, then the form's
    // fields. Fields not edited here carry the values loaded for client 12.
    QCOMPARE(sent.fields,
             (FormFields{{"license", "KEY"},
                         {"idClient", "12"},
                         {"actif", "0"},
                         {"prenom", QString::fromUtf8("Éloïse")},
                         {"nom", QString::fromUtf8("Côté")},
                         {"telMaison", "5145550101"},
                         {"telCell", " 5145550000 "},
                         {"courriel", "eloise.cote@exemple.ca"},
                         {"anniversaire", "1985-03-07"},
                         {"adresseDep", QString::fromUtf8("12 rue des Érables\nLaval")},
                         {"noteClient", "Paie comptant"},
                         {"noteClient2", "Allergie"},
                         {"noteClient3", ""},
                         {"noteClient4", QString::fromUtf8("Préfère le matin")},
                         {"disableWeb", "0"}}));
}

void TestClientModel::saveAnswers_data()
{
    // answer is the body the update returns. closedWith is the result the editor closes with,
    // empty when it stays open. alert is the text of the alert, empty when none is shown.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("closedWith");
    QTest::addColumn<QString>("alert");
    QTest::newRow("succes") << QByteArray("succes") << "saved" << "";
    QTest::newRow("doublon") << QByteArray("doublon") << "" << QString::fromUtf8("doublon de téléphone");
    // Any other answer is shown right after "Erreur de sauvegarde" with no separator, giving
    // "Erreur de sauvegarderefus: base".
    QTest::newRow("other") << QByteArray("refus: base") << "" << "Erreur de sauvegarderefus: base";
}

void TestClientModel::saveAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, closedWith);
    QFETCH(QString, alert);
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    model->editText(Field::Note3, QStringLiteral("Nouveau"));
    m_responder->answer(kUpdate, CannedAnswer::text(answer));
    model->saveClient();
    // isLoading turns true within saveClient, before any answer arrives, and must be false again
    // once the update has been answered.
    QVERIFY(model->isLoading());
    // The client is read again, then sent.
    QTRY_COMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    QTRY_VERIFY(!model->isLoading());
    // Every row expects exactly one outcome, a close or an alert but not both, and no toast.
    QTRY_COMPARE(m_view->closes.size() + m_view->alerts.size(), 1);
    QCOMPARE(m_view->closes, closedWith.isEmpty() ? QStringList{} : QStringList{closedWith});
    // A refusal waits for "OK".
    QCOMPARE(m_view->alerts, alert.isEmpty() ? QStringList{} : QStringList{alert});
    QCOMPARE(toasts.size(), 0);
    if (closedWith.isEmpty()) {
        // The form stays and may be saved again.
        QVERIFY(model->isModified());
        // After a refusal, a second saveClient sends a second update, which shows that the first
        // save is over and its gate is open again.
        model->saveClient();
        QTRY_COMPARE(m_responder->requestsFor(kUpdate).size(), 2);
    }
}

void TestClientModel::fabOnANewClientInsertsThenOpensTheAnimalEditor()
{
    // Id "0" opens a new client, whose title is the padded "Nouveau client".
    ClientModel *model = open(QStringLiteral("0"));
    QCOMPARE(model->title(), QStringLiteral("Nouveau client              "));
    QSignalSpy animal(model, &ClientModel::openAnimalRequested);
    model->editText(Field::Prenom, QStringLiteral("Léa"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::Cellulaire, QStringLiteral("5145550000"));
    // The search for look-alike clients answers empty. The insert answer has spaces and a newline
    // around "succes~77", and the model must take the id after the tilde, 77.
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
    m_responder->answer(kInsert, CannedAnswer::text(" succes~77 \n"));
    // Before the insert, leaving hands back "cancel". Once the insert has happened, leaving hands
    // back "saved".
    QCOMPARE(model->discardResult(), QStringLiteral("cancel"));
    model->onPressFab();
    QTRY_COMPARE(animal.size(), 1);
    // openAnimalRequested carries "0" first and the client id second. For a new client, that
    // second argument is the id from the insert answer.
    QCOMPARE(animal.first().at(0).toString(), QStringLiteral("0"));
    QCOMPARE(animal.first().at(1).toString(), QStringLiteral("77"));
    // The editor stays open after the insert: no close, the same title, still modified, and
    // wasInserted is now true.
    QCOMPARE(m_view->closes.size(), 0);
    QCOMPARE(model->clientId(), QStringLiteral("77"));
    QCOMPARE(model->title(), QStringLiteral("Nouveau client              "));
    QVERIFY(model->isModified());
    QVERIFY(model->wasInserted());
    // Leaving without saving hands back "saved": the client exists now.
    QCOMPARE(model->discardResult(), QStringLiteral("saved"));
    // The lists follow the new id.
    QTRY_COMPARE(m_responder->requestsFor(kAnimals).last().field(QStringLiteral("idClient")), QStringLiteral("77"));

    // A later save updates that client.
    m_responder->answer(kUpdate, CannedAnswer::text("succes"));
    // With the id known, the next save is an update to client 77, and the insert count stays at
    // one.
    model->saveClient();
    QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_responder->requestsFor(kInsert).size(), 1);
    QCOMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    QCOMPARE(m_responder->requestsFor(kUpdate).first().field(QStringLiteral("idClient")), QStringLiteral("77"));
}

void TestClientModel::fabOnAnExistingClientOpensAtOnce()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    QSignalSpy animal(model, &ClientModel::openAnimalRequested);
    model->editText(Field::Prenom, QStringLiteral("Elsa"));
    // On an existing client, the "+" opens the animal editor synchronously. The unsaved first name
    // stays in the form and nothing is sent.
    model->onPressFab();
    QCOMPARE(animal.size(), 1);
    QCOMPARE(animal.first().at(0).toString(), QStringLiteral("0"));
    QCOMPARE(animal.first().at(1).toString(), QStringLiteral("12"));
    QCOMPARE(model->text(Field::Prenom), QStringLiteral("Elsa"));
    // Zero requests in flight right after the press shows that the press itself posted nothing.
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
}

void TestClientModel::doublePressInsertsOnce()
{
    ClientModel *model = open(QStringLiteral("0"));
    QSignalSpy animal(model, &ClientModel::openAnimalRequested);
    model->editText(Field::Prenom, QStringLiteral("Léa"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::Fixe, QStringLiteral("4505550000"));
    // The insert answer is delayed 300 ms, so both presses and the save arrive while the insert is
    // still pending.
    CannedAnswer slow = CannedAnswer::text("succes~78");
    slow.delayMs = 300;
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
    m_responder->answer(kInsert, slow);
    // Two presses and a save during one pending insert. Only one insert goes out, no update
    // follows, and the animal editor opens once.
    model->onPressFab();
    model->onPressFab();
    model->saveClient();
    QTRY_COMPARE(animal.size(), 1);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder->requestsFor(kInsert).size(), 1);
    QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
}

void TestClientModel::creationOfUnknownOutcomeIsLookedForFirst_data()
{
    // made says whether the creation whose answer was lost did reach the service. It shows up as a
    // new matching client in the second lookup.
    QTest::addColumn<bool>("made");
    QTest::newRow("made: taken, then updated") << true;
    QTest::newRow("not made: one creation") << false;
}

void TestClientModel::creationOfUnknownOutcomeIsLookedForFirst()
{
    QFETCH(bool, made);
    const QString lookup = QStringLiteral("searchClient.php");
    ClientModel *model = open(QStringLiteral("0"));
    model->editText(Field::Prenom, QStringLiteral("Léa"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::Fixe, QStringLiteral("4505550000"));
    // An older client that looks the same, there before the first send.
    const QJsonObject older{{"idClient", "88"}, {"prenomClient", "Léa"}, {"nomClient", "Roy"},
                            {"telMaison", "4505550000"}, {"telCell", ""}, {"courriel", ""}};
    // For the first save, the lookup answers with the older client, id 88, which the model must
    // never take as its own creation.
    m_responder->answer(lookup, CannedAnswer::json(json({older})));
    m_responder->useAsService(1);
    // The insert gets no readable answer, so the save's outcome is unknown. The alert can take up
    // to ten seconds, hence the longer timeout.
    m_responder->answer(kInsert, CannedAnswer::withoutReadableAnswer(QStringLiteral("hung")));
    model->saveClient();
    QTRY_COMPARE_WITH_TIMEOUT(m_view->alerts.size(), 1, 10000);
    QCOMPARE(m_view->alerts.first(), QString::fromUtf8(kSaveOutcomeUnknownText));
    // The opener is still told "saved", while the editor stays open behind its alert.
    QCOMPARE(m_view->told, QStringList{QStringLiteral("saved")});
    // The clients that looked like it were read before it went out.
    QCOMPARE(m_responder->requestsFor(lookup).size(), 1);
    // Second round: a readable insert answer and an update answer are ready. The lookup now lists
    // either the older client alone or the older client plus a new match with id 90.
    m_responder->answer(kInsert, CannedAnswer::text("succes~91"));
    m_responder->answer(kUpdate, CannedAnswer::text("succes"));
    QJsonObject lea = older;
    lea["idClient"] = "90";
    m_responder->answer(lookup, CannedAnswer::json(made ? json({older, lea}) : json({older})));
    m_view->alerts.clear();
    m_view->answers = {1}; // "ENVOYER", should the user be asked
    model->saveClient();
    QTRY_COMPARE(m_responder->requestsFor(lookup).size(), 2);
    // The second lookup sends license and an empty search string.
    QCOMPARE(m_responder->requestsFor(lookup).at(1).fields, (FormFields{{"license", "KEY"}, {"search", ""}}));
    if (!made) {
        // The older client is not taken for it: the user is asked, and sends it again.
        QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
        QCOMPARE(m_view->questions, QStringList{QString::fromUtf8(SaveRoad::kNotFoundQuestion)});
        QCOMPARE(m_responder->requestsFor(kInsert).size(), 2);
        QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
        // Even after the second insert, the closed editor's id is still "0".
        QCOMPARE(model->clientId(), QStringLiteral("0"));
        // One time-out later the clients are read once more: one new, nothing to say.
        QTRY_COMPARE_WITH_TIMEOUT(m_responder->requestsFor(lookup).size(), 3, 10000);
        QVERIFY(serviceRequestsSettle());
        // Once the late lookup finds only one new client, nothing lasting is left to show.
        QVERIFY(m_view->lasting->isEmpty());
        return;
    }
    // The match with id 90 was absent from the first lookup, so it is taken as the creation. An
    // alert says so, no question is asked and no second insert goes out.
    QTRY_COMPARE(m_view->alerts, QStringList{QString::fromUtf8(SaveRoad::kCreationFoundText)});
    QVERIFY(m_view->questions.isEmpty());
    QCOMPARE(m_responder->requestsFor(kInsert).size(), 1);
    QCOMPARE(model->clientId(), QStringLiteral("90"));
    // Taking id 90 turns the editor into an edit of that client, with the "Modif. client" title.
    QCOMPARE(model->title(), QStringLiteral("Modif. client               "));
    // A later edit goes to the client made.
    model->editText(Field::Note1, QStringLiteral("Rappeler"));
    model->saveClient();
    QTRY_COMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_responder->requestsFor(kInsert).size(), 1);
    QCOMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    QCOMPARE(m_responder->requestsFor(kUpdate).first().field(QStringLiteral("idClient")), QStringLiteral("90"));
    QCOMPARE(m_responder->requestsFor(kUpdate).first().field(QStringLiteral("noteClient")), QStringLiteral("Rappeler"));
}

void TestClientModel::insertionWithoutIdIsAnError()
{
    ClientModel *model = open(QStringLiteral("0"));
    QSignalSpy animal(model, &ClientModel::openAnimalRequested);
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    model->editText(Field::Prenom, QStringLiteral("Léa"));
    model->editText(Field::Nom, QStringLiteral("Roy"));
    model->editText(Field::Fixe, QStringLiteral("4505550000"));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
    // "succes" with no "~id" part is not a usable insertion. The alert shows the error prefix
    // followed by the raw answer.
    m_responder->answer(kInsert, CannedAnswer::text("succes"));
    model->onPressFab();
    // A failure: it waits for "OK".
    QTRY_COMPARE(alertMessages(alerts), QStringList{QStringLiteral("Erreur de sauvegardesucces")});
    QCOMPARE(animal.size(), 0);
    QCOMPARE(model->clientId(), QStringLiteral("0"));
    // The id stays "0" and wasInserted stays false.
    QVERIFY(!model->wasInserted());
}

void TestClientModel::changedElsewhere_data()
{
    // The client as another desk stored it since the editor opened (keys of
    // the record), what the user does here, the answer to the question (-1:
    // none asked), and what the save sends then (-: nothing).
    QTest::addColumn<QVariantMap>("elsewhere");
    QTest::addColumn<QString>("typedCell");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QVariantMap>("sent");
    // The rows trace a three-way merge. A field changed only elsewhere takes the stored value, a
    // field changed only here keeps the local value, and a field changed on both sides to
    // different values asks. Answers 0, 1 and 2 pick cancel, mine or theirs.
    const QString allergy = QStringLiteral("Allergie aux noix");
    // In this row the phone and e-mail come from elsewhere and the allergy note from here. The
    // home phone, changed on neither side, keeps its loaded 5145550101.
    QTest::newRow("phone and e-mail elsewhere, an allergy here")
        << QVariantMap{{"telCell", "8195559999"}, {"courriel", "eloise@ailleurs.ca"}} << QString() << -1
        << QVariantMap{{"telCell", "8195559999"}, {"courriel", "eloise@ailleurs.ca"}, {"noteClient2", allergy},
                       {"telMaison", "5145550101"}};
    QTest::newRow("a box elsewhere") << QVariantMap{{"actif", "0"}, {"disableWeb", "0"}} << QString() << -1
                                     << QVariantMap{{"actif", "0"}, {"disableWeb", "0"}, {"noteClient2", allergy}};
    QTest::newRow("nothing elsewhere") << QVariantMap{} << QString() << -1
                                       << QVariantMap{{"telCell", "5145550199"}, {"noteClient2", allergy}};
    QTest::newRow("both: keep mine") << QVariantMap{{"telCell", "8195559999"}} << QStringLiteral("4385550000") << 1
                                     << QVariantMap{{"telCell", "4385550000"}, {"noteClient2", allergy}};
    QTest::newRow("both: take theirs") << QVariantMap{{"telCell", "8195559999"}} << QStringLiteral("4385550000") << 2
                                       << QVariantMap{{"telCell", "8195559999"}, {"noteClient2", allergy}};
    QTest::newRow("both: cancel") << QVariantMap{{"telCell", "8195559999"}} << QStringLiteral("4385550000") << 0
                                  << QVariantMap{};
    // Both sides changed the cell to the same 4385550000. There is no conflict and no question,
    // and that value goes out.
    QTest::newRow("both, to the same") << QVariantMap{{"telCell", "4385550000"}} << QStringLiteral("4385550000") << -1
                                       << QVariantMap{{"telCell", "4385550000"}};
}

void TestClientModel::changedElsewhere()
{
    QFETCH(QVariantMap, elsewhere);
    QFETCH(QString, typedCell);
    QFETCH(int, answer);
    QFETCH(QVariantMap, sent);
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // The stored record is client 12 with the row's keys overwritten. Scripting getClientById
    // again makes the save's re-read see it, while the load has already used the old answer.
    QJsonObject stored = client12();
    for (auto it = elsewhere.constBegin(); it != elsewhere.constEnd(); ++it)
        stored[it.key()] = it.value().toString();
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({stored})));
    m_responder->answer(kUpdate, CannedAnswer::text("succes"));
    model->editText(Field::Note2, QStringLiteral("Allergie aux noix"));
    if (!typedCell.isEmpty())
        model->editText(Field::Cellulaire, typedCell);
    // answers holds the button index the view spy picks when a question is asked. Rows with -1
    // leave it empty, since no question is expected.
    if (answer >= 0)
        m_view->answers = {answer};
    model->saveClient();
    // Closed (its gate stays shut then), or the save over with the editor open.
    QTRY_VERIFY(!m_view->closes.isEmpty() || !model->isSaving());
    QVERIFY(serviceRequestsSettle());
    // The client is read twice: once by the load, and once by the re-read the save makes before
    // comparing.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getClientById.php")).size(), 2);
    if (answer < 0) {
        QVERIFY(m_view->questions.isEmpty());
    } else {
        QCOMPARE(m_view->questions.size(), 1);
        // The question shows each conflicting field as its label, then "ici :" with the local
        // value and "ailleurs :" with the stored one.
        QCOMPARE(m_view->questions.first(),
                 QString::fromUtf8("Ce client a été modifié ailleurs depuis son ouverture.\n\ncellulaire\nici : ")
                     + typedCell + QStringLiteral("\nailleurs : 8195559999"));
        // The button order matches the answers in the data rows: index 0 cancels, 1 keeps the
        // local values and 2 takes the stored ones.
        QCOMPARE(m_view->questionButtons.first(),
                 (QStringList{QStringLiteral("Annuler"), QStringLiteral("GARDER MES VALEURS"),
                              QStringLiteral("PRENDRE LES LEURS")}));
    }
    // An empty sent map is the cancel row. No update is sent, the editor does not close, and the
    // typed cell and the modified state stay.
    if (sent.isEmpty()) {
        // Nothing goes out, and the edits stay.
        QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
        QVERIFY(m_view->closes.isEmpty());
        QCOMPARE(model->text(Field::Cellulaire), typedCell);
        QVERIFY(model->isModified());
        return;
    }
    QCOMPARE(m_view->closes, QStringList{QStringLiteral("saved")});
    QCOMPARE(m_responder->requestsFor(kUpdate).size(), 1);
    const RecordedRequest request = m_responder->requestsFor(kUpdate).first();
    // Every row sends the full 15 fields in the same order, not only the changed ones. Only the
    // row's keys are then compared by value.
    QCOMPARE(request.fieldNames(), (QStringList{"license", "idClient", "actif", "prenom", "nom", "telMaison", "telCell",
                                                "courriel", "anniversaire", "adresseDep", "noteClient", "noteClient2",
                                                "noteClient3", "noteClient4", "disableWeb"}));
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it)
        QCOMPARE(request.field(it.key()), it.value().toString());
    // The form shows what went out.
    QCOMPARE(model->text(Field::Cellulaire), request.field(QStringLiteral("telCell")));
    QCOMPARE(model->text(Field::Courriel), request.field(QStringLiteral("courriel")));
    QCOMPARE(model->flag(Flag::Inactif), request.field(QStringLiteral("actif")) == QLatin1String("0"));
}

void TestClientModel::removedOrUnreadableElsewhere_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("toldOpener");
    // An empty list from the re-read means the client was removed. A 500 status or a non-JSON body
    // means it could not be read. Only the removal row tells the opener.
    QTest::newRow("removed") << QByteArray("[]") << 200
                             << QString::fromUtf8("Ce client a été supprimé ailleurs : rien n'a été enregistré.") << true;
    QTest::newRow("status 500") << json({client12()}) << 500 << QString::fromUtf8(SaveRoad::kRereadFailedText)
                                << false;
    QTest::newRow("no JSON") << QByteArray("<html>") << 200 << QString::fromUtf8(SaveRoad::kRereadFailedText)
                             << false;
}

void TestClientModel::removedOrUnreadableElsewhere()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, alert);
    QFETCH(bool, toldOpener);
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // Only the re-read made during the save gets this body; the load has already used init's
    // answer.
    m_responder->answer(QStringLiteral("getClientById.php"), CannedAnswer::json(body, status));
    m_responder->answer(kUpdate, CannedAnswer::text("succes"));
    model->editText(Field::Note2, QStringLiteral("Allergie aux noix"));
    model->saveClient();
    // In every row no update is sent, the alert is the only outcome, and the typed note and the
    // modified state stay.
    QTRY_COMPARE(m_view->alerts, QStringList{alert});
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder->requestsFor(kUpdate).isEmpty());
    QVERIFY(m_view->closes.isEmpty());
    QCOMPARE(model->text(Field::Note2), QStringLiteral("Allergie aux noix"));
    QVERIFY(model->isModified());
    QCOMPARE(m_view->told.size(), toldOpener ? 1 : 0);
}

void TestClientModel::listsAskedAtEveryRedraw()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // The baseline comes from the animals count and is reused for the appointments. The check
    // relies on the load having asked both lists equally often.
    const qsizetype before = m_responder->requestsFor(kAnimals).size();
    // Changing the tab and toggling a flag each cause a redraw, and each redraw asks both lists
    // again, so each list gets two more requests.
    model->setTabIndex(1);
    model->setFlag(Flag::Inactif, true);
    QTRY_COMPARE(m_responder->requestsFor(kAnimals).size(), before + 2);
    QTRY_COMPARE(m_responder->requestsFor(kAppointments).size(), before + 2);
    // Typing does not redraw.
    model->editText(Field::Note1, QStringLiteral("x"));
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder->requestsFor(kAnimals).size(), before + 2);
    // A failed appointments list shows the indicator in the middle again.
    m_responder->answer(kAppointments, CannedAnswer::json(appointments(), 500));
    model->redraw();
    QTRY_VERIFY(!model->isAppointmentsLoading());
    QVERIFY(!model->appointments());
}

void TestClientModel::olderListAnswerDropped()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    // answerOnce queues answers in order. The first animals request gets the old list 400 ms late,
    // and the second gets the new list at once.
    CannedAnswer late = CannedAnswer::json(json({animal("44", "Ancien", "Caniche")}));
    late.delayMs = 400;
    m_responder->answerOnce(kAnimals, late);
    m_responder->answerOnce(kAnimals, CannedAnswer::json(json({animal("45", "Nouveau", "Caniche")})));
    const qsizetype before = m_responder->requestsFor(kAnimals).size();
    model->redraw();
    // Waiting for the first request to be recorded before the second redraw settles which request
    // gets which answer.
    QTRY_COMPARE(m_responder->requestsFor(kAnimals).size(), before + 1);
    model->redraw();
    // The newer answer lands first. After everything settles, the late older answer must not have
    // replaced it.
    QTRY_VERIFY(!model->isAnimalsLoading());
    QCOMPARE(model->animals()->first().nomAnimal, QStringLiteral("Nouveau"));
    QVERIFY(serviceRequestsSettle()); // the older answer has arrived and is dropped
    QCOMPARE(model->animals()->size(), 1);
    QCOMPARE(model->animals()->first().nomAnimal, QStringLiteral("Nouveau"));
}

void TestClientModel::reminder_data()
{
    QTest::addColumn<QString>("cellulaire");
    QTest::addColumn<int>("smsStatus");
    QTest::addColumn<QByteArray>("smsAnswer");
    QTest::addColumn<bool>("marked"); // the reminder is marked as sent
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QString>("alert"); // the failure alert, "" for none
    // %1 takes the service's raw answer, so a refused text shows it inside the sentence, as with
    // "error: quota".
    const QString notSent = QString::fromUtf8("Le message texte à Éloïse Côté n'a pas été envoyé : %1");
    QTest::newRow("accepted text, then the mark") << "4385550123" << 200 << QByteArray("ok") << true
                                                  << QStringList{"Message envoyé", QString::fromUtf8("Rappel envoyé")}
                                                  << "";
    QTest::newRow("refused text: no mark") << "4385550123" << 200 << QByteArray("error: quota") << false
                                           << QStringList{} << notSent.arg(QStringLiteral("error: quota"));
    // A 500 does not say that the text did not go: it may have, and is not marked.
    QTest::newRow("status 500: no mark")
        << "4385550123" << 500 << QByteArray("ok") << false << QStringList{}
        << QString::fromUtf8("Le service a répondu par le code 500 : le message texte à Éloïse Côté a peut-être "
                             "été envoyé. Vérifiez avant de recommencer.");
    // With no cell number, the reminder stops at a toast and posts nothing.
    QTest::newRow("no cell number") << "" << 200 << QByteArray("ok") << false
                                    << QStringList{QString::fromUtf8("aucun cellulaire d'assigné")} << "";
}

void TestClientModel::reminder()
{
    QFETCH(QString, cellulaire);
    QFETCH(int, smsStatus);
    QFETCH(QByteArray, smsAnswer);
    QFETCH(bool, marked);
    QFETCH(QStringList, toasts);
    QFETCH(QString, alert);
    // Opened as a "user" account. In every row that has a number, the reminder's text goes to the
    // service's SMS endpoint.
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("user"));
    waitForLoad();
    QSignalSpy shown(model, &ClientModel::toastRequested);
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    const QString kRappelToday = QStringLiteral("updateAnimalRappelToday.php");
    CannedAnswer sms = CannedAnswer::text(smsAnswer, smsStatus);
    // held keeps the SMS answer back until release. This lets the test check that no mark is sent
    // while the text's outcome is still unknown.
    sms.held = kSms;
    m_responder->answer(kSms, sms);
    // Counting the QNetworkReply children of the service's network before and after detects any
    // posted request, whether or not it was answered.
    QNetworkAccessManager *network = ServiceClient::instance().network();
    const qsizetype outBefore = network->findChildren<QNetworkReply *>().size();
    // The typed number counts, saved or not.
    model->editText(Field::Cellulaire, cellulaire);
    // The reminder is for the first animal of the loaded list.
    model->sendReminder(model->animals()->first());
    if (cellulaire.isEmpty()) {
        QCOMPARE(strings(shown), toasts);
        // Nothing was posted: a request exists as a reply of the network from the moment it is sent.
        QCOMPARE(network->findChildren<QNetworkReply *>().size(), outBefore);
        return;
    }
    // The text goes first; while its answer is held, the reminder is not marked.
    QTRY_COMPARE(m_responder->heldCount(kSms), 1);
    QVERIFY(m_responder->requestsFor(kRappelToday).isEmpty());
    // The full SMS form in order, with idCaseHoraire "0" because no appointment is tied to a
    // reminder, and an empty messageId.
    QCOMPARE(m_responder->requestsFor(kSms).first().fields,
             (FormFields{{"license", "KEY"},
                         {"idCaseHoraire", "0"},
                         {"telCell", cellulaire},
                         {"message", "Il est temps de prendre RDV pour Filou"},
                         {"messageId", ""},
                         {"type", "6"},
                         {"sentStatus", "1"}}));
    QVERIFY(m_responder->release(kSms));
    if (marked) {
        QTRY_COMPARE(m_responder->requestsFor(kRappelToday).size(), 1);
        // The mark sets rappelAEnvoyer to "0" for animal 42, and it is sent only after the text
        // was accepted.
        QCOMPARE(m_responder->requestsFor(kRappelToday).first().fields,
                 (FormFields{{"license", "KEY"}, {"idAnimal", "42"}, {"rappelAEnvoyer", "0"}}));
        QTRY_COMPARE(strings(shown), toasts);
    } else {
        // A refused text and a text answered with 500 both send no mark, and their alert waits for
        // "OK".
        QTRY_COMPARE(alertMessages(alerts), QStringList{alert});
        // The text's answer was read: the mark would have left from there.
        QVERIFY(m_responder->requestsFor(kRappelToday).isEmpty());
        QCOMPARE(strings(shown), toasts);
    }
}

void TestClientModel::reminderMarkFailsAfterTheText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("how"); // "" an answer of that status, else how it is left without one
    QTest::addColumn<QString>("alert");
    // Both alerts start with the sentence saying the text went out, then say why the mark's
    // outcome is unknown.
    const QString sent = QString::fromUtf8("Le message texte à Éloïse Côté a été envoyé, mais ");
    QTest::newRow("mark answered 500") << 500 << "" << sent + QString::fromUtf8("le service a répondu par le code 500 "
                                                                               "sur le marquage du rappel comme envoyé : "
                                                                               "il a peut-être été fait. Vérifiez avant "
                                                                               "de recommencer.");
    // status 0 is not used in this row: "cut" leaves the mark without an answer, so no status
    // arrives.
    QTest::newRow("mark dropped") << 0 << "cut"
                                  << sent + QString::fromUtf8("le service n'a pas répondu sur le marquage du rappel "
                                                              "comme envoyé : il a peut-être été fait. Vérifiez avant "
                                                              "de recommencer.");
}

// The reminder's text is accepted, then its mark does not land: the text is
// said to be sent, and the next press asks before a second text.
void TestClientModel::reminderMarkFailsAfterTheText()
{
    QFETCH(int, status);
    QFETCH(QString, how);
    QFETCH(QString, alert);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("user"));
    waitForLoad();
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    QStringList questions;
    // send keeps the continuation the question hands over. Calling it is what confirming the
    // question does.
    std::function<void()> send;
    connect(model, &ClientModel::anotherTextQuestionRequested, this,
            [&](const QString &question, std::function<void()> then) {
                questions.append(question);
                send = std::move(then);
            });
    const QString kRappelToday = QStringLiteral("updateAnimalRappelToday.php");
    m_responder->answer(kSms, CannedAnswer::text("ok"));
    // The SMS is accepted. The mark gets either an "erreur" answer with the row's status or no
    // readable answer.
    m_responder->answer(kRappelToday, how.isEmpty() ? CannedAnswer::text("erreur", status)
                                                    : CannedAnswer::withoutReadableAnswer(how));
    model->editText(Field::Cellulaire, QStringLiteral("4385550123"));
    model->sendReminder(model->animals()->first());
    QTRY_COMPARE(alertMessages(alerts), QStringList{alert});
    QCOMPARE(m_responder->requestsFor(kSms).size(), 1);

    // The next press asks; nothing goes until it is confirmed.
    model->sendReminder(model->animals()->first());
    QTRY_COMPARE(questions.size(), 1);
    QVERIFY(questions.first().startsWith(QString::fromUtf8("Un message texte a déjà été envoyé à Éloïse Côté")));
    QVERIFY(serviceRequestsSettle());
    // Still one SMS after the question: the second text waits until send() is called.
    QCOMPARE(m_responder->requestsFor(kSms).size(), 1);
    QVERIFY(send);
    // This time the mark succeeds, so the confirmed resend gives a second SMS and a second mark
    // request.
    m_responder->answer(kRappelToday, CannedAnswer::text("ok"));
    send();
    QTRY_COMPARE(m_responder->requestsFor(kRappelToday).size(), 2);
    QCOMPARE(m_responder->requestsFor(kSms).size(), 2);
    // The mark landed: the text is not forgotten for it, and a third press asks
    // again before a third text.
    QVERIFY(serviceRequestsSettle());
    model->sendReminder(model->animals()->first());
    QTRY_COMPARE(questions.size(), 2);
    QVERIFY(serviceRequestsSettle());
    // A second question with still only two SMS requests shows that the third press also waited.
    QCOMPARE(m_responder->requestsFor(kSms).size(), 2);
}

void TestClientModel::menuItems_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("withContact");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("disabled");
    // The leading menu has eight items in this order. The keys are what runMenuItem takes, and the
    // labels are what the menu shows.
    const QStringList leadingKeys{"confirmer", "annuler",  "smsConfirmation", "clientArrive",
                                  "noShow",    "inscrit",  "msgLaisse",       "soinsTermines"};
    const QStringList leadingLabels{"Confirmer", "Annuler", "Sms conf.", QString::fromUtf8("Client arrivé"),
                                    "No show",   "Inscrit", QString::fromUtf8("Msg laissé"),
                                    QString::fromUtf8("Soins terminés")};
    // The trailing menu has seven items, with "Msg laissé" before "No show" and the receipt item
    // last. It has no "Client arrivé" and no "Soins terminés".
    const QStringList trailingKeys{"confirmer", "annuler", "smsConfirmation", "msgLaisse", "noShow", "inscrit", "recu"};
    const QStringList trailingLabels{"Confirmer", "Annuler", "Sms conf.", QString::fromUtf8("Msg laissé"),
                                     "No show", "Inscrit", QString::fromUtf8("Envoyer reçu")};
    QTest::newRow("leading") << int(Menu::Leading) << true << leadingKeys << leadingLabels << QStringList{};
    // Without a cell number, the two texting items of the leading menu are listed but disabled.
    QTest::newRow("leading, no cell")
        << int(Menu::Leading) << false << leadingKeys << leadingLabels << QStringList{"smsConfirmation", "soinsTermines"};
    QTest::newRow("trailing") << int(Menu::Trailing) << true << trailingKeys << trailingLabels << QStringList{};
    // Without a cell number or an e-mail, the trailing menu disables its SMS item and its receipt
    // item.
    QTest::newRow("trailing, no cell, no e-mail")
        << int(Menu::Trailing) << false << trailingKeys << trailingLabels << QStringList{"smsConfirmation", "recu"};
}

void TestClientModel::menuItems()
{
    QFETCH(int, menu);
    QFETCH(bool, withContact);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, disabled);
    const CaseHoraire appointment =
        withContact ? record("501", "5145550199", "eloise.cote@exemple.ca") : record("502", "", "");
    QStringList gotKeys;
    QStringList gotLabels;
    QStringList gotDisabled;
    // menuItems is static and needs only the menu and the appointment, so this test opens no
    // model.
    for (const ClientModel::MenuItem &item : ClientModel::menuItems(Menu(menu), appointment)) {
        gotKeys.append(item.key);
        gotLabels.append(item.label);
        if (!item.enabled)
            gotDisabled.append(item.key);
        // Every item must carry a glyph other than 0.
        QVERIFY(item.glyph != 0);
        if (item.key == QLatin1String("clientArrive"))
            QCOMPARE(item.glyph, MenuGlyph::clientArrived); // the checkered flag, as every status menu
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotDisabled, disabled);
}

void TestClientModel::menuRouting_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("status");  // the status sent, "" for none
    QTest::addColumn<QString>("smsType"); // the type handed to the service, "" for none
    QTest::addColumn<bool>("deviceLink"); // the text went to the device's SMS link
    const int L = int(Menu::Leading);
    const int T = int(Menu::Trailing);
    // Plain status items send only their status: confirmer 3, clientArrive 7, noShow 4, inscrit 1
    // and msgLaisse 5, from either menu where they are offered.
    QTest::newRow("leading confirmer") << L << "confirmer" << "admin" << "3" << "" << false;
    QTest::newRow("trailing confirmer") << T << "confirmer" << "admin" << "3" << "" << false;
    QTest::newRow("leading client arrive") << L << "clientArrive" << "admin" << "7" << "" << false;
    QTest::newRow("leading no show") << L << "noShow" << "admin" << "4" << "" << false;
    QTest::newRow("trailing no show") << T << "noShow" << "admin" << "4" << "" << false;
    QTest::newRow("leading inscrit") << L << "inscrit" << "admin" << "1" << "" << false;
    QTest::newRow("trailing inscrit") << T << "inscrit" << "admin" << "1" << "" << false;
    QTest::newRow("leading msg laisse") << L << "msgLaisse" << "admin" << "5" << "" << false;
    QTest::newRow("trailing msg laisse") << T << "msgLaisse" << "admin" << "5" << "" << false;
    // SMS confirmation sends status 2 and a service text of type 1 for admin and user accounts. An
    // autonome account on the leading menu still sends the status, but hands the text to the
    // device's SMS link.
    QTest::newRow("leading sms conf, admin") << L << "smsConfirmation" << "admin" << "2" << "1" << false;
    QTest::newRow("leading sms conf, user") << L << "smsConfirmation" << "user" << "2" << "1" << false;
    QTest::newRow("leading sms conf, autonome") << L << "smsConfirmation" << "autonome" << "2" << "" << true;
    // From the trailing menu, the same autonome confirmation goes through the service instead.
    QTest::newRow("trailing sms conf, autonome") << T << "smsConfirmation" << "autonome" << "2" << "1" << false;
    // "Soins terminés" sends status 8, with a service text of type 7 for a public account or the
    // device link for an autonome one.
    QTest::newRow("leading soins termines, public") << L << "soinsTermines" << "public" << "8" << "7" << false;
    QTest::newRow("leading soins termines, autonome") << L << "soinsTermines" << "autonome" << "8" << "" << true;
    // A key that its menu does not offer sends nothing at all.
    QTest::newRow("trailing soins termines: not offered") << T << "soinsTermines" << "admin" << "" << "" << false;
    QTest::newRow("trailing client arrive: not offered") << T << "clientArrive" << "admin" << "" << "" << false;
    QTest::newRow("leading recu: not offered") << L << "recu" << "admin" << "" << "" << false;
}

void TestClientModel::actionWithoutAnswerIsTold_data()
{
    // script is the endpoint left without a readable answer. how says how it is left without one,
    // "cut" or "unreadable".
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alert");
    const QString unknown = QString::fromUtf8(kSaveOutcomeUnknownText);
    QTest::newRow("status change, connection cut") << kStatus << "cut" << unknown;
    QTest::newRow("status change, unreadable answer") << kStatus << "unreadable" << unknown;
    // The mark follows an accepted text: the text is said to be sent.
    QTest::newRow("reminder's mark, connection cut")
        << "updateAnimalRappelToday.php" << "cut"
        << QString::fromUtf8("Le message texte à Éloïse Côté a été envoyé, mais le service n'a pas répondu sur le "
                             "marquage du rappel comme envoyé : il a peut-être été fait. Vérifiez avant de "
                             "recommencer.");
}

void TestClientModel::actionWithoutAnswerIsTold()
{
    QFETCH(QString, script);
    QFETCH(QString, how);
    QFETCH(QString, alert);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("admin"));
    waitForLoad();
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    m_responder->answer(script, CannedAnswer::withoutReadableAnswer(how));
    // The status path runs Confirmer from the leading menu. The other path sends a reminder: its
    // text gets init's default answer, and its mark is the endpoint left unanswered.
    if (script == kStatus) {
        model->runMenuItem(Menu::Leading, QStringLiteral("confirmer"), record("501", "5145550199", ""));
    } else {
        model->editText(Field::Cellulaire, QStringLiteral("4385550123"));
        model->sendReminder(model->animals()->first());
    }
    QTRY_COMPARE(alertMessages(alerts), QStringList{alert});
}

// Another desk cancelled or removed the appointment since the tab listed it: the
// status or text item reads it again, sends nothing and says why.
void TestClientModel::appointmentChangedElsewhereIsLeftAsStored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("alert");
    // The alert names the animal and the client as the test data holds them, markup included.
    const QString filou = QString::fromUtf8("Le rendez-vous de Filou (Éloïse <b>Côté</b>)");
    QTest::newRow("confirmer, cancelled")
        << "confirmer" << "cancelled" << filou + QString::fromUtf8(" a été annulé ailleurs : son statut n'a pas été changé.");
    QTest::newRow("confirmer, removed")
        << "confirmer" << "removed" << filou + QString::fromUtf8(" a été supprimé ailleurs : son statut n'a pas été changé.");
    // For annuler the re-read itself is answered with 500, which gives a shorter alert without the
    // appointment's names.
    QTest::newRow("annuler, read answered 500")
        << "annuler" << "500" << QString::fromUtf8("Le rendez-vous n'a pas pu être relu : son statut n'a pas été changé.");
    QTest::newRow("sms conf, cancelled")
        << "smsConfirmation" << "cancelled" << filou + QString::fromUtf8(" a été annulé ailleurs : aucun message n'a été envoyé.");
}

void TestClientModel::appointmentChangedElsewhereIsLeftAsStored()
{
    QFETCH(QString, key);
    QFETCH(QString, change);
    QFETCH(QString, alert);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("admin"));
    waitForLoad();
    // Replaces init's re-read answer: forget drops the old answer before the new one is scripted.
    m_responder->forget(kAppointmentsByIds);
    if (change == QLatin1String("500")) {
        m_responder->answer(kAppointmentsByIds, CannedAnswer::text("erreur", 500));
    } else {
        QJsonObject stored = appointment("501", "5145550199", "eloise.cote@exemple.ca");
        // The stored copy differs from the shown tile only by its status, which is what makes it
        // changed elsewhere.
        stored.insert("idStatut", "99");
        m_responder->answer(kAppointmentsByIds,
                            CannedAnswer::json(change == QLatin1String("removed") ? QByteArray("[]") : json({stored})));
    }
    // Clearing after scripting starts the request counts at zero while keeping the answers.
    m_responder->clear();
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    const CaseHoraire shown = record("501", "5145550199", "eloise.cote@exemple.ca");
    // For annuler, the test skips its confirmation question and calls updateStatutCaseHoraire
    // directly with the appointment id and status.
    if (key == QLatin1String("annuler"))
        model->updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("99")); // after its question
    else
        model->runMenuItem(Menu::Leading, key, shown);
    QTRY_COMPARE(alertMessages(alerts), QStringList{alert});
    QVERIFY(serviceRequestsSettle());
    QVERIFY(m_responder->requestsFor(kStatus).isEmpty());
    QVERIFY(m_responder->requestsFor(kSms).isEmpty());
    // Each action re-reads once, sending the appointment id followed by ";".
    QCOMPARE(m_responder->requestsFor(kAppointmentsByIds).size(), 1);
    QCOMPARE(m_responder->requestsFor(kAppointmentsByIds).first().fields,
             (FormFields{{"license", "KEY"}, {"ids", "501;"}}));
    // The tab shows the appointment as stored now; a read that failed asks nothing more.
    QCOMPARE(m_responder->requestsFor(kAppointments).isEmpty(), change == QLatin1String("500"));
}

void TestClientModel::menuRouting()
{
    QFETCH(int, menu);
    QFETCH(QString, key);
    QFETCH(QString, typeCompte);
    QFETCH(QString, status);
    QFETCH(QString, smsType);
    QFETCH(bool, deviceLink);
    // Android: the device route opens the SMS link with its text.
    Platform::setCurrent(PlatformKind::Android);
    ClientModel *model = open(QStringLiteral("12"), typeCompte);
    waitForLoad();
    // Forgets the load's requests, so the counts below only see the menu item's own.
    m_responder->clear();
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    model->runMenuItem(Menu(menu), key, record("501", "5145550199", "eloise.cote@exemple.ca"));
    // Waits for each expected request, then lets everything settle before checking that no extra
    // request went out.
    if (!status.isEmpty())
        QTRY_COMPARE(m_responder->requestsFor(kStatus).size(), 1);
    if (!smsType.isEmpty())
        QTRY_COMPARE(m_responder->requestsFor(kSms).size(), 1);
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder->requestsFor(kStatus).size(), status.isEmpty() ? 0 : 1);
    QCOMPARE(m_responder->requestsFor(kSms).size(), smsType.isEmpty() ? 0 : 1);
    if (!status.isEmpty()) {
        QCOMPARE(m_responder->requestsFor(kStatus).first().fields,
                 (FormFields{{"license", "KEY"}, {"idCaseHoraire", "501"}, {"idStatut", status}}));
        // An accepted status reloads both lists.
        QTRY_VERIFY(!m_responder->requestsFor(kAnimals).isEmpty());
        QTRY_VERIFY(!m_responder->requestsFor(kAppointments).isEmpty());
    }
    if (!smsType.isEmpty()) {
        const RecordedRequest sms = m_responder->requestsFor(kSms).first();
        QCOMPARE(sms.fieldNames(),
                 (QStringList{"license", "idCaseHoraire", "telCell", "message", "messageId", "type", "sentStatus"}));
        QCOMPARE(sms.field(QStringLiteral("idCaseHoraire")), QStringLiteral("501"));
        QCOMPARE(sms.field(QStringLiteral("telCell")), QStringLiteral("5145550199"));
        QCOMPARE(sms.field(QStringLiteral("type")), smsType);
        // A type 1 text is the appointment confirmation, with the date and the time on their own
        // lines. The only other type here is the "Soins terminés" text.
        QCOMPARE(sms.field(QStringLiteral("message")),
                 smsType == QLatin1String("1")
                     ? QString::fromUtf8("Salon Éden: RDV de Filou Le vendredi 5 mars\n13:30\n")
                     : QString::fromUtf8("Filou est prêt"));
        // The toast comes once the service has accepted the text.
        QTRY_VERIFY(strings(toasts).contains(QString::fromUtf8("Message envoyé")));
    }
    QCOMPARE(m_launcher.launched.size(), deviceLink ? 1 : 0);
    if (deviceLink) {
        // FullyDecoded turns the link back into plain text, so its prefix and placeholder can be
        // searched.
        const QString link = m_launcher.launched.first().toString(QUrl::FullyDecoded);
        QVERIFY2(link.startsWith(QStringLiteral("sms:")), qPrintable(link));
        // The device's text keeps "vNomSalon" as the salon wrote it.
        if (key == QLatin1String("smsConfirmation"))
            QVERIFY2(link.contains(QStringLiteral("vNomSalon")), qPrintable(link));
    }
}

void TestClientModel::deviceRouteWithoutSmsLink()
{
    // An "autonome" account on a desktop: no text leaves, so no status says one did.
    Platform::setCurrent(PlatformKind::Windows);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("autonome"));
    waitForLoad();
    m_responder->clear();
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    QNetworkAccessManager *network = ServiceClient::instance().network();
    const qsizetype outBefore = network->findChildren<QNetworkReply *>().size();
    // Runs on the first loaded appointment. The alert and the empty toast list are checked without
    // waiting, so the item ends within this call.
    model->runMenuItem(Menu::Leading, QStringLiteral("smsConfirmation"), model->appointments()->first());
    QCOMPARE(alertMessages(alerts),
             QStringList{QString::fromUtf8("Aucun message texte n'a été envoyé depuis cet ordinateur.")});
    QCOMPARE(strings(toasts), QStringList{});
    // The item ended with that word and posted nothing: a request exists as a
    // reply of the network from the moment it is sent.
    QCOMPARE(network->findChildren<QNetworkReply *>().size(), outBefore);
    QVERIFY(m_launcher.launched.isEmpty());

    // Without its text nothing is sent, not even the status.
    ParamAppInfo noText = parameters();
    // With the "Soins terminés" text removed from the parameters, the item stops before any
    // request, the status included.
    noText.msgTermine.reset();
    // A model built directly, without open: no view, no initState and no redraw. Nothing is
    // loaded, so any request seen would have come from the item.
    m_model = std::make_unique<ClientModel>(QStringLiteral("12"), QStringLiteral("KEY"), QStringLiteral("admin"),
                                            groomerIds(), groomerNames(), noText);
    QSignalSpy noTextAlerts(m_model.get(), &ClientModel::alertRequested);
    m_responder->clear();
    m_model->runMenuItem(Menu::Leading, QStringLiteral("soinsTermines"), record("501", "5145550199", ""));
    // kMessageUnavailable is emitted without waiting, and afterwards nothing is in flight or
    // recorded.
    QCOMPARE(alertMessages(noTextAlerts), QStringList{kMessageUnavailable});
    QCOMPARE(serviceRequestsInFlight(), 0);
    QVERIFY(m_responder->requests.isEmpty());
}

void TestClientModel::receiptReceivedOverSmtps()
{
    // The local SMTPS server uses the same sender and password. It must outlive the wait for the
    // toast, so it lives in this test's scope.
    SmtpsServer server(kSender, kPassword);
    QVERIFY(server.start(m_cert, m_key));
    // The configuration points at the server's loopback port and is given the generated
    // certificate. cleanup sets the pointer back to nullptr because config dies with this
    // function.
    const SmtpConfig config = loopbackSmtpConfig(server.port(), kSender, kPassword, m_cert);
    setReceiptSmtpConfigForTests(&config);
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    m_responder->clear();
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    model->runMenuItem(Menu::Trailing, QStringLiteral("recu"), model->appointments()->first());
    // There is no toast right after runMenuItem: the toast waits for the server's acceptance, for
    // up to 30 seconds here.
    QCOMPARE(toasts.size(), 0); // not before the server has accepted it
    QTRY_COMPARE_WITH_TIMEOUT(strings(toasts), QStringList{QString::fromUtf8("Reçu envoyer à eloise.cote@exemple.ca")},
                              30000);
    QCOMPARE(server.messageCount(), 1);
    const QJsonObject m = server.message(1);
    // The subject carries the appointment id 501 and the salon's name, which is also the sender's
    // display name.
    QCOMPARE(m.value(QStringLiteral("subject")).toString(), QString::fromUtf8("Reçu no 501 - Salon Éden"));
    QCOMPARE(m.value(QStringLiteral("from_display")).toString(), QString::fromUtf8("Salon Éden"));
    QCOMPARE(m.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{QStringLiteral("eloise.cote@exemple.ca")});
    const QString html = m.value(QStringLiteral("html")).toString();
    // The client's name is escaped in the HTML, so markup in the stored name shows as text.
    QVERIFY2(html.contains(QString::fromUtf8("<p>Éloïse &lt;b&gt;Côté&lt;/b&gt;</p>")), qPrintable(html));
    // A newline in the note becomes <br>, and the vNoteRdv placeholder is not left in the HTML.
    QVERIFY2(html.contains(QStringLiteral("<p>Gentil<br>Mord un peu</p>")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("vNoteRdv")));
    // The total is the sum of the receipt's lines.
    QVERIFY2(html.contains(QStringLiteral("#501 Bain &amp; coupe 86.20 TPS: 123456789 (5%) 4.31 "
                                          "TVQ: 987654321 (9.975%) 8.60 99.11")),
             qPrintable(html));
    QVERIFY(m_responder->requests.isEmpty()); // the web service is not asked
}

void TestClientModel::receiptWithUnreadableRates()
{
    ClientModel *model = open(QStringLiteral("12"));
    waitForLoad();
    QSignalSpy toasts(model, &ClientModel::toastRequested);
    QSignalSpy alerts(model, &ClientModel::alertRequested);
    CaseHoraire appointment = model->appointments()->first();
    // A rate that is not a number makes the receipt unreadable. The alert comes at once and no
    // toast is shown.
    appointment.tauxTPS = QStringLiteral("cinq");
    model->runMenuItem(Menu::Trailing, QStringLiteral("recu"), appointment);
    QCOMPARE(alertMessages(alerts), QStringList{kReceiptUnreadable});
    QCOMPARE(strings(toasts), QStringList{});
}

// Another desk set the appointment to "Client arrivé" since this editor read it:
// "Confirmer" on its tile asks first; "REMPLACER" sends the change.
void TestClientModel::statusChangedElsewhereIsAskedFirst()
{
    // The statuses' names, as the main screen keeps them from the service.
    QList<StatutInfo> statuses;
    // Only statuses 3 and 7 get names here. The question uses them for the stored status and the
    // wanted one.
    for (const auto &[id, name] : {std::pair{"3", "Confirmé"}, std::pair{"7", "Client arrivé"}}) {
        StatutInfo status;
        status.idStatut = QString::fromUtf8(id);
        status.statut = QString::fromUtf8(name);
        statuses.append(status);
    }
    StatusNames::keep(statuses);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("admin"));
    waitForLoad();
    const CaseHoraire shown = model->appointments()->first();
    // The stored copy is the shown tile with status 7. The re-read returns it, so Confirmer finds
    // the status changed elsewhere.
    QJsonObject stored = shown.toJson();
    stored.insert("idStatut", "7");
    m_responder->forget(kAppointmentsByIds);
    m_responder->answer(kAppointmentsByIds, CannedAnswer::json(json({stored})));
    m_responder->clear();
    QStringList questions;
    std::function<void()> yes;
    // The question hands over a continuation. Keeping it in yes lets the test answer REMPLACER
    // later.
    connect(model, &ClientModel::questionRequested, this,
            [&](const QString &, const QString &question, const QString &confirm, std::function<void()> then) {
                questions.append(question + QStringLiteral(" / ") + confirm);
                yes = std::move(then);
            });
    model->runMenuItem(Menu::Leading, QStringLiteral("confirmer"), shown);
    QTRY_COMPARE(questions.size(), 1);
    QCOMPARE(questions.first(), QString::fromUtf8("Le statut de ce rendez-vous a été changé ailleurs (Client arrivé). "
                                                  "Le remplacer par « Confirmé » ? / REMPLACER"));
    QVERIFY(serviceRequestsSettle());
    // No status goes out while the question waits, but the appointments list is asked again so the
    // tab shows the stored status.
    QVERIFY(m_responder->requestsFor(kStatus).isEmpty());
    // The tab shows it as stored meanwhile.
    QVERIFY(!m_responder->requestsFor(kAppointments).isEmpty());
    yes();
    QTRY_COMPARE(m_responder->requestsFor(kStatus).size(), 1);
    // After REMPLACER, the wanted status is sent: 3, the id named Confirmé above.
    QCOMPARE(m_responder->requestsFor(kStatus).first().field(QStringLiteral("idStatut")), QStringLiteral("3"));
}

// The reminder's clock is read again first: an animal whose reminder another
// desk (or the calendar) marked sent since this editor read it is asked about.
void TestClientModel::reminderSentElsewhereIsAskedFirst_data()
{
    QTest::addColumn<QString>("stored"); // the animal's "rappelAEnvoyer" as stored now
    QTest::addColumn<bool>("asked");
    QTest::newRow("marked sent elsewhere") << "0" << true;
    QTest::newRow("still to send") << "1" << false;
}

void TestClientModel::reminderSentElsewhereIsAskedFirst()
{
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    ClientModel *model = open(QStringLiteral("12"), QStringLiteral("user"));
    waitForLoad();
    AnimalInfo animal = model->animals()->first();
    // The tab's copy says the reminder is still to send, so only the re-read decides whether to
    // ask.
    animal.rappelAEnvoyer = QStringLiteral("1"); // as the tab shows it
    // Scripts the animal's re-read: with shownText of its id in the "0" row, and an empty list in
    // the other.
    answerAnimalsReadAgain(*m_responder, stored == QLatin1String("0") ? QStringList{shownText(animal.idAnimal)}
                                                                      : QStringList{});
    QStringList questions;
    connect(model, &ClientModel::anotherTextQuestionRequested, this,
            [&](const QString &question, std::function<void()>) { questions.append(question); });
    m_responder->clear();
    model->editText(Field::Cellulaire, QStringLiteral("4385550123"));
    model->sendReminder(animal);
    // The wait ends on either outcome, a question or an SMS. Settling after it makes the counts
    // final.
    QVERIFY(QTest::qWaitFor([&] { return !questions.isEmpty() || !m_responder->requestsFor(kSms).isEmpty(); }, 5000));
    QVERIFY(serviceRequestsSettle());
    // Both rows re-read the animal once before deciding.
    QCOMPARE(m_responder->requestsFor(QStringLiteral("getAnimalById.php")).size(), 1);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    QCOMPARE(m_responder->requestsFor(kSms).size(), asked ? 0 : 1);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI. The .moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestClientModel)
#include "tst_clientModel.moc"
