#pragma once

// What the catalogue editors' screen tests share: an editor pushed over an empty
// page of a shown navigator, the result it closes with, and the toasts.

#include "widgets/navigation.h"
#include "screenFixture.h"

#include <QApplication>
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
