// "searchModeleHoraire.php": the account's weekly schedule templates by name,
// narrowed by "search" (template name and description, groomer's names); an
// empty search gives every template.
#include "scheduleTemplates.h"
#include "searchText.h"

#include <QJsonArray>

void registerSearchModeleHoraire(StandinServer &server)
{
    server.addScript(
        QStringLiteral("searchModeleHoraire.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            static const QStringList texts = {
                QStringLiteral("nomModele"), QStringLiteral("descModeleFr"), QStringLiteral("prenomToiletteur"),
                QStringLiteral("nomToiletteur"),
            };
            const SearchText search(request.field(QStringLiteral("search")));
            const QJsonArray all = ScheduleTemplates::templateRows(store, *request.accountId);
            return StandinResponse::records(search.filter(all, texts));
        });
}
