// What the editors draw of their fields and of the service's texts, in a real
// window with the program's style: a read-only field looks read-only (filled
// grey, where an editable one is white), "Nom animal" too once a found client's
// animal makes it read-only; and a text from the service that looks like markup
// is shown as it is, in the app bars and the field boxes.
#include "appointments/caseHorairePage.h"
#include "appointments/clientPartWidgets.h"
#include "catalogue/soinsPage.h"
#include "clients/attentePage.h"
#include "schedules/caseNaPage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/appStyle.h"
#include "widgets/editorAppBar.h"
#include "widgets/fieldBox.h"
#include "widgets/loadingOverlay.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace ScreenFixture;

namespace {

const QString kKey = QStringLiteral("KEY");
// Parallel lists handed to both client editors: the name at index 0 pairs with id "11", the id
// open() passes, and groomerNameIsPlain expects that name's tags to show unchanged in the app bar.
const QStringList kNames{QStringLiteral("<b>Sophie</b>"), QStringLiteral("Tous")};
const QStringList kIds{QStringLiteral("11"), QStringLiteral("1001")};

const QByteArray kClients =
    R"([{"idClient":"12","prenomClient":"Hélène","nomClient":"Tremblay","telMaison":"4505550000",)"
    R"("telCell":"5145551234","animaux":"Rex"}])";
// Two animals for client 12. The one named "Rex" is what the "Nom animal" field must show once the
// found client is chosen.
const QByteArray kAnimals =
    R"([{"idAnimal":"21","idClient":"12","nomAnimal":"Rex","nomRace":"Caniche","tarifExtra":"5",)"
    R"("soinsTempsExtra":"0.25"},{"idAnimal":"0","idClient":"12","nomAnimal":"Nouvel animal",)"
    R"("tarifExtra":"0","soinsTempsExtra":"0"}])";
const QByteArray kTypes = R"([{"idTypeCase":"-1","typeCase":"Avant ouverture"},)"
                          R"({"idTypeCase":"-2","typeCase":"Après la fermeture"},{"idTypeCase":"-3","typeCase":"Dîner"}])";

// The colour the screen shows inside `field`, near its right end, away from its text.
QColor fillOf(QLineEdit *field)
{
    // The grab is in device pixels, so the logical point is scaled by the ratio. For example, a
    // 200×30 field at ratio 2 is sampled at (192, 15) × 2 = (384, 30), 8 logical pixels in from
    // the right edge and away from text drawn at the left.
    const QImage shown = grabFromScreen(field);
    const qreal ratio = field->devicePixelRatioF();
    return shown.pixelColor(QPoint(field->width() - 8, field->height() / 2) * ratio);
}

// The clients the opener hands to a new record's editor.
QList<ClientInfo> openersClients()
{
    QList<ClientInfo> clients;
    // Each row of kClients becomes one ClientInfo, so the list holds one client, the same one the
    // search later finds.
    for (const QJsonValue &row : QJsonDocument::fromJson(kClients).array())
        clients.append(*ClientInfo::fromJson(row.toObject()));
    return clients;
}

} // namespace

// Each test row builds one editor inside a fresh navigator, with a scripted service behind it. The
// test then reads either a field's drawn fill or how a label formats a service text.
class TestEditorLooks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void readOnlyFieldLooksReadOnly_data();
    void readOnlyFieldLooksReadOnly();
    void appBarTitleIsPlain_data();
    void appBarTitleIsPlain();
    void groomerNameIsPlain_data();
    void groomerNameIsPlain();

private:
    // Builds the editor named by a data row's label, pushes it onto the navigator and waits for
    // its loading overlays. It returns nullptr for a label it does not know.
    Page *open(const QString &editor);

    // Recreated in init() and destroyed in cleanup(), so no page outlives its test row.
    std::unique_ptr<Navigator> m_nav;
    // Parented to the test object but deleted in cleanup(). Without that, one responder per row
    // would pile up until the test object is destroyed.
    ScriptedResponder *m_responder = nullptr;
};

void TestEditorLooks::initTestCase()
{
    // Set before any widget exists, so every editor and field is drawn with the program's colours,
    // including the read-only fill.
    QApplication::setStyle(new AppStyle); // the program's own
}

