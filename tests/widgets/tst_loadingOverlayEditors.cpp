// The editors' loading overlays in a real window, by the focus events: while an
// editor's loads end, and after a save answered with a refusal, no control takes
// a focus on the way. The focus goes back where it was, or to the page's first
// field; the back arrow, the "+" of a list and the next field of the tab chain
// never receive it in passing.
#include "appointments/caseHorairePage.h"
#include "catalogue/racePage.h"
#include "catalogue/soinsPage.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "clients/clientPage.h"
#include "expenses_exports/depensePage.h"
#include "schedules/caseNaPage.h"
#include "schedules/modeleHorairePage.h"
#include "widgets/editorAppBar.h"
#include "widgets/loadingOverlay.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

#include "service/serviceClient.h"

using namespace ScreenFixture;

namespace {

const QString kKey = QStringLiteral("KEY");
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Tous")};
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("1001")};

// The scripts the editors load from, answered with no record unless a row gives one.
const char *const kLoadScripts[] = {
    "getCaseHoraireByIdV1.php", "getClientById.php", "getAttenteById.php", "getAnimalFromClientV1.php",
    "getRace.php", "getSoinsByRaceToiletteur.php", "getSoinsExtra.php", "getCaseHoraireByClientV1.php",
    "getCaseHoraireByClient.php", "getAnimalById.php", "getTypeCaseNA.php", "getCaseHoraireById.php",
    "getModeleHoraireById.php", "getModeleHoraireItem.php", "searchEspece.php", "getSoinsById.php",
    "getTaille.php", "getRaceById.php", "getSoinsByIdEspece.php", "getCatDepense.php", "getDepenseById.php",
    "searchClient.php", "getParam_V4.php",
};

// Every focus change of a control of the window (the overlays and the containers
// that hold no focus of their own left out), in order.
class FocusRecorder : public QObject
{
public:
    explicit FocusRecorder(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~FocusRecorder() override { qApp->removeEventFilter(this); }

    struct Change
    {
        QPointer<QWidget> widget;
        bool in;
        QString name;
    };
    QList<Change> changes;

    // "in name" / "out name" of each change, for the failure message.
    QString describe() const
    {
        QStringList lines;
        for (const Change &change : changes)
            lines.append((change.in ? QStringLiteral("in ") : QStringLiteral("out ")) + change.name);
        return lines.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window || qobject_cast<LoadingOverlay *>(widget)
            || widget->focusPolicy() == Qt::NoFocus)
            return false;
        changes.append({widget, event->type() == QEvent::FocusIn,
                        QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#')
                            + widget->objectName()});
        return false;
    }

private:
    QWidget *m_window;
};

// A widget's name as the test tables give it: a schedule field's line edit by its field's name.
QString nameOf(const QWidget *widget)
{
    if (widget->objectName() == QLatin1String("fieldEdit") && widget->parentWidget())
        return widget->parentWidget()->objectName();
    return widget->objectName();
}

// The widget of that name in `page` (see nameOf).
QWidget *namedIn(const QWidget *page, const QString &name)
{
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (widget->focusPolicy() != Qt::NoFocus && nameOf(widget) == name)
            return widget;
    }
    return nullptr;
}

QByteArray record(const char *json)
{
    return QByteArray("[") + json + "]";
}

// The requests still out, as the program's network sees them.
int requestsOut()
{
    int out = 0;
    for (const QNetworkReply *reply : ServiceClient::instance().network()->findChildren<QNetworkReply *>())
        out += reply->isFinished() ? 0 : 1;
    return out;
}

} // namespace

class TestLoadingOverlayEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadEndsWithoutPassingFocus_data();
    void loadEndsWithoutPassingFocus();
    void refusedSaveGivesTheFocusBack_data();
    void refusedSaveGivesTheFocusBack();

private:
    Page *open(const QString &editor);
    // Lets the held answers go one at a time until nothing is out and no overlay is on.
    bool answerEverything(Page *page);

    std::unique_ptr<Navigator> m_nav;
    ScriptedResponder *m_responder = nullptr;
};

void TestLoadingOverlayEditors::init()
{
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    for (const char *script : kLoadScripts) {
        CannedAnswer none = CannedAnswer::json("[]");
        none.held = QString::fromLatin1(script);
        m_responder->answer(QString::fromLatin1(script), none);
    }
    m_nav.reset(showNavigator(QSize(900, 900)));
}

void TestLoadingOverlayEditors::cleanup()
{
    m_nav.reset();
    delete m_responder;
    m_responder = nullptr;
}

