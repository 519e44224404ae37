#pragma once

// What the editors' screens share: their app bar and the box of a form field.
//
// The app bar of an editor: purple, at the left the back arrow ("backButton"),
// the title ("title"), and at the right the text button "enreg." ("saveButton")
// and the save icon with the tooltip "ENREGISTRER" ("saveIconButton"), both
// running the editor's save. A click on them takes no focus: the save reads the
// form as the user left it.

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;

struct EditorAppBar
{
    QWidget *bar = nullptr;
    QHBoxLayout *row = nullptr; // the back arrow at 0, the title at 1
    QLabel *title = nullptr;
};

// `saveIcon`: the name of the save icon. The buttons run `onBack` and `onSave`
// while `context` lives.
EditorAppBar makeEditorAppBar(QWidget *context, const QString &saveIcon, std::function<void()> onBack,
                              std::function<void()> onSave);

// The message under a field: red, hidden until a validation shows it; named
// "message_" + the field's object name.
QLabel *makeFieldMessage(const QString &objectName);

// A field's box: its label above (named "label_" + the editor's object name),
// the editor between the optional widgets `before` and `after`, the message
// under them (none when null).
QWidget *makeFieldBox(const QString &label, QWidget *editor, QLabel *message, QWidget *before = nullptr,
                      QWidget *after = nullptr);
