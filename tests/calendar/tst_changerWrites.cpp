// Every write of the changer, under every outcome of its answer: the rows are
// made from the changer's own list of writes (changerWrites), so that a write
// added there gets its rows; a write that no step below can make fails the table.

#include "mainScreenActionsFixture.h"

#include "calendar/calendarMenus.h"
#include "clients/clientModel.h"
#include "messaging/appointmentChanger.h"
#include "messaging/smsSending.h"
#include "service/serviceClient.h"

#include <QSignalSpy>

using namespace ActionsFixture;

namespace {

const QString kRappelToday = QStringLiteral("updateAnimalRappelToday.php");

// How the service (or what stands in front of it) ends the write.
struct Outcome
{
    const char *name;
    // What the user is to be told: "" nothing; else a piece of the alert.
    const char *said;
    // The write may have landed: what shows it is asked again, a text counts as sent.
    bool mayHaveLanded;
    // The write itself reaches the responder.
    bool reaches;
    // The service acted on it (stored it, or refused it): not when the
    // connection was cut before it reached the service.
    bool acted;
};

const QList<Outcome> &outcomes()
{
    static const QList<Outcome> list{
        {"answered succes", "", true, true, true},
        {"refused by a 200 text", "error: refusé", false, true, true},
        {"500", "code 500", true, true, true},
        {"502 after the write was stored", "code 502", true, true, true},
        {"504 after the write was stored", "code 504", true, true, true},
        {"connection refused (nothing listens)", "ne répond pas", false, false, false},
        {"cut before it reached the service", "peut-être", true, true, false},
        {"cut after it reached the service", "peut-être", true, true, true},
        {"held past the time-out, then landing", "peut-être", true, true, true},
    };
    return list;
}

} // namespace

class TestChangerWrites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyWriteUnderEveryOutcome_data();
    void everyWriteUnderEveryOutcome();

private:
    MainCalendar *open();
    // Makes the write of `script`; false when no step here makes it.
    bool makeWrite(const QString &script, MainCalendar *screen);
    int reloads() const { return int(m_loads.size() + m_responder.requestsFor(kLoad).size()); }

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
    std::unique_ptr<ClientModel> m_client;
    QStringList m_loads;
    QStringList m_clientAlerts;
    QStringList m_clientQuestions;
};

void TestChangerWrites::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestChangerWrites::init()
{
    m_responder.reset();
    m_responder.useAsService();
    m_nav = showNavigator();
    m_loads.clear();
    m_clientAlerts.clear();
    m_clientQuestions.clear();
    SentTexts::forgetAll();
}

void TestChangerWrites::cleanup()
{
    while (m_responder.release()) {
    }
    m_responder.hangUpUnanswered();
    m_client.reset();
    delete m_nav;
    m_nav = nullptr;
    m_responder.useAsService();
}

MainCalendar *TestChangerWrites::open()
{
    answerStartup(m_responder, QStringLiteral("admin"));
    for (const ChangerWrite &write : changerWrites())
        m_responder.answer(write.script, CannedAnswer::text("succes"));
    MainCalendar *screen = openScreen(m_nav);
    if (!screen)
        return nullptr;
    connect(screen, &MainCalendar::calendarLoadRequested, this,
            [this](const QString &, const QString &id) { m_loads.append(id); });
    if (!QTest::qWaitFor([this] { return !m_responder.requestsFor(kLoad).isEmpty(); }) || !screenSettles(screen))
        return nullptr;
    m_responder.clear();
    m_loads.clear();
    return screen;
}