Page *TestLoadingOverlayEditors::open(const QString &editor)
{
    const auto held = [this](const char *script, const QByteArray &body) {
        CannedAnswer answer = CannedAnswer::json(body);
        answer.held = QString::fromLatin1(script);
        m_responder->answer(QString::fromLatin1(script), answer);
    };
    ParamAppInfo params;
    params.hreOuverture = QStringLiteral("09:00");
    params.hreFermeture = QStringLiteral("17:00");
    const QDateTime start(QDate(2024, 3, 5), QTime(10, 0));
    if (editor == QLatin1String("appointment")) {
        held("getCaseHoraireByIdV1.php",
             record(R"({"idCaseHoraire":"501","idClient":"12","prenomClient":"Julie","nomClient":"Roy",)"
                    R"("nomAnimal":"Filou","dateJour":"2024-03-05","hreDebut":"10.0","hreFin":"11.0",)"
                    R"("idToiletteur":"11","prixFinal":"60.00","nomRaceFr":"Caniche"})"));
        return new CaseHorairePage(QStringLiteral("501"), {}, kNames, kIds, QStringLiteral("11"),
                                   QStringLiteral("11"), kKey, start, params, QStringLiteral("0"), QString(),
                                   QString());
    }
    if (editor == QLatin1String("waiting list")) {
        held("getAttenteById.php",
             record(R"({"idAttente":"7","idClient":"12","prenomClient":"Julie","nomClient":"Roy",)"
                    R"("nomAnimal":"Filou","idToiletteur":"11"})"));
        return new AttentePage(QStringLiteral("7"), {}, kNames, kIds, QStringLiteral("11"), QStringLiteral("11"),
                               kKey, params);
    }
    if (editor == QLatin1String("client")) {
        held("getClientById.php",
             record(R"({"idClient":"12","prenom":"Julie","nom":"Roy","telCell":"4385550123"})"));
        held("getAnimalFromClientV1.php", record(R"({"idAnimal":"42","nomAnimal":"Filou","idClient":"12"})"));
        return new ClientPage(QStringLiteral("12"), kKey, std::nullopt, kIds, kNames, params);
    }
    if (editor == QLatin1String("animal")) {
        held("getAnimalById.php",
             record(R"({"idAnimal":"42","idClient":"12","nomAnimal":"Filou","nomRaceFr":"Caniche",)"
                    R"("tarifExtra":"5.00","tempsExtra":"0.25"})"));
        return new AnimalPage(QStringLiteral("42"), QStringLiteral("12"), kKey, kNames);
    }
    if (editor == QLatin1String("care service")) {
        held("getSoinsById.php",
             record(R"({"idSoins":"3","codeSoins":"TC","descFr":"Toilettage complet","prix":"60.00",)"
                    R"("soinsTempsExtra":"1.0"})"));
        return new SoinsPage(QStringLiteral("3"), kKey, QStringLiteral("TC"), QStringLiteral("Chien"));
    }
    if (editor == QLatin1String("breed")) {
        held("getRaceById.php", record(R"({"idRace":"4","nomRaceFr":"Caniche","tempsExtra":"0.5"})"));
        return new RacePage(QStringLiteral("4"), kKey);
    }
    if (editor == QLatin1String("slot")) {
        held("getTypeCaseNA.php", QByteArray(R"([{"idTypeCase":"-1","typeCase":"Avant l'ouverture"},)"
                                             R"({"idTypeCase":"-2","typeCase":"Après la fermeture"},)"
                                             R"({"idTypeCase":"-3","typeCase":"Dîner"}])"));
        held("getCaseHoraireById.php",
             record(R"({"idCaseHoraire":"9","typeCase":"-3","descFr":"Dîner","dateJour":"2024-03-05","hreDebut":"12.0",)"
                    R"("hreFin":"13.0","noteRDV":"pause"})"));
        return new CaseNaPage(QStringLiteral("9"), QStringLiteral("11"), kKey, start);
    }
    if (editor == QLatin1String("template")) {
        held("getModeleHoraireById.php",
             record(R"({"idModeleHoraire":"40","nomModele":"Semaine","idToiletteur":"11","prenomToiletteur":"Sophie"})"));
        held("getModeleHoraireItem.php",
             record(R"({"jourSemaine":"1","typeCase":"-1","hreDebut":"0.0","hreFin":"8.5"})"));
        return new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"), QStringLiteral("40"), params,
                                     QStringLiteral("11"));
    }
    if (editor == QLatin1String("expense")) {
        held("getCatDepense.php", record(R"({"idCatDepense":"2","descCatDepense":"Fournitures"})"));
        held("getDepenseById.php",
             record(R"({"idDepense":"6","idCatDepense":"2","descDepense":"Shampoing","montant":"12.50",)"
                    R"("dateDepense":"2024-03-05"})"));
        return new DepensePage(QStringLiteral("6"), kKey, params);
    }
    return nullptr;
}

