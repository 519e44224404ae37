// Two groomers of one first name, Sophie Tremblay (1) and Sophie Gagnon (4),
// taken through every screen that chooses a groomer: each menu names them by
// first and last name (the others by first name only), and the entry chosen
// hands on its own id.
#include "appointments/caseHorairePage.h"
#include "calendar/editorRequest.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "expenses_exports/exportPage.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainFrame.h"
#include "platform/localStore.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/multiSelectDialog.h"
#include "mainScreenFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace MainScreenFixture;

namespace {

const QByteArray kNamesakesJson = R"([
    {"idToiletteur":"1","prenomToiletteur":"Sophie","nomToiletteur":"Tremblay"},
    {"idToiletteur":"2","prenomToiletteur":"Mélanie & Co","nomToiletteur":"Roy"},
    {"idToiletteur":"3","prenomToiletteur":"Julien","nomToiletteur":"Côté"},
    {"idToiletteur":"4","prenomToiletteur":"Sophie","nomToiletteur":"Gagnon"}])";
const QByteArray kParamJson = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00",
    "adresseInitiale":"1 rue du Salon","tauxTPS":"0.05","tauxTVQ":"0.09975"}])";
const QByteArray kStoredQueries = R"([{"idRequete":"8","titreRequete":"Ventes par toiletteur",
    "colEntetes":"SERVICE;NOMBRE","param1":"Toiletteur","param2":"DateDebut","param3":"DateFin"}])";

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// "&" in a name is shown as it is, no shortcut mark.
const QStringList kLabels{u("Sophie Tremblay"), u("Mélanie & Co"), u("Julien"), u("Sophie Gagnon")};

// A menu entry's text as the menu draws it: "&&" is one "&", a lone "&" marks
// the shortcut and is not drawn.
QString shownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (++i == text.size())
                break;
        }
        shown.append(text.at(i));
    }
    return shown;
}

QStringList textsOf(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(shownText(action->text()));
    return texts;
}

// The menu as it opens, its entries filled.
QMenu *opened(QMenu *menu)
{
    if (menu)
        QMetaObject::invokeMethod(menu, "aboutToShow");
    return menu;
}

} // namespace

class TestNamesakeGroomers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mainScreenGroomerMenu();
    void storedChoiceComesBack();
    void groomersToShow();
    void editorMenus_data();
    void editorMenus();
    void exportSendsTheChosenId_data();
    void exportSendsTheChosenId();

private:
    MainCalendar *openScreen();

    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestNamesakeGroomers::initTestCase()
{
    QVERIFY(m_responder.start());
}

void TestNamesakeGroomers::init()
{
    StartupAnswers answers;
    answers.param = kParamJson;
    answers.groomers = kNamesakesJson;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    m_responder.answer(QStringLiteral("getRequete.php"), CannedAnswer::json(kStoredQueries));
    clearCommonStore();
    m_nav = showNavigator(QSize(1100, 760));
    QVERIFY(QTest::qWaitForWindowExposed(m_nav));
}

void TestNamesakeGroomers::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

MainCalendar *TestNamesakeGroomers::openScreen()
{
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [this](const MainCalendarState &s) {
        return s.paramApp.has_value() && s.typeCompte.has_value() && !s.employeeLists.ids.isEmpty()
            && s.calendarControl && !m_responder.requestsFor(kLoad).isEmpty() && !s.calendarLoadFlags.loading;
    });
    if (screen)
        (void)QTest::qWaitFor([&] { return !screen->state().calendarLoadFlags.overlay; }, 3000);
    return screen;
}

void TestNamesakeGroomers::mainScreenGroomerMenu()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->state().employeeLists.labels, kLabels + QStringList{u("Tous")});
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("groomerMenu"));
    QVERIFY(menu);
    QCOMPARE(textsOf(menu), kLabels + QStringList{u("Tous")});

    m_responder.clear();
    menu->actions().at(3)->trigger();
    QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), u("4"));
    QCOMPARE(screen->state().selectedEmployee.id, u("4"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("groomerName"))->text(), u("Sophie Gagnon"));
    QCOMPARE(LocalStore::readText(DisplayOptionKeys::nomToiletteur).value, u("Sophie Gagnon"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    // The calendar section chosen again keeps the second Sophie.
    m_responder.clear();
    screen->frame()._onItemTapped(0);
    QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), u("4"));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);

    // The first Sophie is still hers.
    m_responder.clear();
    menu->actions().at(0)->trigger();
    QTRY_VERIFY(!m_responder.requestsFor(kLoad).isEmpty());
    QCOMPARE(m_responder.requestsFor(kLoad).last().field("idToiletteur"), u("1"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("groomerName"))->text(), u("Sophie Tremblay"));
}

