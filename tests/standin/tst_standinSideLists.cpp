// The stand-in's scripts of the main screen's side lists and of the expense
// deletion, and the side lists of the main screen against the stand-in with its
// demo salon.
#include "main_screen/mainCalendar.h"
#include "main_screen/sideListView.h"
#include "main_screen/sideLists.h"
#include "service/formCodec.h"
#include "widgets/dialogs.h"
#include "mainScreenFixture.h"
#include "standinFixture.h"
#include "standinServer.h"
#include "standinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

using namespace MainScreenFixture;

class TestStandinSideLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void searches_data();
    void searches();
    void emptySearchGivesEveryRecord_data();
    void emptySearchGivesEveryRecord();
    void receiptsCarryTheirNumber();
    void deleteDepense();
    void deletionsStayInTheirAccount();

    void clientListFindsHeleneWithoutAccents();
    void deletingADemoExpenseRemovesItFromTheList();

private:
    StandinResponse post(const QString &script, const FormFields &fields);
    MainCalendar *openMainScreen(Navigator *nav);

    QTemporaryDir m_dir;
    StandinStore m_store;
    std::unique_ptr<StandinServer> m_server;
    QString m_key;
};

void TestStandinSideLists::initTestCase()
{
    QVERIFY(m_store.open(m_dir.filePath(QStringLiteral("s.db"))));
    QVERIFY(seedDemoData(m_store));
    m_key = demoAccountKey(m_store);
    m_server = standinServerFor(m_store);
    QVERIFY(serveOnLoopback(*m_server) != 0);
}

StandinResponse TestStandinSideLists::post(const QString &script, const FormFields &fields)
{
    return m_server->handle(script, encodeForm(fields));
}

void TestStandinSideLists::searches_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // a value every row found holds, or "" for none found
    QTest::newRow("client without accents") << "searchClient.php" << "helene" << "prenomClient" << QString::fromUtf8("Hélène");
    QTest::newRow("client in capitals") << "searchClient.php" << QString::fromUtf8("HÉLÈNE") << "nomClient" << "Bouchard";
    QTest::newRow("client by cell") << "searchClient.php" << "819-555-1201" << "nomClient" << "Bouchard";
    QTest::newRow("client by both names") << "searchClient.php" << "bouchard helene" << "nomClient" << "Bouchard";
    QTest::newRow("no such client") << "searchClient.php" << "zzzz" << "nomClient" << "";
    QTest::newRow("SQL is a text") << "searchClient.php" << "' OR '1'='1" << "nomClient" << "";
    QTest::newRow("breed") << "searchRace.php" << "caniche" << "nomRaceFr" << "Caniche nain";
    QTest::newRow("breed by English name") << "searchRace.php" << "poodle" << "nomRaceFr" << "Caniche nain";
    QTest::newRow("care service by code") << "searchSoins.php" << "clion" << "codeSoins" << "CLION";
    QTest::newRow("care service by text") << "searchSoins.php" << "griffes du chat" << "codeSoins" << "CGRIF";
    QTest::newRow("template by groomer") << "searchModeleHoraire.php" << "melanie" << "nomModele"
                                         << QString::fromUtf8("Horaire d'été");
    QTest::newRow("expense by text") << "searchDepense.php" << "loyer" << "descDepense" << "Loyer du local";
    QTest::newRow("receipt by client") << "getCaseHoraireRecu.php" << "bouchard" << "nomClient" << "Bouchard";
}

void TestStandinSideLists::searches()
{
    QFETCH(QString, script);
    QFETCH(QString, search);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const StandinResponse response = post(script, {{QStringLiteral("license"), m_key},
                                                   {QStringLiteral("search"), search}});
    QCOMPARE(response.status, 200);
    QCOMPARE(response.contentType, QByteArray("text/html; charset=UTF-8"));
    const QList<QJsonObject> rows = rowsOf(response);
    if (expected.isEmpty()) {
        QVERIFY(rows.isEmpty());
        return;
    }
    QVERIFY(!rows.isEmpty());
    for (const QString &value : column(rows, key.toUtf8().constData()))
        QCOMPARE(value, expected);
}

