// The stand-in's scripts of the stacked-entry list, the waiting list and the
// client picker, and those dialogs of the main screen against the stand-in with
// its demo salon.
#include "main_screen/mainCalendar.h"
#include "records/animalClientInfo.h"
#include "service/formCodec.h"
#include "widgets/listDialog.h"
#include "widgets/notificationBar.h"
#include "mainScreenFixture.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace MainScreenFixture;

// One store and one server are shared by all test functions. initTestCase seeds the demo salon,
// adds a second account with one appointment and one waiting-list entry, and serves the store on
// loopback. Qt runs the slots in declaration order, so a later test sees the entry that
// deleteAttente removed.
class TestStandinListDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void caseHoraireByIds_data();
    void caseHoraireByIds();
    void waitingListSearch_data();
    void waitingListSearch();
    void deleteAttente_data();
    void deleteAttente();
    void animalClientSearch_data();
    void animalClientSearch();
    void scriptsNeedTheKey_data();
    void scriptsNeedTheKey();

    void waitingListDialogAgainstTheStandin();
    void clientPickerAgainstTheStandin();

private:
    // Hands the form to the server's handle directly, with no network, and returns its response at
    // once.
    StandinResponse post(const QString &script, const FormFields &fields)
    {
        return m_server->handle(script, encodeForm(fields));
    }
    MainCalendar *openMainScreen(Navigator *nav);

    QTemporaryDir m_dir;
    StandinStore m_store;
    // Built only after seeding, from standinServerFor; the two dialog tests reach it over
    // loopback, the others through post.
    std::unique_ptr<StandinServer> m_server;
    QString m_key;
    QString m_otherKey;
    QStringList m_appointmentIds; // three appointments of the demo salon
    // The second account's appointment id, used to check that a list by ids leaves it out.
    QString m_otherAccountAppointment;
};

void TestStandinListDialogs::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(m_store));
    m_key = demoAccountKey(m_store);
    // A second salon, to check that no script reaches across accounts.
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey)"
                                        " VALUES ('autre@vostrel.test', 's', 'h', 'AUTRE-KEY')")));
    m_otherKey = QStringLiteral("AUTRE-KEY");
    // lastInsertId is read right after each insert, before another statement replaces it.
    const qint64 other = m_store.lastInsertId();
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO caseHoraire (accountId, typeCase, prenomClient, dateJour)"
                                        " VALUES (?, '1', 'Intrus', '2024-05-14')"),
                         {other}));
    m_otherAccountAppointment = QString::number(m_store.lastInsertId());
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO attente (accountId, prenomClient) VALUES (?, 'Intrus')"), {other}));
    // Takes the demo account's first three appointments of typeCase '1' in id order;
    // caseHoraireByIds needs exactly three.
    for (const QJsonValue &row : m_store.select(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire c"
                                                               " JOIN account a ON a.id = c.accountId"
                                                               " WHERE a.licenseKey = ? AND typeCase = '1'"
                                                               " ORDER BY idCaseHoraire LIMIT 3"),
                                                {m_key}))
        m_appointmentIds.append(row.toObject().value("idCaseHoraire").toString());
    QCOMPARE(m_appointmentIds.size(), 3);
    m_server = standinServerFor(m_store);
    // serveOnLoopback gives 0 when it cannot listen; the main-screen tests need the server
    // reachable over the network.
    QVERIFY(serveOnLoopback(*m_server) != 0);
}

void TestStandinListDialogs::caseHoraireByIds_data()
{
    QTest::addColumn<QString>("ids");   // with A, B, C for the three appointments
    QTest::addColumn<QString>("found"); // the same letters, in the answer's order
    QTest::newRow("the list's order") << "C;A;B;" << "CAB";
    QTest::newRow("without the last ;") << "B;A" << "BA";
    // The answer keeps the order of the ids sent, drops a repeated id, skips pieces that are not
    // plain ids, leaves out another salon's appointment and finds nothing for text that would be
    // SQL.
    QTest::newRow("an id twice") << "A;A;B;" << "AB";
    QTest::newRow("pieces that are no id") << "x;A;;-3;1e2;B;" << "AB";
    QTest::newRow("another salon's appointment") << "A;OTHER;" << "A";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("SQL is a text") << "A) OR (1=1;" << "";
}

