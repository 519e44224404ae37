#pragma once

#include <QString>

class QWidget;

// Saves a grab of `window` as <buildFolder>/screenshots/<name> and says where;
// a failed save fails the test.
void saveScreenshot(QWidget *window, const QString &buildFolder, const QString &name);
