#pragma once

// What a model told the user: a passing toast, or an alert that waits for "OK"
// (a failure in our own words), each recorded by a QSignalSpy on the model's
// toastRequested(text) and alertRequested(title, message, button).

#include <QSignalSpy>
#include <QString>
#include <QTest>

// `text` was told once: as a toast when `passing`, else as the alert without a
// title whose one button is "OK"; nothing else was told.
inline void verifyToldOnce(const QSignalSpy &toasts, const QSignalSpy &alerts, const QString &text, bool passing)
{
    QCOMPARE(toasts.count(), passing ? 1 : 0);
    QCOMPARE(alerts.count(), passing ? 0 : 1);
    if (passing) {
        QCOMPARE(toasts.first().first().toString(), text);
        return;
    }
    QCOMPARE(alerts.first().at(0).toString(), QString());
    QCOMPARE(alerts.first().at(1).toString(), text);
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("OK"));
}
