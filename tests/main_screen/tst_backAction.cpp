// The back action (Escape) in a real window, with the main screen beneath on a
// list section: it is used by what is in front alone. A dialog, a picker or a
// suggestion box of an editor closes and the editor stays; an editor with
// nothing over it leaves; the main screen beneath neither goes back to the
// calendar nor loads it, so leaving the editor lands on the list it came from.
#include "app/calendarApp.h"
#include "app/unsavedChangesGuard.h"
#include "main_screen/mainFrame.h"
#include "mainScreenFixture.h"
#include "widgets/datePicker.h"
#include "widgets/listDialog.h"
#include "widgets/multiSelectDialog.h"
#include "widgets/suggestionField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace MainScreenFixture;

namespace {

// An editor as the editors are built: a page with its leave guard, a field with
// suggestions and a plain field.
struct Editor
{
    Page *page = nullptr;
    UnsavedChangesGuard *guard = nullptr;
    SuggestionField *race = nullptr;
    QLineEdit *name = nullptr;
};

Editor makeEditor()
{
    Editor e;
    e.page = new Page;
    auto *layout = new QVBoxLayout(e.page);
    e.name = new QLineEdit(e.page);
    e.name->setObjectName(QStringLiteral("name"));
    layout->addWidget(e.name);
    e.race = new SuggestionField(e.page);
    e.race->setSearch([](const QString &) {
        return QList<SuggestionItem>{{QStringLiteral("Caniche"), {}}, {QStringLiteral("Labrador"), {}}};
    });
    layout->addWidget(e.race);
    layout->addStretch(1);
    e.guard = new UnsavedChangesGuard(e.page, EditorKind::WaitingList, [] {});
    return e;
}

} // namespace

class TestBackAction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frontmostAloneTakesTheBackAction_data();
    void frontmostAloneTakesTheBackAction();

private:
    ScriptedResponder m_responder;
    Navigator *m_nav = nullptr;
};

void TestBackAction::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CalendarApp::applyApplicationSettings();
    QVERIFY(m_responder.start());
}

void TestBackAction::init()
{
    StartupAnswers answers;
    answers.reminders = "[]";
    serveStartup(m_responder, answers);
    m_responder.answer(QStringLiteral("searchAttente.php"), CannedAnswer::json("[]"));
    clearCommonStore();
}

void TestBackAction::cleanup()
{
    delete m_nav;
    m_nav = nullptr;
}

void TestBackAction::frontmostAloneTakesTheBackAction_data()
{
    QTest::addColumn<QString>("front");   // what is in front when Escape is pressed
    QTest::addColumn<int>("pagesAfter");  // 2: the page in front stays; 1: it closed
    QTest::newRow("the alert Race inexistante of an editor") << "alert" << 2;
    QTest::newRow("the leave question of an editor") << "question" << 2;
    QTest::newRow("the date picker of an editor") << "date picker" << 2;
    QTest::newRow("a list dialog of an editor") << "list dialog" << 2;
    QTest::newRow("a multi-select dialog of an editor") << "multi-select" << 2;
    QTest::newRow("the suggestion box of an editor") << "suggestions" << 2;
    QTest::newRow("an editor") << "editor" << 1;
    QTest::newRow("a page without a guard") << "plain page" << 1;
    QTest::newRow("a dialog of the main screen") << "main dialog" << 1;
}

void TestBackAction::frontmostAloneTakesTheBackAction()
{
    QFETCH(QString, front);
    QFETCH(int, pagesAfter);
    m_nav = showNavigator(QSize(1100, 760));
    QVERIFY(ScreenFixture::showActive(m_nav));
    MainCalendar *screen = openMainCalendar(m_nav, QStringLiteral("OLDKEY"), [](const MainCalendarState &s) {
        return !s.employeeLists.names.isEmpty() && s.paramApp && !s.calendarLoadFlags.loading;
    });
    QVERIFY(screen);
    // The waiting list is shown.
    screen->state().mainSectionIndex = 5;
    screen->state().mainSubListIndex = 6;

    Editor editor;
    Page *frontPage = nullptr;
    if (front == u"plain page") {
        frontPage = new Page;
        m_nav->push(frontPage);
    } else if (front != u"main dialog") {
        editor = makeEditor();
        m_nav->push(editor.page);
        frontPage = editor.page;
        QTRY_VERIFY(editor.page->isVisible());
    }
    QWidget *context = frontPage ? static_cast<QWidget *>(frontPage) : screen;
    std::optional<int> chosen; // what a dialog handed back
    if (front == u"alert" || front == u"main dialog") {
        showSimpleAlert(context, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"));
    } else if (front == u"question") {
        editor.guard->readModifiedFrom([] { return true; });
        editor.guard->onLeavePage();
    } else if (front == u"date picker") {
        showDatePicker(context, QDate(2024, 3, 5), QDate(1900, 1, 1), QDate(2100, 12, 31),
                       [&](const QDate &) { chosen = 1; });
    } else if (front == u"list dialog") {
        auto *dialog = new ListDialog(context, QStringLiteral("Liste d'attente"));
        dialog->setContentBuilder([](QVBoxLayout *content) {
            auto *tile = new ListTile;
            tile->addTitle(QStringLiteral("Éloïse Côté"));
            content->addWidget(tile);
        });
        dialog->openWithContent();
    } else if (front == u"multi-select") {
        MultiSelectDialog<QString>({{QStringLiteral("Sophie"), QStringLiteral("Sophie")}})
            .open(context, [&](const MultiSelectDialog<QString>::Result &result) { chosen = result ? 2 : 3; });
    } else if (front == u"suggestions") {
        QTest::mouseClick(editor.race->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(editor.race->isSuggestionBoxShown());
    }
    const bool dialogInFront = front != u"editor" && front != u"plain page" && front != u"suggestions";
    if (dialogInFront)
        QTRY_VERIFY(openDialog(m_nav));
    const qsizetype loadsBefore = m_responder.requestsFor(kLoad).size();
    const int pagesBefore = m_nav->depth();

    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_nav->window();
    QTest::keyClick(target, Qt::Key_Escape);
    QApplication::processEvents();

    // What was in front used it.
    if (front == u"main dialog") {
        QVERIFY(openDialog(m_nav)); // the main screen's dialogs close by their own buttons
    } else if (dialogInFront) {
        QTRY_VERIFY(!openDialog(m_nav));
        QVERIFY(chosen != 1); // a picker closed by back chooses nothing
    }
    if (front == u"suggestions") {
        QVERIFY(!editor.race->isSuggestionBoxShown());
        QVERIFY(editor.race->lineEdit()->hasFocus());
    }
    const int expectedDepth = frontPage && pagesAfter == 1 ? pagesBefore - 1 : pagesBefore;
    // The page stack is unchanged, but for a page in front that the back action left.
    QTRY_COMPARE(m_nav->depth(), expectedDepth);
    // The main screen beneath did nothing: still on the waiting list, no load.
    QCOMPARE(screen->state().mainSectionIndex, 5);
    QCOMPARE(screen->state().mainSubListIndex, 6);
    // Nothing left in flight: a load the back action had started would be recorded.
    QVERIFY(serviceRequestsSettle());
    QCOMPARE(m_responder.requestsFor(kLoad).size(), loadsBefore);
}

QTEST_MAIN(TestBackAction)
#include "tst_backAction.moc"
