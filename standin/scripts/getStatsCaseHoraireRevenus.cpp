// "getStatsCaseHoraireRevenus.php": the mileage extraction's appointments, in the
// order the groomers drive to them (by day, then start time), with the clients'
// addresses ("adresseDep"); the same selection as the revenue extraction.
#include "salonRecords.h"
#include "statsAppointments.h"

void registerGetStatsCaseHoraireRevenus(StandinServer &server)
{
    server.addScript(QStringLiteral("getStatsCaseHoraireRevenus.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return StandinResponse::records(statsAppointments(store, request));
                     });
}
