// "copyCaseHoraireRDV.php": copies appointments ("idsCaseHoraire", ids each
// followed by ";") to the day "dateJour", the start "hreDebut" and the groomer
// "idToiletteur". Each copy is a new booking that keeps the appointment's length.
#include "slotWrites.h"

void registerCopyCaseHoraireRDV(StandinServer &server)
{
    server.addScript(QStringLiteral("copyCaseHoraireRDV.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const auto ids = SlotWrites::idList(request.field(QStringLiteral("idsCaseHoraire")));
                         if (!ids)
                             return StandinResponse::text(QStringLiteral("erreur: aucun RDV"));
                         return SlotWrites::pasteSlots(request, store, *ids, true, false);
                     });
}