void TestStandinSideLists::emptySearchGivesEveryRecord_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("table");
    QTest::newRow("clients") << "searchClient.php" << "client";
    QTest::newRow("breeds") << "searchRace.php" << "race";
    QTest::newRow("care services") << "searchSoins.php" << "soins";
    QTest::newRow("templates") << "searchModeleHoraire.php" << "modeleHoraire";
    QTest::newRow("expenses") << "searchDepense.php" << "depense";
}

void TestStandinSideLists::emptySearchGivesEveryRecord()
{
    QFETCH(QString, script);
    QFETCH(QString, table);
    const int count = m_store.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table))
                          ->value(QStringLiteral("n"))
                          .toString()
                          .toInt();
    QVERIFY(count > 0);
    const QList<QJsonObject> rows =
        rowsOf(post(script, {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}));
    QCOMPARE(rows.size(), count);
    // Without a valid key nothing is answered.
    QCOMPARE(post(script, {{QStringLiteral("license"), QStringLiteral("nope")}, {QStringLiteral("search"), QString()}})
                 .status,
             403);
}

void TestStandinSideLists::receiptsCarryTheirNumber()
{
    const QList<QJsonObject> rows = rowsOf(
        post(QStringLiteral("getCaseHoraireRecu.php"), {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}));
    QVERIFY(!rows.isEmpty());
    int previous = INT_MAX;
    for (const QJsonObject &row : rows) {
        const int number = row.value(QLatin1String("idRecu")).toString().toInt();
        QVERIFY(number > 0);
        QVERIFY(number < previous); // the latest receipt first
        previous = number;
        QCOMPARE(row.value(QLatin1String("typeCase")).toString(), QStringLiteral("1"));
    }
    const QString one = rows.first().value(QLatin1String("idRecu")).toString();
    const QList<QJsonObject> found = rowsOf(
        post(QStringLiteral("getCaseHoraireRecu.php"), {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), one}}));
    QVERIFY(column(found, "idRecu").contains(one));
}

void TestStandinSideLists::deleteDepense()
{
    const QString id = m_store.selectOne(QStringLiteral("SELECT MAX(idDepense) AS id FROM depense"))
                           ->value(QStringLiteral("id"))
                           .toString();
    const FormFields form = {{QStringLiteral("license"), m_key}, {QStringLiteral("idDepense"), id}};
    QCOMPARE(QString::fromUtf8(post(QStringLiteral("deleteDepense.php"), form).body), QStringLiteral("succes"));
    QVERIFY(!m_store.selectOne(QStringLiteral("SELECT idDepense FROM depense WHERE idDepense = ?"), {id}));
    // Again, or with an id that is no number: "erreur", nothing removed.
    QVERIFY(QString::fromUtf8(post(QStringLiteral("deleteDepense.php"), form).body).contains(QLatin1String("erreur")));
    const int before = int(rowsOf(post(QStringLiteral("searchDepense.php"),
                                       {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}))
                               .size());
    QVERIFY(QString::fromUtf8(post(QStringLiteral("deleteDepense.php"),
                                   {{QStringLiteral("license"), m_key}, {QStringLiteral("idDepense"), QStringLiteral("1 OR 1=1")}})
                                  .body)
                .contains(QLatin1String("erreur")));
    QCOMPARE(int(rowsOf(post(QStringLiteral("searchDepense.php"),
                             {{QStringLiteral("license"), m_key}, {QStringLiteral("search"), QString()}}))
                     .size()),
             before);
}

void TestStandinSideLists::deletionsStayInTheirAccount()
{
    // A second account cannot remove the demo salon's expense.
    const QString salt = QStringLiteral("s");
    QVERIFY(m_store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("autre@vostrel.test"), salt, standinPasswordHash(salt, QStringLiteral("x")),
                          QStringLiteral("other-key")}));
    const QString id = m_store.selectOne(QStringLiteral("SELECT MIN(idDepense) AS id FROM depense"))
                           ->value(QStringLiteral("id"))
                           .toString();
    const QString answer = QString::fromUtf8(
        post(QStringLiteral("deleteDepense.php"), {{QStringLiteral("license"), QStringLiteral("other-key")},
                                                   {QStringLiteral("idDepense"), id}})
            .body);
    QVERIFY(answer.contains(QLatin1String("erreur")));
    QVERIFY(m_store.selectOne(QStringLiteral("SELECT idDepense FROM depense WHERE idDepense = ?"), {id}));
    QVERIFY(rowsOf(post(QStringLiteral("searchClient.php"),
                        {{QStringLiteral("license"), QStringLiteral("other-key")}, {QStringLiteral("search"), QString()}}))
                .isEmpty());
}

