// "copyCaseHoraireNA.php": copies one unavailability slot ("idCaseHoraire") to
// the day "dateJour", the start "hreDebut" and the groomer "idToiletteur",
// keeping its length.
#include "slotWrites.h"

void registerCopyCaseHoraireNA(StandinServer &server)
{
    server.addScript(QStringLiteral("copyCaseHoraireNA.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const QString id = request.field(QStringLiteral("idCaseHoraire"));
                         const auto ids = SlotWrites::idList(id);
                         if (!ids || ids->size() != 1 || id.contains(QLatin1Char(';')))
                             return StandinResponse::text(QStringLiteral("erreur: aucune plage"));
                         return SlotWrites::pasteSlots(request, store, *ids, false, false);
                     });
}
