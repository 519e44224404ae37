#pragma once

// Every kind of write the program makes, by the script it posts and the way
// it goes: each editor's save (creation and update) and the weekly template's
// application and removal go through the save road; statuses, texts, the
// reminder's marks, pastes and slot actions through the calendar's changer;
// the side lists' deletions and the booked entry's removal on their own. The
// outcome tables of those ways are made from this list, and a write script
// that the program posts but this list lacks fails them.

#include <QList>
#include <QString>

enum class WriteWay {
    EditorSave,       // the save road (app/saveRoad.h)
    Changer,          // the calendar's changer (messaging/appointmentChanger.h)
    SideListDeletion, // a side list's "SUPPRIMER" (main_screen/sideLists.h)
    BookedEntryRemoval, // the waiting-list entry an appointment's save booked
};

struct ProgramWrite
{
    QString script;
    QString kind; // the kind of write, as the program's developers name it
    WriteWay way;
};

const QList<ProgramWrite> &programWrites();
