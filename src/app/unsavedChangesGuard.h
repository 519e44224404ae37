#pragma once

// The leave-page guard of the editors: it reads the form's own modified flag
// (readModifiedFrom) and, when the user leaves a modified form by the app bar's
// back arrow or the system back action, the question "Voulez-vous enregistrer
// avant de quitter?" with "Annuler" (stays in the form), "Ne pas enregistrer"
// (closes with "cancel") and "ENREGISTRER" (runs the editor's save, which
// closes the editor itself when it succeeds).
//
//     m_guard = new UnsavedChangesGuard(this, EditorKind::Client, [this] { saveClient(); });
//     m_guard->readModifiedFrom([this] { return m_model.isModified(); });
//     connect(backArrow, &QToolButton::clicked, m_guard, &UnsavedChangesGuard::onLeavePage);
//
// The system back action is taken only while the editor's page is the top page
// and no newer handler took the press, so with two editors open one press leaves
// one. The salon-parameters editor takes the system back action and does nothing
// with it (only its back arrow asks), so Escape never drops its edits. The
// schedule template editor's back arrow and back action close it at once, edits
// or none (it takes no back action: the navigator's closes it), yet its guard
// has the program's ways out ask it as they ask every other editor.
//
// The program's own ways out (the window's close, quit, sign-out, a refused
// session) ask the same question through askBeforeLeaving, editor by editor
// (see leaveOpenEditors in app/leaveProgram.h).

#include "app/editorLeave.h"

#include <QObject>
#include <QPointer>

#include <functional>

class OverlayDialog;
class Page;

class UnsavedChangesGuard : public QObject
{
    Q_OBJECT
public:
    UnsavedChangesGuard(Page *page, EditorKind kind, std::function<void()> save);
    ~UnsavedChangesGuard() override;

    // Whether the form holds edits: the form's own modified flag, which the
    // guard reads (readModifiedFrom) rather than keeps.
    bool isModified() const { return m_isModified && m_isModified(); }
    void readModifiedFrom(std::function<bool()> isModified) { m_isModified = std::move(isModified); }

    // Leaves the editor: asks when the form was modified (and the editor's back
    // asks), else closes it.
    void onLeavePage();
    // The question (shown by onLeavePage on a modified form).
    void saveConfirmDialog();

    // For a way out of the program: asks the question when the form was
    // modified, and tells `done` whether the editor was left. True once
    // "Ne pas enregistrer" closed it, or "ENREGISTRER" saved it and it closed;
    // false on "Annuler" (or the question closed without an answer) and when the
    // save failed or was refused, so the editor stays with its edits. An
    // unmodified form is left as it is: `done(true)` at once. A question the
    // back arrow left open is replaced by this one.
    void askBeforeLeaving(std::function<void(bool left)> done);

    EditorKind kind() const { return m_kind; }
    // What "Ne pas enregistrer" closes with ("cancel" unless set).
    void setDiscardResult(const QString &result) { m_discardResult = result; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showQuestion(std::function<void()> stayed, std::function<void()> save);
    void waitForSave(QObject *ask, int savesBefore, std::function<void(bool left)> done);
    void registerBackHandler();
    bool onBack(bool alreadyConsumed);

    QPointer<Page> m_page;
    EditorKind m_kind;
    std::function<void()> m_save;
    std::function<bool()> m_isModified;
    int m_backHandler = 0;
    QPointer<OverlayDialog> m_question; // the question last shown
    QString m_discardResult = QString::fromLatin1(kEditorCancel);
};
