// "getAnimalById.php": the account's animal "idAnimal", as a one-record array; an
// empty array when the account has none of that id.
#include "appointmentEditorRecords.h"

void registerGetAnimalById(StandinServer &server)
{
    server.addScript(QStringLiteral("getAnimalById.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         return AppointmentEditorRecords::recordById(request, store, QStringLiteral("animalRecord"),
                                                                     QStringLiteral("idAnimal"));
                     });
}
