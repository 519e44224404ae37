#pragma once

// What leaving an editor does, per editor: whether the system back action is
// taken by the editor while it is open, and what a form that was not modified
// closes with.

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
};

struct EditorLeaveRule
{
    bool interceptsBack;
    std::optional<QString> unmodifiedResult; // the editor result of leaving an unchanged form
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