void TestNamesakeGroomers::storedChoiceComesBack()
{
    // The choice stored by the menu, and a first name stored by an older version.
    for (const auto &[stored, id] : {std::pair(u("Sophie Gagnon"), u("4")), std::pair(u("Julien"), u("3")),
                                     std::pair(u("Sophie"), u("1"))}) {
        LocalStore::writeText(DisplayOptionKeys::nomToiletteur, stored);
        m_responder.clear();
        MainCalendar *screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(m_responder.requestsFor(kLoad).first().field("idToiletteur"), id);
        QCOMPARE(screen->state().selectedEmployee.id, id);
        screen->closePage();
    }
}

void TestNamesakeGroomers::groomersToShow()
{
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    screen->findChild<QMenu *>(QStringLiteral("groomerMenu"))->actions().at(4)->trigger(); // "Tous"
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QStringList headers;
    for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("calendarColumnName")))
        headers.append(label->text());
    QCOMPARE(headers, kLabels);

    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("showGroomersButton")), Qt::LeftButton);
    const QList<OverlayDialog *> open = OverlayDialog::openDialogs(m_nav->window());
    auto *dialog = qobject_cast<MultiSelectDialogView *>(open.isEmpty() ? nullptr : open.last());
    QVERIFY(dialog);
    QStringList boxes;
    for (QCheckBox *box : dialog->checkBoxes())
        boxes.append(shownText(box->text()));
    QCOMPARE(boxes, kLabels);
    dialog->checkBoxes().at(3)->click(); // the second Sophie alone is hidden
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(screen->state().shownEmployees, (QSet<QString>{u("1"), u("2"), u("3")}));
    QTRY_VERIFY(!screen->state().calendarLoadFlags.loading);
    QStringList shown;
    for (QWidget *column : screen->findChildren<QWidget *>(QStringLiteral("calendarColumn"))) {
        if (!column->isHidden())
            shown.append(column->findChild<QLabel *>(QStringLiteral("calendarColumnName"))->text());
    }
    QCOMPARE(shown, kLabels.mid(0, 3));
}

// Each editor the main screen opens: its groomer menu, and the groomer held
// after the second Sophie is chosen in it.
void TestNamesakeGroomers::editorMenus_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("withTous");   // the menu lists "Tous"
    QTest::addColumn<QString>("held");    // what the editor holds after the choice
    QTest::newRow("appointment, app bar") << "appointment" << false << "4 Sophie Gagnon";
    QTest::newRow("appointment, Toil. préf.") << "appointment preferred" << false << "Sophie Gagnon";
    QTest::newRow("waiting list, app bar") << "waiting list" << true << "4 Sophie Gagnon";
    QTest::newRow("animal, Toil. préf.") << "animal" << false << "Sophie Gagnon";
    QTest::newRow("template application") << "template application" << true << "4 Sophie Gagnon";
    QTest::newRow("template") << "template" << true << "4 Sophie Gagnon";
    QTest::newRow("export") << "export" << true << "4 Sophie Gagnon";
}

