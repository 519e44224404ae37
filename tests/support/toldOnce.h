#pragma once

// What a model told the user: a passing toast, or an alert that waits for "OK"
// (a failure in our own words), each recorded by a QSignalSpy on the model's
// toastRequested(text) and alertRequested(title, message, button).

#include <QSignalSpy>
#include <QString>
#include <QTest>

// `text` was told once: as a toast when `passing`, else as the alert without a
// title whose one button is "OK"; nothing else was told.
// Alerts with another button (the breed field's "Race inexistante") are not counted.
inline void verifyToldOnce(const QSignalSpy &toasts, const QSignalSpy &alerts, const QString &text, bool passing)
{
    QList<QList<QVariant>> failures;
    for (const QList<QVariant> &alert : alerts) {
        if (alert.at(2).toString() == QLatin1String("OK"))
            failures.append(alert);
    }
    QCOMPARE(toasts.count(), passing ? 1 : 0);
    QCOMPARE(failures.count(), passing ? 0 : 1);
    if (passing) {
        QCOMPARE(toasts.first().first().toString(), text);
        return;
    }
    QCOMPARE(failures.first().at(0).toString(), QString());
    QCOMPARE(failures.first().at(1).toString(), text);
}