void TestStandinListDialogs::caseHoraireByIds()
{
    QFETCH(QString, ids);
    QFETCH(QString, found);
    // OTHER is replaced before the letters. Replacement is case-sensitive, so the lowercase x and
    // e of the no-id row stay as written. For example "C;A;B;" becomes the third, first and second
    // ids, each followed by ;.
    QString sent = ids;
    sent.replace(QLatin1String("OTHER"), m_otherAccountAppointment);
    sent.replace(QLatin1Char('A'), m_appointmentIds.at(0));
    sent.replace(QLatin1Char('B'), m_appointmentIds.at(1));
    sent.replace(QLatin1Char('C'), m_appointmentIds.at(2));
    const StandinResponse response =
        post(QStringLiteral("getCaseHoraireByIds.php"), {{QStringLiteral("license"), m_key}, {QStringLiteral("ids"), sent}});
    QCOMPARE(response.status, 200);
    QCOMPARE(response.contentType, QByteArray("text/html; charset=UTF-8"));
    QStringList expected;
    // letter.unicode() - 'A' maps A, B and C to indexes 0, 1 and 2 of m_appointmentIds.
    for (const QChar letter : found)
        expected.append(m_appointmentIds.at(letter.unicode() - 'A'));
    const QList<QJsonObject> rows = rowsOf(response);
    QCOMPARE(column(rows, "idCaseHoraire"), expected);
    for (const QJsonObject &row : rows) {
        // No row exposes the owning account, and each carries couleur as a string.
        QVERIFY(!row.contains("accountId"));
        QVERIFY(row.value("couleur").isString());
    }
}

void TestStandinListDialogs::waitingListSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // every row holds it; "" for no row
    QTest::addColumn<int>("count");     // -1: at least one
    // The demo salon's waiting list has six entries, and a search of blanks lists them all. The
    // counts hold because this test runs before deleteAttente removes an entry.
    QTest::newRow("the whole list") << "" << "" << "" << 6;
    QTest::newRow("blanks only") << "   " << "" << "" << 6;
    // Matching ignores case and accents: "helene" finds a name written with accents, and
    // upper-case "MÉLANIE" matches the groomer stored in mixed case.
    QTest::newRow("a name without accents") << "helene" << "prenomClient" << QString::fromUtf8("Hélène") << -1;
    QTest::newRow("a groomer") << QString::fromUtf8("MÉLANIE") << "prenomToiletteur" << QString::fromUtf8("Mélanie") << 2;
    QTest::newRow("any groomer") << "TOUS" << "prenomToiletteur" << "Tous" << 1;
    QTest::newRow("nobody") << "zzzz" << "" << "" << 0;
    QTest::newRow("SQL is a text") << "' OR '1'='1" << "" << "" << 0;
}

void TestStandinListDialogs::waitingListSearch()
{
    QFETCH(QString, search);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, count);
    const StandinResponse response = post(QStringLiteral("searchAttente.php"),
                                          {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), search}});
    QCOMPARE(response.status, 200);
    const QList<QJsonObject> rows = rowsOf(response);
    // A count of -1 only checks that some row came back.
    if (count >= 0)
        QCOMPARE(rows.size(), count);
    else
        QVERIFY(!rows.isEmpty());
    if (!key.isEmpty()) {
        for (const QJsonObject &row : rows)
            QCOMPARE(row.value(key).toString(), value);
    }
    // The longest waiting first; never another salon's entry.
    const QStringList dates = column(rows, "dateInscription");
    // A sorted copy that equals the list shows the dates come back ascending as text.
    QStringList sorted = dates;
    sorted.sort();
    QCOMPARE(dates, sorted);
    QVERIFY(!column(rows, "prenomClient").contains("Intrus"));
}