void TestNamesakeGroomers::editorMenus()
{
    QFETCH(QString, editor);
    QFETCH(bool, withTous);
    QFETCH(QString, held);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    MainCalendarState &state = screen->state();
    const QDateTime at(QDate(2024, 3, 11), QTime(9, 0));
    state.cellEmployeeId = QStringLiteral("1");
    EditorRequest request;
    if (editor.startsWith(QLatin1String("appointment")))
        request = caseHoraireRequest(state, QStringLiteral("0"), {}, QStringLiteral("1"), QStringLiteral("1"), at);
    else if (editor == QLatin1String("waiting list"))
        request = attenteRequest(state, QStringLiteral("0"));
    else if (editor == QLatin1String("animal"))
        request = animalRequest(state, QStringLiteral("0"), QStringLiteral("12"));
    else if (editor == QLatin1String("template application"))
        request = horaireRequest(state, at);
    else if (editor == QLatin1String("template"))
        request = modeleHoraireRequest(state, QStringLiteral("0"));
    else
        request = exportRequest(state);
    screen->editorOpeners().open(request);
    Page *page = m_nav->top();
    QVERIFY(page != screen);

    QMenu *menu = nullptr;
    std::function<QString()> heldNow;
    if (auto *appointment = qobject_cast<CaseHorairePage *>(page)) {
        if (editor == QLatin1String("appointment preferred")) {
            menu = opened(page->findChild<QMenu *>(QStringLiteral("toilPrefMenuButtonMenu")));
            heldNow = [appointment]() -> QString { return appointment->model()->text(CaseHoraireModel::Field::ToilPref); };
        } else {
            menu = opened(page->findChild<QMenu *>(QStringLiteral("groomerMenu")));
            heldNow = [appointment]() -> QString {
                return appointment->model()->groomerId() + QLatin1Char(' ') + appointment->groomerLabel()->text();
            };
        }
    } else if (auto *attente = qobject_cast<AttentePage *>(page)) {
        menu = opened(page->findChild<QMenu *>(QStringLiteral("groomerMenu")));
        heldNow = [attente]() -> QString {
            return attente->model()->groomerId() + QLatin1Char(' ')
                + attente->findChild<QLabel *>(QStringLiteral("groomerName"))->text();
        };
    } else if (auto *animal = qobject_cast<AnimalPage *>(page)) {
        menu = opened(page->findChild<QMenu *>(QStringLiteral("toilPrefMenu")));
        heldNow = [animal]() -> QString { return animal->model()->text(AnimalModel::Field::ToilPref); };
    } else if (auto *exportPage = qobject_cast<ExportPage *>(page)) {
        menu = page->findChild<QToolButton *>(QStringLiteral("toiletteurMenu"))->menu();
        heldNow = [exportPage]() -> QString {
            return exportPage->model().groomerId() + QLatin1Char(' ')
                + exportPage->findChild<QLineEdit *>(QStringLiteral("toiletteur"))->text();
        };
    } else {
        // The schedule screens open their menu from the field's button.
        auto *field = page->findChild<ScheduleField *>(QStringLiteral("toiletteur"));
        QVERIFY(field);
        QTest::mouseClick(field->findChild<QToolButton *>(QStringLiteral("menuButton")), Qt::LeftButton);
        menu = page->findChild<QMenu *>(QStringLiteral("fieldMenu"));
        if (auto *application = qobject_cast<HorairePage *>(page)) {
            heldNow = [application]() -> QString {
                return application->model().groomerId().value_or(QString()) + QLatin1Char(' ')
                    + application->model().groomerText();
            };
        } else {
            auto *weekly = qobject_cast<ModeleHorairePage *>(page);
            QVERIFY(weekly);
            heldNow = [weekly]() -> QString {
                return weekly->model().groomerId().value_or(QString()) + QLatin1Char(' ') + weekly->model().groomerText();
            };
        }
    }
    QVERIFY(menu);
    QCOMPARE(textsOf(menu), withTous ? kLabels + QStringList{u("Tous")} : kLabels);
    menu->actions().at(3)->trigger();
    QCOMPARE(heldNow(), held);
    menu->close();
}

// The export's runs that name a groomer send the second Sophie's id.
void TestNamesakeGroomers::exportSendsTheChosenId_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("field");
    QTest::newRow("Revenu-Service") << u("Revenu-Service") << "getStatsCaseHoraireV1.php" << "idToiletteur";
    QTest::newRow("Calcul Kilométrage") << u("Calcul Kilométrage") << "getStatsCaseHoraireRevenus.php"
                                        << "idToiletteur";
    QTest::newRow("stored query") << u("Ventes par toiletteur") << "getStatsCustom.php" << "param1";
}

void TestNamesakeGroomers::exportSendsTheChosenId()
{
    QFETCH(QString, kind);
    QFETCH(QString, script);
    QFETCH(QString, field);
    MainCalendar *screen = openScreen();
    QVERIFY(screen);
    screen->editorOpeners().open(exportRequest(screen->state()));
    auto *page = qobject_cast<ExportPage *>(m_nav->top());
    QVERIFY(page);
    QTRY_COMPARE(page->model().kinds().size(), 5);
    QMenu *kinds = page->findChild<QToolButton *>(QStringLiteral("extractionMenu"))->menu();
    QMetaObject::invokeMethod(kinds, "aboutToShow");
    for (QAction *action : kinds->actions()) {
        if (action->text() == kind)
            action->trigger();
    }
    QCOMPARE(page->model().extraction(), kind);
    page->findChild<QToolButton *>(QStringLiteral("toiletteurMenu"))->menu()->actions().at(3)->trigger();
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("toiletteur"))->text(), u("Sophie Gagnon"));
    m_responder.clear();
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("exportAction")), Qt::LeftButton);
    QTRY_VERIFY(!m_responder.requestsFor(script).isEmpty());
    QCOMPARE(m_responder.requestsFor(script).first().field(field), u("4"));
}

QTEST_MAIN(TestNamesakeGroomers)
#include "tst_namesakeGroomers.moc"