bool TestChangerWrites::makeWrite(const QString &script, MainCalendar *screen)
{
    CaseHoraire slot = appointment(QStringLiteral("700"));
    slot.typeCase = QStringLiteral("-3");
    CaseHoraire reminder = appointment(QStringLiteral("900"));
    reminder.typeCase = QStringLiteral("-98");
    const QDateTime cell(QDate(2024, 3, 5), QTime(14, 0));
    MainCalendarState &state = screen->state();
    state.lastTappedDate = cell;
    state.cellEmployeeId = QStringLiteral("2");
    const auto paste = [&](const CaseHoraire &record, bool cut) {
        CalendarCaseHoraire entry;
        entry.idCaseHoraire = shownText(record.idCaseHoraire);
        entry.typeCase = shownText(record.typeCase);
        entry.caseHoraire = std::make_shared<const CaseHoraire>(record);
        entry.from = cell;
        entry.to = cell.addSecs(3600);
        state.pressedEntry = entry;
        state.menuRecord = record;
        const bool slotCopy = entry.typeCase != QLatin1String("1");
        screen->clipboard().copyToClipboard(slotCopy ? CalendarMenuKind::Unavailability : CalendarMenuKind::Appointment,
                                            cut);
        state.lastTappedDate = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
        screen->clipboard().pasteClipboard(CalendarMenuKind::Cell);
    };
    if (script == QLatin1String("updateCaseStatut.php"))
        screen->statusActions().updateStatutCaseHoraire(QStringLiteral("501"), QStringLiteral("3"));
    else if (script == QLatin1String("insertSendSms.php"))
        screen->statusActions().smsConfirmationItem(appointment(), QStringLiteral("501"));
    else if (script == QLatin1String("updateAnimalRappel.php"))
        screen->statusActions().rappelItem(reminder, kReminderCancel);
    else if (script == kRappelToday) {
        // The client editor's reminder: its text is accepted, then its mark goes.
        m_responder.answer(kSms, CannedAnswer::text("succes"));
        ParamAppInfo param;
        param.msgRappel = QStringLiteral("Il est temps de revoir vNomAnimal.");
        m_client = std::make_unique<ClientModel>(QStringLiteral("12"), QStringLiteral("KEY"), QStringLiteral("user"),
                                                 QStringList{"2"}, QStringList{"Julie"}, param);
        connect(m_client.get(), &ClientModel::alertRequested, this,
                [this](const QString &, const QString &message, const QString &) { m_clientAlerts.append(message); });
        m_client->initState();
        m_client->editText(ClientModel::Field::Cellulaire, QStringLiteral("4385550123"));
        AnimalInfo animal;
        animal.idAnimal = QStringLiteral("77");
        animal.nomAnimal = QStringLiteral("Médor");
        animal.rappelAEnvoyer = QStringLiteral("1");
        m_client->sendReminder(animal);
    } else if (script == QLatin1String("copyCaseHoraireRDV.php"))
        paste(appointment(), false);
    else if (script == QLatin1String("cutCaseHoraireRDV.php"))
        paste(appointment(), true);
    else if (script == QLatin1String("copyCaseHoraireNA.php"))
        paste(slot, false);
    else if (script == QLatin1String("cutCaseHoraireNA.php"))
        paste(slot, true);
    else if (script == QLatin1String("insertOuvertureFermeture.php"))
        screen->slotActions().addOuvertureFermeture(cell, QStringLiteral("09:00"), QStringLiteral("18:00"));
    else if (script == QLatin1String("insertJourneeConge.php"))
        screen->slotActions().addJourConge(cell, QStringLiteral("09:00"), QStringLiteral("18:00"), QStringLiteral("-4"));
    else if (script == QLatin1String("updateCaseNA_V3.php"))
        screen->slotActions().addNoteJour(cell, QStringLiteral("2"));
    else if (script == QLatin1String("calculateDispo.php"))
        screen->slotActions().calculateDispo(QStringLiteral("2"), QStringLiteral("2024-03-05"));
    else
        return false;
    return true;
}

void TestChangerWrites::everyWriteUnderEveryOutcome_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("outcome");
    for (const ChangerWrite &write : changerWrites()) {
        for (int i = 0; i < outcomes().size(); ++i)
            QTest::addRow("%s, %s", qPrintable(write.script), outcomes().at(i).name)
                << write.script << int(write.kind) << i;
    }
}

