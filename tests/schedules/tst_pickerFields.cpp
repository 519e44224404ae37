// The date and time fields of the editors in a real window: a tap on the field's
// text and a tap on its icon both open its picker.
#include "appointments/caseHorairePage.h"
#include "appointments/dateTimePicker.h"
#include "catalogue/paramAppPage.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "schedules/scheduleWidgets.h"
#include "widgets/loadingOverlay.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

using namespace ScreenFixture;

namespace {

// License key handed to each editor opened.
const QString kKey = QStringLiteral("cle-123");
// Canned answer for getTypeCaseNA.php: three slot kinds with ids -1, -2 and -3.
const QByteArray kTypes = QByteArray(
    R"([{"idTypeCase":"-1","typeCase":"Avant l'ouverture"},{"idTypeCase":"-2","typeCase":"Après la fermeture"},)"
    R"({"idTypeCase":"-3","typeCase":"Dîner"}])");
// Parallel to kNames, so the label at index i stands for the groomer with id kIds[i].
const QStringList kIds{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("1001")};
const QStringList kNames{QStringLiteral("Sophie"), QString::fromUtf8("Mélanie"), QStringLiteral("Tous")};

// A left click where the window receives it: the widget on top at `point` of
// `target` gets it.
void clickInWindow(QWidget *target, const QPoint &point)
{
    // The click is sent to the window's handle at the mapped point, so it goes through the
    // window's own hit-testing: an overlay lying over the target would take the click, just as
    // with a real pointer.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, point));
}

// The button that shows the field's icon.
QToolButton *iconOf(QLineEdit *field)
{
    // Null unless the field has exactly one tool button child, so a field with none or several
    // fails the test instead of clicking the wrong one.
    const QList<QToolButton *> icons = field->findChildren<QToolButton *>();
    return icons.size() == 1 ? icons.first() : nullptr;
}

// A point of the field's text, away from its icon.
QPoint textPoint(QLineEdit *field)
{
    // The middle of the field, or a point a quarter of the way across when the icon covers the
    // middle.
    const QRect icon = iconOf(field) ? iconOf(field)->geometry() : QRect();
    const QPoint middle = field->rect().center();
    return icon.contains(middle) ? QPoint(field->width() / 4, middle.y()) : middle;
}

} // namespace

// Each test row runs in a real navigator window against a local scripted responder, and init and
// cleanup rebuild both for every row.
class TestPickerFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tapOpensThePicker_data();
    void tapOpensThePicker();
    void greyedEndTakesNoTap();
    void typedTimeReplacesTheTime_data();
    void typedTimeReplacesTheTime();

private:
    // The editor of that name, open and loaded; the field of that name in it.
    QLineEdit *openField(const QString &editor, const QString &field);

    // Navigator shown by init and torn down in cleanup, before the responder.
    std::unique_ptr<Navigator> m_nav;
    // Responder answering the editors' requests; it is parented to the test object and also
    // deleted in cleanup.
    ScriptedResponder *m_responder = nullptr;
};