MainCalendar *TestStandinSideLists::openMainScreen(Navigator *nav)
{
    clearCommonStore();
    // The start-up ends with the choice of the groomer, which shows the calendar
    // and loads it: the lists are shown after that.
    auto loaded = std::make_shared<bool>(false);
    return openMainCalendar(
        nav, m_key,
        [loaded](const MainCalendarState &s) { return s.session == MainCalendarState::Session::Accepted && *loaded; },
        [this, loaded](MainCalendar *screen) {
            connect(screen, &MainCalendar::calendarLoadRequested, this, [loaded] { *loaded = true; });
        },
        10000);
}

void TestStandinSideLists::clientListFindsHeleneWithoutAccents()
{
    const std::unique_ptr<Navigator> nav(showNavigator(QSize(480, 800)));
    MainCalendar *screen = openMainScreen(nav.get());
    QVERIFY(screen);
    screen->state().mainSectionIndex = 1;
    screen->redraw();
    auto *view = qobject_cast<SideListView *>(screen->sideLists().getSectionBody(1));
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->display(), SideListView::Display::Tiles, 10000);
    QVERIFY(view->tileCount() > 1);
    QVERIFY(!screen->state().mainClientList.isEmpty());
    const int all = view->tileCount();

    // Typed in the list's search field when the frame has one, else as the field would.
    QLineEdit *field = screen->state().listSearchFields.data();
    if (field && field->isVisible()) {
        field->setFocus();
        typeText(field, QStringLiteral("helene"));
    } else {
        screen->state().listSearchText.client = QStringLiteral("helene");
        screen->sideLists().onSideListSearchChanged();
    }
    QTRY_VERIFY_WITH_TIMEOUT(view->display() == SideListView::Display::Tiles && view->tileCount() < all, 10000);
    QCOMPARE(view->tileCount(), 1);
    QCOMPARE(view->tile(0).title, QString::fromUtf8("Bouchard, Hélène"));
    QCOMPARE(view->tile(0).subtitle.at(0).text, QStringLiteral("C :819.555.1201"));
    QCOMPARE(screen->state().mainClientList.size(), all); // the full list stays
}

void TestStandinSideLists::deletingADemoExpenseRemovesItFromTheList()
{
    const std::unique_ptr<Navigator> nav(showNavigator(QSize(480, 800)));
    MainCalendar *screen = openMainScreen(nav.get());
    QVERIFY(screen);
    screen->state().mainSectionIndex = 5;
    screen->state().mainSubListIndex = 8;
    screen->redraw();
    auto *view = qobject_cast<SideListView *>(screen->sideLists().getSectionBody(5));
    QVERIFY(view);
    if (!view->isVisible()) {
        view->setGeometry(screen->rect());
        view->show();
    }
    QTRY_COMPARE_WITH_TIMEOUT(view->display(), SideListView::Display::Tiles, 10000);
    const int before = view->tileCount();
    QVERIFY(before > 1);
    const QString id = view->recordsOf<DepenseInfo>()->first().idDepense.value();
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, view->buttonRect(0, 0).center());
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    QVERIFY(!dialogs.isEmpty());
    QPushButton *confirm = nullptr;
    for (QPushButton *button : dialogs.last()->buttons()) {
        if (button->text() == QLatin1String("SUPPRIMER"))
            confirm = button;
    }
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    const auto toast = [screen] {
        const QList<QLabel *> toasts = screen->window()->findChildren<QLabel *>(QStringLiteral("toast"));
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    };
    QTRY_COMPARE_WITH_TIMEOUT(toast(), QString::fromUtf8("Supprimé"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(view->display() == SideListView::Display::Tiles && view->tileCount() == before - 1,
                             10000);
    QVERIFY(!view->recordsOf<DepenseInfo>()->isEmpty());
    for (const DepenseInfo &depense : *view->recordsOf<DepenseInfo>())
        QVERIFY(depense.idDepense != id);
    QVERIFY(!m_store.selectOne(QStringLiteral("SELECT idDepense FROM depense WHERE idDepense = ?"), {id}));
}

QTEST_MAIN(TestStandinSideLists)
#include "tst_standinSideLists.moc"