void TestEditorLooks::init()
{
    // init() runs before every row of every test function, so each row talks to a new responder
    // with the same canned answers.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // These scripts all answer with an empty JSON array.
    for (const char *script : {"getRace.php", "getSoinsByRaceToiletteur.php", "getCaseHoraireByClientV1.php",
                               "getSoinsExtra.php", "searchEspece.php", "getSoinsById.php"})
        m_responder->answer(QString::fromLatin1(script), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json(kClients));
    m_responder->answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(kAnimals));
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    // The navigator is shown anew for each row, at 1000×900.
    m_nav.reset(showNavigator(QSize(1000, 900)));
}

void TestEditorLooks::cleanup()
{
    // The navigator and its pages go first, then the responder they used.
    m_nav.reset();
    delete m_responder;
    m_responder = nullptr;
}

Page *TestEditorLooks::open(const QString &editor)
{
    // The salon's parameters, as the main screen hands them once loaded.
    ParamAppInfo params;
    // Rates are passed as strings, the form ParamAppInfo holds them in.
    params.tauxTPS = QStringLiteral("0.05");
    params.tauxTVQ = QStringLiteral("0.09975");
    Page *page = nullptr;
    // The labels here are the ones the _data functions put in their "editor" column.
    if (editor == QLatin1String("appointment"))
        page = new CaseHorairePage(QStringLiteral("0"), openersClients(), kNames, kIds, QStringLiteral("11"), QStringLiteral("11"),
                                   kKey, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), params, QStringLiteral("0"),
                                   QString(), QString());
    else if (editor == QLatin1String("waiting list"))
        page = new AttentePage(QStringLiteral("0"), openersClients(), kNames, kIds, QStringLiteral("11"), QStringLiteral("11"), kKey,
                               params);
    else if (editor == QLatin1String("slot"))
        page = new CaseNaPage(QStringLiteral("0"), QStringLiteral("11"), kKey,
                              QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    else if (editor == QLatin1String("care service"))
        page = new SoinsPage(QStringLiteral("0"), kKey, QString(), QStringLiteral("Chien"));
    // An unknown label gives nullptr, which the caller's QVERIFY turns into a failure.
    if (!page)
        return nullptr;
    m_nav->push(page);
    // The form's overlay is gone (a list of its own may still wait).
    QTest::qWaitFor([page] {
        for (const LoadingOverlay *overlay : page->findChildren<LoadingOverlay *>()) {
            if (overlay->isActive())
                return false;
        }
        return true;
    });
    return page;
}

void TestEditorLooks::readOnlyFieldLooksReadOnly_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");    // its object name
    // When true, the test types a client search before it reads the field.
    QTest::addColumn<bool>("foundClient"); // after a found client's animal is chosen
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("appointment Nom animal, new client") << "appointment" << "nomAnimal" << false << false;
    QTest::newRow("appointment Nom animal, found client") << "appointment" << "nomAnimal" << true << true;
    // "Prix" stays editable even after a found client's animal fills the form.
    QTest::newRow("appointment Prix") << "appointment" << "prixFinal" << true << false;
    QTest::newRow("appointment Soins") << "appointment" << "soins" << false << true;
    QTest::newRow("appointment Av Taxes") << "appointment" << "prixAvTx" << false << true;
    QTest::newRow("appointment Date du RDV") << "appointment" << "dateRdv" << false << true;
    QTest::newRow("waiting list Nom animal, new client") << "waiting list" << "nomAnimal" << false << false;
    QTest::newRow("waiting list Nom animal, found client") << "waiting list" << "nomAnimal" << true << true;
    QTest::newRow("waiting list Soins") << "waiting list" << "soins" << false << true;
    QTest::newRow("slot Type non-dispo") << "slot" << "typeNonDispo" << false << true;
    QTest::newRow("slot Heure fin") << "slot" << "heureFin" << false << true;
    QTest::newRow("care service Espèce") << "care service" << "especeEdit" << false << true;
    QTest::newRow("care service Code") << "care service" << "codeSoinsEdit" << false << false;
}