void TestPickerFields::init()
{
    // Started and set as the service before any page exists, so every editor's requests reach it.
    m_responder = new ScriptedResponder(this);
    QVERIFY(m_responder->start());
    m_responder->useAsService();
    // Canned answers for the requests the five editors make while opening; the getParam_V4.php
    // answer also gives the parameters editor text to wait for.
    m_responder->answer(QStringLiteral("getTypeCaseNA.php"), CannedAnswer::json(kTypes));
    m_responder->answer(QStringLiteral("getModeleHoraire.php"),
                        CannedAnswer::json(R"([{"idModeleHoraire":"40","nomModele":"Semaine"}])"));
    // The appointment editor's opening loads.
    m_responder->answer(QStringLiteral("getRace.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("searchClient.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("getCaseHoraireByClientV1.php"), CannedAnswer::json("[]"));
    m_responder->answer(QStringLiteral("getParam_V4.php"),
                        CannedAnswer::json(R"([{"nomSalon":"Salon","hreOuverture":"09:00","hreFermeture":"17:00"}])"));
    m_nav.reset(showNavigator(QSize(900, 900)));
}

void TestPickerFields::cleanup()
{
    // The pages go first, while the responder they sent requests to still exists.
    m_nav.reset();
    delete m_responder;
    m_responder = nullptr;
}

QLineEdit *TestPickerFields::openField(const QString &editor, const QString &field)
{
    Page *page = nullptr;
    // Each editor is waited for in its own way: by its loaded signal, by its templatesLoaded
    // signal, by a recorded getParam_V4.php request, or not at all.
    if (editor == QLatin1String("slot")) {
        auto *slot = new CaseNaPage(QStringLiteral("0"), QStringLiteral("11"), kKey,
                                    QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
        QSignalSpy loaded(slot, &CaseNaPage::loaded);
        m_nav->push(slot);
        // A load that never signals gives a null field, which the caller's QVERIFY reports.
        if (!loaded.wait())
            return nullptr;
        page = slot;
    } else if (editor == QLatin1String("template")) {
        ParamAppInfo params;
        params.hreOuverture = QStringLiteral("09:00");
        params.hreFermeture = QStringLiteral("17:30");
        page = new ModeleHorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"), QStringLiteral("0"), params,
                                     QStringLiteral("11"));
        m_nav->push(page);
    } else if (editor == QLatin1String("application")) {
        auto *application = new HorairePage(kKey, kIds, kNames, QStringLiteral("Sophie"),
                                            QDateTime(QDate(2024, 3, 5), QTime(10, 0)), ParamAppInfo(),
                                            QStringLiteral("11"));
        QSignalSpy loaded(application, &HorairePage::templatesLoaded);
        m_nav->push(application);
        if (!loaded.wait())
            return nullptr;
        page = application;
    } else if (editor == QLatin1String("appointment")) {
        page = new CaseHorairePage(QStringLiteral("0"), {}, kNames, kIds, QStringLiteral("11"), QStringLiteral("11"),
                                   kKey, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), ParamAppInfo(),
                                   QStringLiteral("0"), QString(), QString());
        m_nav->push(page);
    } else if (editor == QLatin1String("parameters")) {
        page = new ParamAppPage(kKey);
        m_nav->push(page);
        // The parameters editor has no signal to wait on, so the wait is for its request to reach
        // the responder.
        if (!QTest::qWaitFor([this] { return !m_responder->requestsFor(QStringLiteral("getParam_V4.php")).isEmpty(); }))
            return nullptr;
    }
    // An editor name not handled above leaves page null.
    if (!page)
        return nullptr;
    // Nothing covers the form any more.
    for (LoadingOverlay *overlay : page->findChildren<LoadingOverlay *>()) {
        if (!QTest::qWaitFor([overlay] { return !overlay->isActive(); })) {
            // The warning lists the responder's scripts beside the widget still covered, to show
            // which answer never came.
            qWarning() << "still covered:" << overlay->parentWidget() << m_responder->scripts();
            return nullptr;
        }
    }
    // The appointment editor only gives out its date field; any other field name gives null.
    if (auto *appointment = qobject_cast<CaseHorairePage *>(page))
        return field == QLatin1String("dateRdv") ? appointment->fieldEdit(CaseHorairePage::Field::DateRdv) : nullptr;
    if (auto *parameters = qobject_cast<ParamAppPage *>(page)) {
        auto *edit = parameters->findChild<QLineEdit *>(field);
        // The parameters field is found by object name and waited on until the getParam_V4.php
        // answer has filled it.
        return edit && QTest::qWaitFor([edit] { return !edit->text().isEmpty(); }) ? edit : nullptr;
    }
    // The schedule editors wrap each line edit in a ScheduleField, found here by object name.
    auto *schedule = page->findChild<ScheduleField *>(field);
    return schedule ? schedule->edit() : nullptr;
}