void TestChangerWrites::everyWriteUnderEveryOutcome()
{
    QFETCH(QString, script);
    QFETCH(int, kind);
    QFETCH(int, outcome);
    const Outcome &end = outcomes().at(outcome);
    const QString name = QString::fromUtf8(end.name);
    const bool held = name.startsWith(QLatin1String("held"));
    if (held)
        m_responder.useAsService(1);
    MainCalendar *screen = open();
    QVERIFY(screen);
    CannedAnswer answer = CannedAnswer::text("succes");
    if (name.startsWith(QLatin1String("refused")))
        answer = CannedAnswer::text("error: refusé");
    else if (name.startsWith(QLatin1String("50")))
        answer = CannedAnswer::text("<h1>Gateway</h1>", name.left(3).toInt());
    else if (name.startsWith(QLatin1String("cut after")))
        answer = CannedAnswer::withoutReadableAnswer(QStringLiteral("cut"));
    else if (name.startsWith(QLatin1String("cut before")))
        answer = CannedAnswer::withoutReadableAnswer(QStringLiteral("cut before"));
    else if (held)
        answer.held = script;
    m_responder.answer(script, answer);
    if (name.startsWith(QLatin1String("connection refused"))) {
        // Nothing listens: no request can have arrived.
        AppSettings settings = AppSettings::instance();
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        AppSettings::setInstance(settings);
    }
    const bool client = script == kRappelToday;
    if (!makeWrite(script, screen))
        QFAIL(qPrintable(QStringLiteral("No step of the table makes the write %1: add it.").arg(script)));

    // What was sent: the write once, unless it could not reach the service.
    const auto alerts = [&] { return client ? m_clientAlerts : failureAlertTexts(screen); };
    if (held) {
        QTRY_COMPARE(m_responder.heldCount(script), 1);
        // The program gives up one time-out later, then the write lands.
        QTRY_VERIFY_WITH_TIMEOUT(!alerts().isEmpty(), 10000);
        // (The service stored it: its answer goes to a connection given up.)
        m_responder.release(script);
    }
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.requestsFor(script).size(), end.reaches ? 1 : 0);
    // What the service holds: the write acted on once, or not at all.
    QCOMPARE(m_responder.appliedFor(script).size(), end.acted ? 1 : 0);

    // What was said: nothing for a write that was done, else a text that waits for "OK".
    if (QByteArray(end.said).isEmpty()) {
        QCOMPARE(alerts(), QStringList{});
    } else {
        QTRY_VERIFY(!alerts().isEmpty());
        const QString said = alerts().join(QLatin1Char('\n'));
        const QString expected = QString::fromUtf8(end.said);
        const bool readFirst = !end.reaches && (kind == int(WriteKind::StatusChange) || kind == int(WriteKind::Text)
                                                 || kind == int(WriteKind::Paste) || client);
        // A write read again first cannot even be read: nothing is written, and that is said.
        QVERIFY2(readFirst ? said.contains(QString::fromUtf8("pas pu être relu")) : said.contains(expected),
                 qPrintable(said));
        if (end.mayHaveLanded)
            QVERIFY2(!said.contains(QString::fromUtf8("a échoué")), qPrintable(said));
    }

    // What the user is asked next: a text that may have gone is asked about
    // before another; any other write that may have landed has its days shown as
    // they now are (a slot action, a status or a paste that was refused shows
    // nothing new).
    if (kind == int(WriteKind::Text) || client) {
        const QStringList keys{client ? SentTexts::animalKey(QStringLiteral("77"))
                                      : SentTexts::appointmentKey(QStringLiteral("501"))};
        const bool textWent = client || end.mayHaveLanded;
        QCOMPARE(SentTexts::anyRemembered(keys), end.reaches && textWent);
    } else if (end.mayHaveLanded && end.reaches) {
        QTRY_VERIFY(reloads() >= 1);
        // One that may land late is asked again once more, a time-out later.
        if (held)
            QTRY_VERIFY_WITH_TIMEOUT(reloads() >= 2, 10000);
    } else if (!end.reaches) {
        QCOMPARE(reloads(), 0);
    }
}

QTEST_MAIN(TestChangerWrites)
#include "tst_changerWrites.moc"
