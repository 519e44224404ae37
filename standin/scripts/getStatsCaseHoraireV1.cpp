// "getStatsCaseHoraireV1.php": the revenue extraction's appointments from "dateDebut"
// to "dateFin" (both included) of the groomer "idToiletteur" ("1001": every groomer),
// cancelled ones left out, by day and start time. Dates that are not service dates
// give no appointment.
#include "salonRecords.h"
#include "statsAppointments.h"

void registerGetStatsCaseHoraireV1(StandinServer &server)
{
    server.addScript(QStringLiteral("getStatsCaseHoraireV1.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return StandinResponse::records(statsAppointments(store, request));
                     });
}