void TestEditorLooks::readOnlyFieldLooksReadOnly()
{
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(bool, foundClient);
    QFETCH(bool, readOnly);
    Page *page = open(editor);
    QVERIFY(page);
    // Key clicks reach the search field only while the navigator window is active and the field
    // has focus, hence the activation and the wait first.
    if (foundClient) {
        auto *search = page->findChild<QLineEdit *>(QStringLiteral("clientSearch"));
        QVERIFY(search);
        m_nav->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
        search->setFocus();
        // Return starts the search. The client comes from kClients, and its animal "Rex" from
        // kAnimals, which then fills "Nom animal".
        QTest::keyClicks(search, QStringLiteral("tremb"));
        QTest::keyClick(search, Qt::Key_Return);
        auto *nomAnimal = page->findChild<QLineEdit *>(QStringLiteral("nomAnimal"));
        QVERIFY(nomAnimal);
        // This retries until the text arrives, since the service answers asynchronously.
        QTRY_COMPARE(nomAnimal->text(), QStringLiteral("Rex"));
    }
    QLineEdit *edit = nullptr;
    // A ScheduleField wraps its own QLineEdit, so for such a field the inner edit is the one
    // checked. Other names are looked up as QLineEdit directly.
    if (auto *schedule = page->findChild<ScheduleField *>(field))
        edit = schedule->edit();
    else
        edit = page->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // The fill is read from the screen, so a hidden field would give a meaningless colour.
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->isReadOnly(), readOnly);
    // Pending paint events are handled so that the grab shows the field's current state.
    QApplication::processEvents();
    const QColor fill = fillOf(edit);
    const QColor expected = readOnly ? kReadOnlyFieldColour : QColor(Qt::white);
    // The sum of the channel differences may be at most 6. For example, white (255,255,255)
    // against a grab of (253,254,255) differs by 2+1+0 = 3 and passes. On failure the message
    // names both colours.
    QVERIFY2(qAbs(fill.red() - expected.red()) + qAbs(fill.green() - expected.green())
                     + qAbs(fill.blue() - expected.blue()) <= 6,
             qPrintable(fill.name() + QStringLiteral(" where ") + expected.name() + QStringLiteral(" is due")));
}

void TestEditorLooks::appBarTitleIsPlain_data()
{
    // The look is stored as an int and cast back with EditorAppBar::Look(look).
    QTest::addColumn<int>("look");
    QTest::newRow("palette") << int(EditorAppBar::Look::Palette);
    QTest::newRow("wide") << int(EditorAppBar::Look::Wide);
    QTest::newRow("wide flat") << int(EditorAppBar::Look::WideFlat);
    QTest::newRow("compact") << int(EditorAppBar::Look::Compact);
}

void TestEditorLooks::appBarTitleIsPlain()
{
    QFETCH(int, look);
    // The text holds both a tag and an entity. As plain text, "&amp;" stays five characters
    // instead of becoming "&".
    const QString markup = QStringLiteral("<b>Sophie</b> &amp; co");
    QWidget window;
    auto *bar = new EditorAppBar(markup, EditorAppBar::Look(look), &window);
    // The field box's label and, below, its error text are given the same markup as the bar's
    // title.
    auto *box = new FieldBox(markup, new QLineEdit, FieldBox::Options{.look = FieldBox::Look::Plain}, &window);
    box->move(0, 80);
    box->setError(markup);
    window.resize(600, 200);
    QVERIFY(showActive(&window));
    // The same three checks run on the bar's title, the box's label and the box's error label.
    for (QLabel *label : {bar->titleLabel(), box->label(), box->errorLabel()}) {
        QCOMPARE(label->text(), markup);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Every character of it is drawn: markup would leave out the tags.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(markup));
    }
}

void TestEditorLooks::groomerNameIsPlain_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("appointment") << "appointment";
    QTest::newRow("waiting list") << "waiting list";
}

void TestEditorLooks::groomerNameIsPlain()
{
    QFETCH(QString, editor);
    Page *page = open(editor);
    QVERIFY(page);
    // This takes the first EditorAppBar found under the page.
    EditorAppBar *bar = page->findChild<EditorAppBar *>();
    QVERIFY(bar);
    QLabel *title = bar->titleLabel();
    // The title is kNames[0], the name paired with id "11", shown with its tags.
    QCOMPARE(title->text(), QStringLiteral("<b>Sophie</b>"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QVERIFY(title->sizeHint().width() >= title->fontMetrics().horizontalAdvance(QStringLiteral("<b>Sophie</b>")));
    // The bars of the form show the client's and the animal's names alike.
    for (const char *name : {"clientHeader", "animalHeader"}) {
        // A header that is not found is skipped. Only those present are checked for plain text.
        auto *header = page->findChild<QLabel *>(QLatin1String(name));
        if (header)
            QCOMPARE(header->textFormat(), Qt::PlainText);
    }
}

// QTEST_MAIN creates the QApplication that initTestCase styles. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEditorLooks)
#include "tst_editorLooks.moc"
