// "getModeleHoraire.php": every weekly schedule template of the account, by name.
#include "scheduleTemplates.h"

void registerGetModeleHoraire(StandinServer &server)
{
    server.addScript(QStringLiteral("getModeleHoraire.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return StandinResponse::records(ScheduleTemplates::templateRows(store, *request.accountId));
                     });
}
