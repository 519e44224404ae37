// "cutCaseHoraireRDV.php": moves appointments ("idsCaseHoraire", ids each
// followed by ";") to the day "dateJour", the start "hreDebut" and the groomer
// "idToiletteur", each keeping its length, its status and its id.
#include "slotWrites.h"

void registerCutCaseHoraireRDV(StandinServer &server)
{
    server.addScript(QStringLiteral("cutCaseHoraireRDV.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const auto ids = SlotWrites::idList(request.field(QStringLiteral("idsCaseHoraire")));
                         if (!ids)
                             return StandinResponse::text(QStringLiteral("erreur: aucun RDV"));
                         return SlotWrites::pasteSlots(request, store, *ids, true, true);
                     });
}
