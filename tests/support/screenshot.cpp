/*
 * Saves a grab of the window under buildFolder/screenshots, making the folder first; QVERIFY2
 * returns early on a failed save, so the log line is skipped.
 */
#include "screenshot.h"

#include <QDir>
#include <QTest>
#include <QWidget>

void saveScreenshot(QWidget *window, const QString &buildFolder, const QString &name)
{
    const QString folder = buildFolder + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
}