void TestStandinListDialogs::deleteAttente_data()
{
    QTest::addColumn<QString>("which"); // "own", "other", "unknown" or the text sent
    QTest::addColumn<bool>("removed");
    QTest::newRow("an entry of the salon") << "own" << true;
    QTest::newRow("another salon's entry") << "other" << false;
    QTest::newRow("no such entry") << "unknown" << false;
    QTest::newRow("not an id") << "abc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStandinListDialogs::deleteAttente()
{
    QFETCH(QString, which);
    QFETCH(bool, removed);
    // Lists the whole waiting list for a key and returns its length.
    const auto count = [this](const QString &key) {
        return rowsOf(post(QStringLiteral("searchAttente.php"),
                           {{QStringLiteral("license"), key}, {QStringLiteral("search"), QString()}}))
            .size();
    };
    QString id = which;
    // "own" deletes the last entry of the demo salon, and "other" the second salon's first entry;
    // "abc" and "" are sent as they stand.
    if (which == QLatin1String("own")) {
        id = rowsOf(post(QStringLiteral("searchAttente.php"),
                         {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}))
                 .last()
                 .value("idAttente")
                 .toString();
    } else if (which == QLatin1String("other")) {
        id = rowsOf(post(QStringLiteral("searchAttente.php"),
                         {{QStringLiteral("license"), m_otherKey}, {QStringLiteral("search"), QString()}}))
                 .first()
                 .value("idAttente")
                 .toString();
    } else if (which == QLatin1String("unknown")) {
        id = QStringLiteral("999999");
    }
    // Both counts are taken before the delete, so one call shows what it removed and that it did
    // not reach across accounts.
    const int before = count(m_key);
    const int otherBefore = count(m_otherKey);
    const StandinResponse response = post(QStringLiteral("deleteAttente.php"),
                                          {{QStringLiteral("license"), m_key}, {QStringLiteral("idAttente"), id}});
    QCOMPARE(response.status, 200);
    const QString answer = QString::fromUtf8(response.body);
    // The status is 200 even when nothing is removed; a refusal shows only as "erreur" in the
    // body.
    QCOMPARE(answer.contains(QLatin1String("erreur")), !removed);
    // Only the "own" row removes an entry, and the other salon's count stays the same in every
    // row.
    QCOMPARE(count(m_key), removed ? before - 1 : before);
    QCOMPARE(count(m_otherKey), otherBefore);
    if (removed) {
        // Deleting it again is refused.
        const StandinResponse again = post(QStringLiteral("deleteAttente.php"),
                                           {{QStringLiteral("license"), m_key}, {QStringLiteral("idAttente"), id}});
        QVERIFY(QString::fromUtf8(again.body).contains(QLatin1String("erreur")));
    }
}

void TestStandinListDialogs::animalClientSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count"); // -1: at least one
    QTest::newRow("a client of two animals") << "bouchard" << "nomClient" << "Bouchard" << 2;
    QTest::newRow("first and last names, no accents") << "helene bouchard" << "prenomClient"
                                                      << QString::fromUtf8("Hélène") << 2;
    QTest::newRow("a cell number with dashes") << "819-555-1201" << "nomClient" << "Bouchard" << 2;
    QTest::newRow("nobody") << "zzzz" << "" << "" << 0;
    QTest::newRow("SQL is a text") << "' OR '1'='1" << "" << "" << 0;
}

void TestStandinListDialogs::animalClientSearch()
{
    QFETCH(QString, search);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, count);
    const StandinResponse response = post(QStringLiteral("searchAnimalClient.php"),
                                          {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), search}});
    QCOMPARE(response.status, 200);
    const QList<QJsonObject> rows = rowsOf(response);
    if (count >= 0)
        QCOMPARE(rows.size(), count);
    else
        QVERIFY(!rows.isEmpty());
    for (const QJsonObject &row : rows) {
        if (!key.isEmpty())
            QCOMPARE(row.value(key).toString(), value);
        // Every row decodes as the picker reads it.
        QVERIFY(AnimalClientInfo::fromJson(row).has_value());
        QVERIFY(!row.value("idAnimal").toString().isEmpty());
    }
}

void TestStandinListDialogs::scriptsNeedTheKey_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("getCaseHoraireByIds.php") << "getCaseHoraireByIds.php";
    QTest::newRow("searchAttente.php") << "searchAttente.php";
    QTest::newRow("deleteAttente.php") << "deleteAttente.php";
    QTest::newRow("searchAnimalClient.php") << "searchAnimalClient.php";
}

void TestStandinListDialogs::scriptsNeedTheKey()
{
    QFETCH(QString, script);
    // Every script is sent the same wrong key; the search field is ignored by scripts that do not
    // read it.
    const StandinResponse response = post(script, {{QStringLiteral("license"), QStringLiteral("wrong")},
                                                   {QStringLiteral("search"), QString()}});
    QCOMPARE(response.status, 403);
    QVERIFY(QString::fromUtf8(response.body).contains(QLatin1String("error")));
}

MainCalendar *TestStandinListDialogs::openMainScreen(Navigator *nav)
{
    clearCommonStore();
    // loaded is shared by both lambdas. The setup lambda sets it when calendarLoadRequested fires.
    // The ready check accepts the screen once the session is Accepted, statuses have arrived, and
    // either a load was requested or none is running. The shared_ptr keeps the flag alive for as
    // long as the connection and the copied lambdas.
    auto loaded = std::make_shared<bool>(false);
    return openMainCalendar(
        nav, m_key,
        [loaded](const MainCalendarState &s) {
            return s.session == MainCalendarState::Session::Accepted && !s.statuses.isEmpty()
                && (*loaded || !s.calendarLoadFlags.loading);
        },
        [this, loaded](MainCalendar *screen) {
            connect(screen, &MainCalendar::calendarLoadRequested, this, [loaded] { *loaded = true; });
        },
        10000);
}

