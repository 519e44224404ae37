#pragma once

// The pieces the catalogue editors build their screens from: the frame of the
// page with its app bar, a text box that grows to show all its lines and the
// focus watch of the formatted fields.

#include <QColor>
#include <QPlainTextEdit>
#include <QString>

#include <functional>

class EditorAppBar;
class FieldBox;
class Page;
class QVBoxLayout;
class UnsavedChangesGuard;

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

// Runs `action` each time `field` gains (QEvent::FocusIn) or loses
// (QEvent::FocusOut) the focus: the formatting of the money and minute fields.
void onFocusChange(QWidget *field, int focusEventType, std::function<void()> action);

// The style of the form's inputs (line edits, text boxes) of the catalogue editors.
QString catalogueFormStyle();
