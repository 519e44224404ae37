#pragma once

// The pieces the catalogue editors build their screens from: the frame of the
// page with its app bar, a text box that grows to show all its lines, the save
// through the exchange helper and the focus watch of the formatted fields.

#include "app/editorForm.h"
#include "service/formCodec.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QString>

#include <functional>

class EditorAppBar;
class FieldBox;
class LoadingOverlay;
class Page;
class QVBoxLayout;
class SaveGate;
class UnsavedChangesGuard;
struct CatalogueSaveAnswer;

namespace CatalogueLook {
inline const QColor kPurple = QColor::fromRgba(0xFF800080);
inline const QColor kTeal = QColor::fromRgba(0xFF39C9BB);
inline const QColor kError = QColor::fromRgba(0xFFD32F2F);
} // namespace CatalogueLook

// The box of a line edit under its label, the label also its hint: the box
// named `name`, the line edit `name` + "Edit".
FieldBox *lineFieldBox(const QString &label, const QString &name);

// A plain-text box that grows to show all its lines. `multiline` false: Enter
// inserts no line break (a field of one logical line whose text still wraps).
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit GrowingTextEdit(bool multiline, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    bool m_multiline;
};

// The frame of an editor page: a white page named `objectName` with the style of
// the forms, its app bar at the top (the back arrow runs the guard's leaving, the
// two save buttons `save`). Returns the page's column, to which the form goes.
QVBoxLayout *buildEditorFrame(Page *page, const QString &objectName, const QString &title,
                              UnsavedChangesGuard *guard, std::function<void()> save, EditorAppBar **appBar);

// How an editor finds the record that a creation of unknown outcome may have
// made: its form's UnknownCreation, whether the editor still creates (its id is
// "0"), and the look (lookForCreation over one of the program's reads, the
// record found taken) with the `send` and `stop` that the save hands it.
struct CreationCheck
{
    UnknownCreation *creation = nullptr;
    std::function<bool()> creating;
    std::function<void(QObject *context, std::function<void()> send, std::function<void(const QString &)> stop)> look;
};

// Posts an editor's save through the exchange helper: the gate lets one save out
// at a time and the overlay covers the page while it waits. An answer with
// "succes" closes the page with "saved"; any other outcome goes to `notSaved`,
// the page staying open with its input. An unknown outcome has the opener ask
// again what lies beneath, and with a `check`, the creation is looked for
// before it goes out again: found, the editor says so and sends nothing.
void postEditorSave(Page *page, SaveGate &gate, LoadingOverlay *overlay, const QString &script,
                    const FormFields &form, std::function<void(const CatalogueSaveAnswer &)> notSaved,
                    CreationCheck check = {});

// Runs `action` each time `field` gains (QEvent::FocusIn) or loses
// (QEvent::FocusOut) the focus: the formatting of the money and minute fields.
void onFocusChange(QWidget *field, int focusEventType, std::function<void()> action);

// The style of the form's inputs (line edits, text boxes) of the catalogue editors.
QString catalogueFormStyle();
