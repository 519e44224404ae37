#include "app/editorLeave.h"

EditorLeaveRule editorLeaveRule(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Appointment:
    case EditorKind::UnavailabilitySlot:
        return {true, QString::fromLatin1(kEditorCancel)};
    case EditorKind::SalonParameters:
        return {false, std::nullopt};
    case EditorKind::Client:
    case EditorKind::Animal:
    case EditorKind::WaitingList:
    case EditorKind::CareService:
    case EditorKind::Breed:
    case EditorKind::Expense:
        break;
    }
    return {true, std::nullopt};
}
