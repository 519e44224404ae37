#pragma once

// What the catalogue editors' screen tests share: an editor pushed over an empty
// page of a shown navigator, the result it closes with, and the toasts.

#include "widgets/navigation.h"
#include "scriptedResponder.h"
#include "screenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

using ScreenFixture::typeText;

struct ClosedEditor
{
    bool closed = false;
    PageResult result;
};

inline void pushEditor(Navigator *nav, Page *page, ClosedEditor *closed)
{
    nav->push(page, [closed](const PageResult &result) {
        closed->closed = true;
        closed->result = result;
    });
}

// Escape as the user presses it, in the active window's focused widget.
inline void pressEscape(Navigator *nav)
{
    nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(nav));
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : nav->top(), Qt::Key_Escape);
}

// The save pressed. With a `refusal`, it is said in an alert and `script` gets
// nothing; else the editor closes and `*sent` is the one request `script` got.
inline void pressSave(QWidget *page, QAbstractButton *save, const ClosedEditor &closed,
                      const ScriptedResponder &responder, const QString &script, const QString &refusal,
                      RecordedRequest *sent)
{
    QTest::mouseClick(save, Qt::LeftButton);
    if (!refusal.isEmpty()) {
        QTRY_COMPARE(ScreenFixture::failureAlertTexts(page), QStringList{refusal});
        QVERIFY(responder.requestsFor(script).isEmpty());
        return;
    }
    QTRY_VERIFY(closed.closed);
    const QList<RecordedRequest> saves = responder.requestsFor(script);
    QCOMPARE(saves.size(), 1);
    *sent = saves.first();
}

// The entries of `menu` as it opens.
inline QStringList openedMenuLabels(QMenu *menu)
{
    emit menu->aboutToShow();
    QStringList labels;
    for (QAction *action : menu->actions())
        labels.append(action->text());
    return labels;
}
