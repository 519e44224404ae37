// "updateCaseNA_V4.php": the unavailability-slot editor's save, with the same
// eight fields and answer as "updateCaseNA_V3.php" ("succes~" with the slot's
// id, day, start, end and groomer).
#include "slotWrites.h"

void registerUpdateCaseNA_V4(StandinServer &server)
{
    server.addScript(QStringLiteral("updateCaseNA_V4.php"), KeyPolicy::Required, &SlotWrites::updateSlot);
}