void TestStandinListDialogs::waitingListDialogAgainstTheStandin()
{
    const std::unique_ptr<Navigator> nav(showNavigator(QSize(1000, 760)));
    MainCalendar *screen = openMainScreen(nav.get());
    QVERIFY(screen);
    const int entries = rowsOf(post(QStringLiteral("searchAttente.php"),
                                    {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}))
                            .size();
    QVERIFY(entries >= 3);
    // The dialog is built after the list's answer arrives, so its appearance is polled.
    screen->waitingList().fillListAttenteDialog(QDateTime(QDate::currentDate(), QTime(10, 30)));
    QTRY_VERIFY_WITH_TIMEOUT(screen->stackedList().listDialog(), 10000);
    ListDialog *dialog = screen->stackedList().listDialog();
    QCOMPARE(tilesOf(dialog).size(), entries);
    // The first text of each tile starts with its position, counted from #1.
    QVERIFY(tilesOf(dialog).at(1)->texts().first().startsWith(QLatin1String("#2\n")));
    // "SUPPRIMER" on #2, confirmed.
    auto *more = qobject_cast<QAbstractButton *>(tilesOf(dialog).at(1)->trailing());
    QTest::mouseClick(more, Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = more->findChild<QMenu *>(QStringLiteral("listMenu"))) && menu->isVisible());
    QAction *remove = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("SUPPRIMER"))
            remove = action;
    }
    QVERIFY(remove);
    menu->hide();
    remove->trigger();
    // The confirmation is the last overlay open on the window, and its own SUPPRIMER button is
    // clicked.
    OverlayDialog *confirm = OverlayDialog::openDialogs(nav->window()).last();
    for (QPushButton *button : confirm->buttons()) {
        if (button->text() == QLatin1String("SUPPRIMER"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The row leaves once the stand-in has deleted its entry.
    QTRY_COMPARE_WITH_TIMEOUT(tilesOf(dialog).size(), entries - 1, 10000);
    // The toast label may not exist yet, so the expression gives an empty text until it appears.
    QTRY_COMPARE_WITH_TIMEOUT(nav->window()->findChild<QLabel *>(QStringLiteral("toast"))
                                  ? nav->window()->findChild<QLabel *>(QStringLiteral("toast"))->text()
                                  : QString(),
                              QStringLiteral("Supprimé"), 10000);
    // The next opening lists one entry fewer, numbered from 1 again.
    dialog->dismiss();
    // The test waits for the dismissal so that the second opening builds a new dialog and does not
    // find the old one.
    QTRY_VERIFY(!screen->stackedList().listDialog());
    screen->waitingList().fillListAttenteDialog(QDateTime(QDate::currentDate(), QTime(10, 30)));
    QTRY_VERIFY_WITH_TIMEOUT(screen->stackedList().listDialog(), 10000);
    const QList<ListTile *> tiles = tilesOf(screen->stackedList().listDialog());
    QCOMPARE(tiles.size(), entries - 1);
    // With #2 removed, the numbering starts again from #1, so the second tile reads #2 once more.
    QVERIFY(tiles.at(1)->texts().first().startsWith(QLatin1String("#2\n")));
}

void TestStandinListDialogs::clientPickerAgainstTheStandin()
{
    const std::unique_ptr<Navigator> nav(showNavigator(QSize(1000, 760)));
    MainCalendar *screen = openMainScreen(nav.get());
    QVERIFY(screen);
    // The picker opens with an empty search.
    screen->picker().openListClientPage(screen, QString());
    ListDialog *picker = screen->picker().clientPicker();
    QVERIFY(picker);
    auto *field = picker->findChild<QLineEdit *>(QStringLiteral("clientPickerSearch"));
    // é is sent as a key event that carries text, followed by the rest as key clicks. The search
    // ignores accents, so it should match the same two animal rows of one client as the
    // accent-free search above.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUtf8("é"), Qt::NoModifier);
    QTest::keyClicks(field, QStringLiteral("lene bou"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(tilesOf(picker).size(), 2, 10000);
    // The overlay flag is waited on so that the picker has finished loading before its tiles are
    // read.
    QTRY_VERIFY(!screen->state().calendarLoadFlags.overlay);
    QCOMPARE(tilesOf(picker).first()->texts().first(), QString::fromUtf8("Hélène Bouchard"));
    ListTile *second = tilesOf(picker).at(1);
    // Clicks at mid width, 8 px from the top of the second tile.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, 8));
    // Picking a tile closes the picker, keeps the client for the next appointment and shows a
    // single notification bar carrying the client's name.
    QTRY_VERIFY(!screen->picker().clientPicker());
    QVERIFY(screen->state().nextAppointmentClient.has_value());
    QCOMPARE(screen->state().nextAppointmentClient->prenomClient, std::optional<QString>(QString::fromUtf8("Hélène")));
    QCOMPARE(NotificationBar::barsOf(screen).size(), 1);
    QCOMPARE(NotificationBar::barsOf(screen).first()->messageTexts().first(), QString::fromUtf8("Hélène Bouchard"));
}

QTEST_MAIN(TestStandinListDialogs)
#include "tst_standinListDialogs.moc"