bool TestLoadingOverlayEditors::answerEverything(Page *page)
{
    for (int step = 0; step < 100; ++step) {
        if (!QTest::qWaitFor([this, page] {
                return m_responder->heldCount() > 0 || (requestsOut() == 0 && activeOverlays(page) == 0);
            }))
            return false;
        if (m_responder->heldCount() == 0)
            return true;
        m_responder->release();
        // The continuation of that answer runs, and the requests it sends leave.
        if (!QTest::qWaitFor([this] { return requestsOut() == m_responder->heldCount(); }))
            return false;
    }
    return false;
}

void TestLoadingOverlayEditors::loadEndsWithoutPassingFocus_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("firstField"); // the object name of the page's first field
    // The editors whose opening loads wait under the overlay.
    QTest::newRow("appointment") << "appointment" << "telMaison";
    QTest::newRow("waiting list") << "waiting list" << "telMaison";
    QTest::newRow("slot") << "slot" << "typeNonDispo";
    QTest::newRow("template") << "template" << "descriptifHoraire";
}

void TestLoadingOverlayEditors::loadEndsWithoutPassingFocus()
{
    QFETCH(QString, editor);
    QFETCH(QString, firstField);
    Page *page = open(editor);
    QVERIFY(page);
    m_nav->push(page);
    // The editor waits under its overlay for its first answer.
    QTRY_VERIFY(m_responder->heldCount() > 0);
    QTRY_VERIFY(activeOverlays(page) > 0);
    FocusRecorder recorder(m_nav.get());
    QVERIFY(answerEverything(page));
    QApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, qPrintable(recorder.describe()));
    QVERIFY2(page->isAncestorOf(focus), qPrintable(recorder.describe()));
    QCOMPARE(nameOf(focus), firstField);
    // The one control that took the focus is the one that holds it, once.
    QCOMPARE(recorder.describe(), QStringLiteral("in ") + QString::fromLatin1(focus->metaObject()->className())
                                      + QLatin1Char('#') + focus->objectName());
    // No button of the app bar ever held it.
    for (EditorAppBar *bar : page->findChildren<EditorAppBar *>())
        QVERIFY(!bar->isAncestorOf(focus));
}

void TestLoadingOverlayEditors::refusedSaveGivesTheFocusBack_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");      // the field typed in, holding the focus as the save is pressed
    QTest::addColumn<QString>("saveScript"); // answered with a refusal
    QTest::newRow("slot note") << "slot" << "noteRdv" << "updateCaseNA_V4.php";
    QTest::newRow("template description") << "template" << "descriptifHoraire" << "updateModeleHoraireSemaine.php";
    QTest::newRow("expense description") << "expense" << "descDepense" << "updateDepense.php";
}

void TestLoadingOverlayEditors::refusedSaveGivesTheFocusBack()
{
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(QString, saveScript);
    Page *page = open(editor);
    QVERIFY(page);
    m_nav->push(page);
    QVERIFY(answerEverything(page));
    QWidget *target = namedIn(page, field);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    QTRY_VERIFY(target->hasFocus());
    if (auto *line = qobject_cast<QLineEdit *>(target))
        QTest::keyClicks(line, QStringLiteral("x"));
    else
        QTest::keyClicks(target, QStringLiteral("x"));
    CannedAnswer refusal = CannedAnswer::text("erreur: refus");
    refusal.held = saveScript;
    m_responder->answer(saveScript, refusal);
    FocusRecorder recorder(m_nav.get());
    EditorAppBar *bar = page->findChild<EditorAppBar *>();
    QVERIFY(bar);
    QTest::mouseClick(bar->saveIconButton(), Qt::LeftButton);
    // A stored record is read again before its save: those reads are answered.
    QVERIFY(QTest::qWaitFor([this, &saveScript] {
        if (m_responder->heldCount(saveScript) == 1)
            return true;
        for (const char *script : kLoadScripts) {
            if (m_responder->heldCount(QString::fromLatin1(script)) > 0)
                m_responder->release(QString::fromLatin1(script));
        }
        return false;
    }));
    QVERIFY(activeOverlays(page) > 0);
    QVERIFY(m_responder->release(saveScript));
    QTRY_COMPARE(activeOverlays(page), 0);
    // The refusal waits for "OK" on top; once it is read, the focus is back in the field.
    OverlayDialog *failure = failureAlertOnTop(m_nav.get(), QStringLiteral("Erreur de sauvegardeerreur: refus"));
    QVERIFY(failure);
    QVERIFY(clickButton(failure, QStringLiteral("OK")));
    QApplication::processEvents();
    QVERIFY2(target->hasFocus(), qPrintable(recorder.describe()));
    // The field lost it to the overlay and to the alert and got it back; nothing else took it.
    for (const FocusRecorder::Change &change : std::as_const(recorder.changes))
        QVERIFY2(change.widget == target || change.name.endsWith(QLatin1String("#dialogButton")),
                 qPrintable(recorder.describe()));
}

QTEST_MAIN(TestLoadingOverlayEditors)
#include "tst_loadingOverlayEditors.moc"
