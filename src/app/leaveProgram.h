#pragma once

// The program's ways out and the editors' unsaved edits: the window's close
// (the window manager's close, the application's quit, which closes the
// window, a termination signal, which closes it too), the desktop session's
// end, sign-out and a refused session each ask every editor with unsaved edits
// the leave question of its guard, "Voulez-vous enregistrer avant de
// quitter?", before they go on, whatever editor or dialog is open.
//
//     leaveOpenEditors(navigator(), this, [this] { signOut(); });

#include <functional>

class Navigator;
class Page;

// Whether an editor above `floor` (the whole stack when `floor` is null) holds
// unsaved edits.
bool hasUnsavedEditors(const Navigator *navigator, const Page *floor);

// Asks the editors open above `floor` (every page when null), the top one
// first, through UnsavedChangesGuard::askBeforeLeaving. A page above an editor
// to be asked that has nothing to lose closes first, as its back arrow does, so
// that the editor asked is the one on screen. `proceed` runs once no editor
// with unsaved edits is left above the floor: at once when there is none. It
// does not run when the user keeps an editor ("Annuler") or the editor's save
// fails; that editor stays open with its edits. While a round of questions is
// open in a window, another one there does nothing.
void leaveOpenEditors(Navigator *navigator, Page *floor, std::function<void()> proceed);

// Makes the close of `navigator`'s window (the window manager's close message,
// QWidget::close, the application's quit) ask first; the window closes once
// every editor was saved or left.
void guardWindowClose(Navigator *navigator);

// The desktop session ends (log out, shut down) and the session manager asks
// whether the program may go. With an editor holding unsaved edits, and once
// `mayInteract` says the user may be asked (it may wait for the session
// manager's turn), the editors are asked as for the window's close; it returns
// when the round of questions ends (or, when one is already open, when that
// one does), and calls `cancel` when an editor kept its edits ("Annuler", a
// failed save): the session stays. Without the leave to ask, nothing is asked,
// cancelled or dropped: the editors keep their edits for as long as the
// program lives. With nothing to lose, it asks for nothing.
//
//     connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager &m) {
//         answerSessionEnd(window, [&m] { return m.allowsInteraction(); }, [&m] { m.cancel(); });
//     });
void answerSessionEnd(Navigator *navigator, const std::function<bool()> &mayInteract,
                      const std::function<void()> &cancel);
