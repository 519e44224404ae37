#pragma once

// The date picker of the editors: an in-window dialog in French (Canada) with a
// month calendar between two bounds and the buttons "Annuler" and "OK". "OK",
// a double click or Enter on a day confirms the chosen date.

#include <QDate>

#include <functional>

class OverlayDialog;
class QWidget;

// Opens the picker at `start` (kept within the bounds); `onConfirm` gets the
// confirmed date. Returns the open dialog.
OverlayDialog *showDatePicker(QWidget *context, const QDate &start, const QDate &first, const QDate &last,
                              std::function<void(const QDate &)> onConfirm);
