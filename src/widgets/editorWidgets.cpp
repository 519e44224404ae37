/*
 * Helpers that build editor screens from plain widgets: an app bar whose clicks call the given
 * functions, a hidden red message label, and a field box that stacks a caption, an editor line and
 * that message. The caption and the message get names with the prefixes label_ and message_. The
 * box reads the editor's objectName when it is built, so that name must be set first.
 */
#include "widgets/editorWidgets.h"

#include "widgets/appIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Every widget here is created without a parent and ends up owned by made.bar through its layout;
// the caller takes the bar.
EditorAppBar makeEditorAppBar(QWidget *context, const QString &saveIcon, std::function<void()> onBack,
                              std::function<void()> onSave)
{
    EditorAppBar made;
    made.bar = new QWidget;
    made.bar->setObjectName(QStringLiteral("appBar"));
    made.bar->setAutoFillBackground(true);
    QPalette palette = made.bar->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFF800080));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    made.bar->setPalette(palette);
    made.row = new QHBoxLayout(made.bar);
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(appIcon(QStringLiteral("arrow-left"), Qt::white));
    back->setAutoRaise(true);
    // The receiver is context, so the callbacks are disconnected once context is destroyed.
    QObject::connect(back, &QToolButton::clicked, context, std::move(onBack));
    made.title = new QLabel;
    made.title->setObjectName(QStringLiteral("title"));
    auto *saveText = new QPushButton(QStringLiteral("enreg."));
    saveText->setObjectName(QStringLiteral("saveButton"));
    saveText->setFlat(true);
    saveText->setPalette(palette);
    // A click on a save button leaves the focus in the field being typed in.
    saveText->setFocusPolicy(Qt::TabFocus);
    // onSave is copied here and moved only into the second connection; moving it first would leave
    // this connection an empty function.
    QObject::connect(saveText, &QPushButton::clicked, context, onSave);
    auto *saveButton = new QToolButton;
    saveButton->setObjectName(QStringLiteral("saveIconButton"));
    saveButton->setIcon(appIcon(saveIcon, Qt::white));
    saveButton->setToolTip(QStringLiteral("ENREGISTRER"));
    saveButton->setAutoRaise(true);
    saveButton->setFocusPolicy(Qt::TabFocus);
    QObject::connect(saveButton, &QToolButton::clicked, context, std::move(onSave));
    made.row->addWidget(back);
    made.row->addWidget(made.title, 1);
    made.row->addWidget(saveText);
    made.row->addWidget(saveButton);
    return made;
}

QLabel *makeFieldMessage(const QString &objectName)
{
    auto *message = new QLabel;
    // Passing "phone" names the label "message_phone". It starts hidden, and the caller shows it.
    message->setObjectName(QStringLiteral("message_") + objectName);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    message->setPalette(palette);
    message->hide();
    return message;
}

QWidget *makeFieldBox(const QString &label, QWidget *editor, QLabel *message, QWidget *before, QWidget *after)
{
    auto *box = new QWidget;
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(0);
    auto *caption = new QLabel(label);
    // For an editor named "phone" the caption is "label_phone"; renaming the editor later does not
    // rename the caption.
    caption->setObjectName(QStringLiteral("label_") + editor->objectName());
    boxColumn->addWidget(caption);
    auto *line = new QHBoxLayout;
    if (before)
        line->addWidget(before);
    // before and after are optional and skipped when null; the stretch of 1 gives the editor all
    // the width they leave.
    line->addWidget(editor, 1);
    if (after)
        line->addWidget(after);
    boxColumn->addLayout(line);
    // The message, when given, sits under the whole line.
    if (message)
        boxColumn->addWidget(message);
    return box;
}
