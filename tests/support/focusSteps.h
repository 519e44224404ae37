#pragma once

// What the user does with the focus in a real window, as rows of a test table:
// the ways of leaving a field, of closing an alert and of pressing a save
// button, and the check of the breed fields' "Race inexistante" alert that the
// appointment, animal and waiting-list editors share.

#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

namespace FocusSteps {

// Columns "leave" and "close": leaving the field by Tab, by a click elsewhere or
// by Enter, and closing the alert by "fermer" or by Escape.
// `editors`: the rows once for each, named after it, behind a first column
// "editor"; none: the rows alone.
inline void addLeaveAndCloseRows(const QStringList &editors = {})
{
    if (!editors.isEmpty())
        QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("close");
    for (const QString &editor : editors.isEmpty() ? QStringList{QString()} : editors) {
        const auto row = [&editor](const char *name) -> QTestData & {
            if (editor.isEmpty())
                return QTest::newRow(name);
            return QTest::newRow(qPrintable(editor + QStringLiteral(": ") + QString::fromLatin1(name))) << editor;
        };
        row("Tab, fermer") << QStringLiteral("tab") << QStringLiteral("fermer");
        row("click elsewhere, fermer") << QStringLiteral("click") << QStringLiteral("fermer");
        row("Enter, fermer") << QStringLiteral("enter") << QStringLiteral("fermer");
        row("Tab, Escape") << QStringLiteral("tab") << QStringLiteral("escape");
    }
}

inline void leave(QWidget *field, const QString &how, QWidget *elsewhere)
{
    if (how == QLatin1String("tab"))
        QTest::keyClick(field, Qt::Key_Tab);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseClick(elsewhere, Qt::LeftButton);
}

// Clicks into the field as the user does and types `text` over its content.
inline void typeOver(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    if (!text.isEmpty())
        ScreenFixture::typeText(field, text);
}

// The breed field `race` of `page` given a text that no breed contains, left as
// the row says: one alert "Race inexistante", which the row's way closes; then
// no alert is left, "Race" has the focus and keeps its text. `alerts` spies on
// the model's alerts: the commit ran once.
inline void checkUnknownBreedAlert(QWidget *page, QLineEdit *race, QWidget *elsewhere, QSignalSpy &alerts)
{
    QFETCH(QString, leave);
    QFETCH(QString, close);
    typeOver(race, QStringLiteral("Labrador"));
    FocusSteps::leave(race, leave, elsewhere);
    QTRY_VERIFY(ScreenFixture::openDialog(page));
    OverlayDialog *alert = ScreenFixture::openDialog(page);
    QCOMPARE(ScreenFixture::labelText(alert, QStringLiteral("dialogMessage")), QStringLiteral("Race inexistante"));
    QCOMPARE(ScreenFixture::buttonTexts(alert), QStringList{QStringLiteral("fermer")});
    QCOMPARE(OverlayDialog::openDialogs(page->window()).size(), 1);
    if (close == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : alert, Qt::Key_Escape);
    else
        QVERIFY(ScreenFixture::clickButton(alert, QStringLiteral("fermer")));
    QTRY_VERIFY(race->hasFocus());
    QApplication::processEvents();
    QCOMPARE(OverlayDialog::openDialogs(page->window()).size(), 0);
    QVERIFY(race->hasFocus());
    QCOMPARE(race->text(), QStringLiteral("Labrador"));
    QCOMPARE(alerts.count(), 1);
}

// Columns "button", "typed", "message" and "sent" (null: nothing sent): each
// save button of the app bar pressed while a required number field is being
// typed in, emptied, holding letters, a letter O for a zero, a unit or blanks,
// or holding `readable`, which is sent as `sent`.
inline void addSaveButtonRows(const QString &readable, const QString &sent)
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent");
    for (const char *name : {"saveButton", "saveIconButton"}) {
        const QString button = QString::fromLatin1(name);
        QTest::addRow("%s, emptied", name) << button << QString() << QStringLiteral("champ obligatoire") << QString();
        QTest::addRow("%s, letters", name) << button << QStringLiteral("abc")
                                          << QString::fromUtf8("doit être un nombre") << QString();
        QTest::addRow("%s, a letter O", name) << button << QStringLiteral("2O")
                                             << QString::fromUtf8("doit être un nombre") << QString();
        QTest::addRow("%s, a unit", name) << button << QStringLiteral("15 km")
                                         << QString::fromUtf8("doit être un nombre") << QString();
        QTest::addRow("%s, blanks", name) << button << QStringLiteral("   ")
                                         << QString::fromUtf8("doit être un nombre") << QString();
        QTest::addRow("%s, a number", name) << button << readable << QString() << sent;
    }
}

// Types the row's text over `field` of `page` and presses the row's save button,
// which takes no focus, so the save reads the field as typed: an empty or
// unreadable text shows the row's message under it, stays, and sends nothing;
// a number is sent in the save `script` as `sentName`, formatted. `shown` is
// the field's message; once refused, the message goes as soon as the field
// holds `readable`. `Editor` is a page whose save road (or model) tells isSaving().
template<class Editor>
inline void checkSaveLeavesTheFocus(Editor *page, QLineEdit *field, QLabel *shown, ScriptedResponder *responder,
                                    const QString &script, const QString &sentName, const QString &readable)
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    typeOver(field, typed);
    auto *save = page->template findChild<QAbstractButton *>(button);
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(shown->text(), message);
    if (sent.isNull()) {
        // Refused: the user is still in the field, which holds what was typed.
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), typed);
        // The save gate free and nothing in flight: nothing was sent, nothing will be.
        if constexpr (requires { page->saveRoad()->isSaving(); })
            QVERIFY(!page->saveRoad()->isSaving());
        else
            QVERIFY(!page->model()->isSaving());
        QCOMPARE(serviceRequestsInFlight(), 0);
        QVERIFY(responder->requestsFor(script).isEmpty());
        field->selectAll();
        ScreenFixture::typeText(field, readable);
        QCOMPARE(shown->text(), QString());
        QVERIFY(!shown->isVisible());
        QVERIFY(responder->requestsFor(script).isEmpty());
    } else {
        QTRY_COMPARE(responder->requestsFor(script).size(), 1);
        QCOMPARE(responder->requestsFor(script).first().field(sentName), sent);
    }
}

} // namespace FocusSteps
