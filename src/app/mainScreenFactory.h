#pragma once

// The main screen, made for an account key. The start-up and sign-in screens
// open it through this maker, which the program that holds the main screen gives
// (the entry point, or the main screen's own code when it is linked), so that the
// shell's pages need not know the main screen.

#include <QString>

#include <functional>

class Page;

using MainScreenFactory = std::function<Page *(const QString &accountKey)>;

void setMainScreenFactory(MainScreenFactory factory);
// A new main screen for the key; null when no maker was given.
Page *createMainScreen(const QString &accountKey);