void TestPickerFields::tapOpensThePicker_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("onIcon"); // the tap on the icon, else on the text
    QTest::addColumn<QString>("picker"); // the picker's object name
    // Adds two rows for a field, one tapping its text and one tapping its icon, named after the
    // editor and the field.
    const auto both = [](const char *editor, const QString &field, const char *picker) {
        const QString name = QString::fromLatin1(editor) + QLatin1Char(' ') + field;
        QTest::newRow(qPrintable(name + QStringLiteral(", text")))
            << QString::fromLatin1(editor) << field << false << QString::fromLatin1(picker);
        QTest::newRow(qPrintable(name + QStringLiteral(", icon")))
            << QString::fromLatin1(editor) << field << true << QString::fromLatin1(picker);
    };
    both("appointment", QStringLiteral("dateRdv"), "dateTimePicker");
    both("slot", QStringLiteral("heureDebut"), "scheduleDateTimePicker");
    QTest::newRow("slot heureFin, text") << "slot" << "heureFin" << false << "scheduleTimePicker";
    // Opening and closing fields for each of the seven day names: fourteen fields, 28 rows.
    for (const char *day : {"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"}) {
        both("template", QStringLiteral("ouverture") + QLatin1String(day), "scheduleTimePicker");
        both("template", QStringLiteral("fermeture") + QLatin1String(day), "scheduleTimePicker");
    }
    both("application", QStringLiteral("dateDebut"), "scheduleDatePicker");
    both("application", QStringLiteral("dateFin"), "scheduleDatePicker");
}

void TestPickerFields::tapOpensThePicker()
{
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(bool, onIcon);
    QFETCH(QString, picker);
    QLineEdit *edit = openField(editor, field);
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    // No dialog is open before the tap, so the one found afterwards comes from it.
    QCOMPARE(openDialog(m_nav.get()), nullptr);
    if (onIcon) {
        QToolButton *icon = iconOf(edit);
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        clickInWindow(icon, icon->rect().center());
    } else {
        clickInWindow(edit, textPoint(edit));
    }
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), picker);
    // One picker for one tap.
    QCOMPARE(OverlayDialog::openDialogs(m_nav.get()).size(), 1);
    // Its cancel closes it and changes nothing.
    const QString before = edit->text();
    // The appointment picker's cancel button is labelled in capitals and the others are not.
    QVERIFY(clickButton(dialog, editor == QLatin1String("appointment") ? QStringLiteral("ANNULER")
                                                                        : QStringLiteral("Annuler")));
    QTRY_COMPARE(openDialog(m_nav.get()), nullptr);
    // Cancelling leaves the field's text as it was.
    QCOMPARE(edit->text(), before);
}

void TestPickerFields::greyedEndTakesNoTap()
{
    // After closing, the slot's end is 23:59 and greyed: no picker opens.
    QLineEdit *edit = openField(QStringLiteral("slot"), QStringLiteral("heureFin"));
    QVERIFY(edit);
    auto *slot = qobject_cast<CaseNaPage *>(m_nav->top());
    QVERIFY(slot);
    // Emitting the type field's chosen signal with index 1 stands in for the user picking that
    // type.
    emit slot->typeField()->chosen(1);
    QCOMPARE(edit->text(), QStringLiteral("23:59"));
    clickInWindow(edit, textPoint(edit));
    QCoreApplication::processEvents(); // what the click posted has run
    QCOMPARE(openDialog(m_nav.get()), nullptr);
}

