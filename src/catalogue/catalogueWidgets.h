#pragma once

// The pieces the catalogue editors build their screens from: the app bar with
// its back arrow, title and save actions; a labelled field with its hint, an
// optional leading glyph and trailing button, and the message of its validator
// under it; a text box that grows to show all its lines.

#include "service/formCodec.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>

class LoadingOverlay;
class Page;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SaveGate;
class UnsavedChangesGuard;
struct CatalogueSaveAnswer;
class QToolButton;
class QPushButton;

namespace CatalogueLook {
inline const QColor kPurple = QColor::fromRgba(0xFF800080);
inline const QColor kTeal = QColor::fromRgba(0xFF39C9BB);
inline const QColor kError = QColor::fromRgba(0xFFD32F2F);
} // namespace CatalogueLook

// The editor's app bar: a back arrow at the left, the title, and at the right a
// text button "enreg." and a save icon button with the tooltip "ENREGISTRER".
class EditorAppBar : public QWidget
{
    Q_OBJECT
public:
    EditorAppBar(const QString &title, QWidget *parent = nullptr);

    QToolButton *backArrow() const { return m_back; }
    QPushButton *saveTextButton() const { return m_saveText; }
    QToolButton *saveIconButton() const { return m_saveIcon; }
    QLabel *titleLabel() const { return m_title; }

Q_SIGNALS:
    void backRequested();
    void saveRequested();

private:
    QToolButton *m_back;
    QLabel *m_title;
    QPushButton *m_saveText;
    QToolButton *m_saveIcon;
};

// A label above its input, the message of its validator under it (hidden while
// it has none). The input is a line edit unless the owner gives another.
class LabelledField : public QWidget
{
    Q_OBJECT
public:
    // `input` null: a line edit is made, with `hint` as its placeholder.
    LabelledField(const QString &label, const QString &hint, QWidget *input = nullptr, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const; // null when the input is not a line edit
    QWidget *input() const { return m_input; }
    QLabel *label() const { return m_label; }
    QLabel *errorLabel() const { return m_error; }

    // A glyph before the input (the purple icons of the forms).
    void setLeadingIcon(const QIcon &icon);
    // A button at the input's end; returned for its owner to wire.
    QToolButton *addTrailingButton(const QIcon &icon, const QString &toolTip, const QString &name);
    // The text under the field ("" hides it).
    void setError(const QString &message);
    QString error() const;
    // A text under the field at its right (the counter of a limited field).
    void setCounter(const QString &text);
    QLabel *counterLabel() const { return m_counter; }

private:
    QLabel *m_label;
    QWidget *m_input;
    QWidget *m_inputRow;
    QLabel *m_error;
    QLabel *m_counter = nullptr;
};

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

// Posts an editor's save through the exchange helper: the gate lets one save out
// at a time and the overlay covers the page while it waits. An answer with
// "succes" closes the page with "saved"; any other outcome goes to `notSaved`,
// the page staying open with its input.
void postEditorSave(Page *page, SaveGate &gate, LoadingOverlay *overlay, const QString &script,
                    const FormFields &form, std::function<void(const CatalogueSaveAnswer &)> notSaved);

// Runs `action` each time `field` gains (QEvent::FocusIn) or loses
// (QEvent::FocusOut) the focus: the formatting of the money and minute fields.
void onFocusChange(QWidget *field, int focusEventType, std::function<void()> action);

// The style of the form's inputs (line edits, text boxes) of the catalogue editors.
QString catalogueFormStyle();
