/*
 * Builds an editor's app bar as a free function with no state of its own: it creates the bar
 * widget and its row of back arrow, stretching title and two save buttons. It returns the pointers
 * a caller needs to set the title or add to the row. Every widget ends up owned through the bar's
 * layout.
 */
#include "foundation/editorAppBar.h"

#include "foundation/appIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

EditorAppBar makeEditorAppBar(QWidget *context, const QString &saveIcon, std::function<void()> onBack,
                              std::function<void()> onSave)
{
    EditorAppBar made;
    made.bar = new QWidget;
    made.bar->setObjectName(QStringLiteral("appBar"));
    // Without auto-fill the bar would not paint the Window colour of its own palette, and the
    // background would show through.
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
    // Passing `context` as the receiver ties the connection to its lifetime, so the lambda never
    // runs after the editor is gone.
    QObject::connect(back, &QToolButton::clicked, context, std::move(onBack));
    made.title = new QLabel;
    made.title->setObjectName(QStringLiteral("title"));
    auto *saveText = new QPushButton(QStringLiteral("enreg."));
    saveText->setObjectName(QStringLiteral("saveButton"));
    saveText->setFlat(true);
    // The flat text button takes the bar's palette so its ButtonText is white on the bar.
    saveText->setPalette(palette);
    // `onSave` is copied here and only moved at the second connect; moving it first would leave
    // this button with an empty function.
    QObject::connect(saveText, &QPushButton::clicked, context, onSave);
    auto *saveButton = new QToolButton;
    saveButton->setObjectName(QStringLiteral("saveIconButton"));
    saveButton->setIcon(appIcon(saveIcon, Qt::white));
    saveButton->setToolTip(QStringLiteral("ENREGISTRER"));
    saveButton->setAutoRaise(true);
    QObject::connect(saveButton, &QToolButton::clicked, context, std::move(onSave));
    made.row->addWidget(back);
    made.row->addWidget(made.title, 1);
    made.row->addWidget(saveText);
    made.row->addWidget(saveButton);
    return made;
}
