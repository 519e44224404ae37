#pragma once

// What leaving an editor does, per editor: what the system back action does
// while the editor is open, whether its back arrow and the back action ask
// before a modified form goes, and what a form left without the question closes
// with. Whatever the kind, the program's own ways out (the window's close,
// quit, sign-out, a refused session) ask every editor with unsaved edits: an
// editor that holds edits has a guard, even where its back asks nothing.

#include <QString>

#include <optional>

enum class EditorKind {
    Appointment,
    UnavailabilitySlot,
    Client,
    Animal,
    WaitingList,
    CareService,
    Breed,
    SalonParameters,
    Expense,
    ScheduleTemplate,
};

// What the system back action does while the editor is the top page.
enum class EditorBack {
    Leaves,  // the editor takes it and leaves as its back arrow does
    Ignored, // the editor takes it and does nothing
    NotTaken, // the navigator's own: the page closes with no value
};

struct EditorLeaveRule
{
    EditorBack systemBack;
    // Whether the back arrow (and a back action that leaves) asks before a
    // modified form goes; when not, the editor closes at once, edits or none.
    bool backAsks;
    // The editor result of leaving without the question (an unchanged form, or
    // any form where the back asks nothing).
    std::optional<QString> unmodifiedResult;
};

EditorLeaveRule editorLeaveRule(EditorKind kind);

// The question asked when leaving a modified form, and its answers: "Annuler"
// stays in the form, the two others leave it.
inline constexpr auto kLeaveQuestion = "Voulez-vous enregistrer avant de quitter?";
inline constexpr auto kLeaveStay = "Annuler";
inline constexpr auto kLeaveDiscard = "Ne pas enregistrer";
inline constexpr auto kLeaveSave = "ENREGISTRER";
// What every editor closes with when the user leaves without saving.
inline constexpr auto kEditorCancel = "cancel";