void TestPickerFields::typedTimeReplacesTheTime_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("field");
    // "click" in the minutes, "select all" (Ctrl+A), "tab" from the calendar,
    // "second click" (a click in the focused time), "after typing" ("08:15"
    // typed, then a click in the focused time).
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("time"); // over 09:40
    const struct
    {
        const char *editor;
        const char *field;
    } fields[] = {{"appointment", "dateRdv"},   {"slot", "heureDebut"},     {"slot", "heureFin"},
                  {"template", "ouvertureLUN"}, {"parameters", "heureOuvertureEdit"}};
    // Four ways per field, each one typing over the same 09:40.
    for (const auto &[editor, field] : fields) {
        const QString name = QString::fromLatin1(editor) + QLatin1Char(' ') + QLatin1String(field) + QLatin1String(", ");
        QTest::newRow(qPrintable(name + "click, 10:30")) << editor << field << "click" << "10:30" << QTime(10, 30);
        QTest::newRow(qPrintable(name + "Ctrl+A, 10:30")) << editor << field << "select all" << "10:30" << QTime(10, 30);
        QTest::newRow(qPrintable(name + "second click, 11:20"))
            << editor << field << "second click" << "11:20" << QTime(11, 20);
        QTest::newRow(qPrintable(name + "click after typing, 11:20"))
            << editor << field << "after typing" << "11:20" << QTime(11, 20);
    }
    // Typing without a colon, or with a one-digit hour, still gives the full time.
    QTest::newRow("appointment, click, 1030") << "appointment" << "dateRdv" << "click" << "1030" << QTime(10, 30);
    QTest::newRow("appointment, click, 9:05") << "appointment" << "dateRdv" << "click" << "9:05" << QTime(9, 5);
    QTest::newRow("appointment, click, 23:59") << "appointment" << "dateRdv" << "click" << "23:59" << QTime(23, 59);
    // Tab rows use the two fields whose pickers show a calendar, and reach the time field from it.
    QTest::newRow("appointment, Tab, 10:30") << "appointment" << "dateRdv" << "tab" << "10:30" << QTime(10, 30);
    QTest::newRow("slot start, Tab, 1415") << "slot" << "heureDebut" << "tab" << "1415" << QTime(14, 15);
}

void TestPickerFields::typedTimeReplacesTheTime()
{
    QFETCH(QString, editor);
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QTime, time);
    QLineEdit *edit = openField(editor, field);
    QVERIFY(edit);
    // Every row opens its picker with a tap on the field's text.
    clickInWindow(edit, textPoint(edit));
    OverlayDialog *dialog = openDialog(m_nav.get());
    QVERIFY(dialog);
    auto *entry = dialog->findChild<QTimeEdit *>();
    QVERIFY(entry);
    // Starting from a known time shows that the typed text replaced the whole time, not just the
    // part under the cursor.
    entry->setTime(QTime(9, 40));
    if (way == QLatin1String("tab")) {
        auto *calendar = dialog->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->isAncestorOf(QApplication::focusWidget()) || calendar->hasFocus());
        // The calendar's own chain ends at the time field.
        for (int i = 0; i < 10 && !entry->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(entry->hasFocus());
    } else {
        // A click in the minutes, at the right of the text.
        const QRect text = entry->rect().adjusted(0, 0, -entry->height(), 0); // left of the arrows
        // For a text width of 160, the centre x is 80 and the point falls at 80 + 20 = 100.
        const QPoint minutes(text.center().x() + text.width() / 8, text.center().y());
        clickInWindow(entry, minutes);
        QTRY_VERIFY(entry->hasFocus());
        if (way == QLatin1String("select all"))
            QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        if (way == QLatin1String("after typing")) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("08:15"));
            // Typing 08:15 first and then clicking again checks that a later click still lets the
            // next typing replace the whole time.
            QCOMPARE(entry->time(), QTime(8, 15));
        }
        if (way == QLatin1String("second click") || way == QLatin1String("after typing")) {
            // Past the double-click interval, as a user's hand is: a click of its own.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            clickInWindow(entry, minutes);
            QVERIFY(entry->hasFocus());
        }
    }
    // Types into whichever widget has focus, where keys from the user would go.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(entry->time(), time);
    // Confirmed, the field shows the time typed.
    QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    QTRY_COMPARE(openDialog(m_nav.get()), nullptr);
    // Only the end is checked, so fields that show a date before the time pass too.
    QVERIFY2(edit->text().endsWith(time.toString(QStringLiteral("HH:mm"))), qPrintable(edit->text()));
}

QTEST_MAIN(TestPickerFields)
#include "tst_pickerFields.moc"
