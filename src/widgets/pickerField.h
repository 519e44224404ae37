#pragma once

// A read-only field that opens a picker (a date, a time, a date and its time):
// a tap anywhere on it opens it, on its text as on its icons.
//
//     dateField->setReadOnly(true);
//     dateField->addAction(appIcon("calendar", purple), QLineEdit::LeadingPosition);
//     openPickerOnTap(dateField, [this] { openStartPicker(); });

#include <functional>

class QLineEdit;

// Runs `open` on a left-button tap on the field's text and on a tap of each
// icon the field holds when this is called; a disabled field opens nothing.
void openPickerOnTap(QLineEdit *field, std::function<void()> open);
