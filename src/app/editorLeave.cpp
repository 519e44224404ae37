/*
 * Gives each editor kind its leave rule through one switch; the six kinds that only break share
 * the rule returned after it.
 */
#include "app/editorLeave.h"

EditorLeaveRule editorLeaveRule(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Appointment:
    case EditorKind::UnavailabilitySlot:
        return {EditorBack::Leaves, true, QString::fromLatin1(kEditorCancel)};
    case EditorKind::SalonParameters:
        return {EditorBack::Ignored, true, std::nullopt};
    case EditorKind::ScheduleTemplate:
        // Its back closes it at once; the program's ways out still ask it.
        return {EditorBack::NotTaken, false, std::nullopt};
    case EditorKind::Client:
    case EditorKind::Animal:
    case EditorKind::WaitingList:
    case EditorKind::CareService:
    case EditorKind::Breed:
    case EditorKind::Expense:
        break;
    }
    // Their system back leaves, their back asks first, and a form left unasked closes with no set
    // result.
    return {EditorBack::Leaves, true, std::nullopt};
}
