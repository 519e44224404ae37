#pragma once

// The app bar of an editor: purple, at the left the back arrow ("backButton"),
// the title ("title"), and at the right the text button "enreg." ("saveButton")
// and the save icon with the tooltip "ENREGISTRER" ("saveIconButton"), both
// running the editor's save.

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
