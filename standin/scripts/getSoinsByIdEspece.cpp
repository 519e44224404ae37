// "getSoinsByIdEspece.php": the account's care services of the species
// "idEspece", in the order of their ids.
#include "catalogueWrites.h"
#include "salonRecords.h"

void registerGetSoinsByIdEspece(StandinServer &server)
{
    server.addScript(QStringLiteral("getSoinsByIdEspece.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // When recordId yields no id for the idEspece field, the answer is an
                         // empty list and no query runs.
                         const auto id = CatalogueWrites::recordId(request.field(QStringLiteral("idEspece")));
                         if (!id)
                             return StandinResponse::records({});
                         // The parsed id goes through QString::number, so the value bound is its
                         // plain decimal text rather than the request's own spelling; services
                         // come in idSoins order.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM soins WHERE accountId = ? AND idEspece = ?"
                                                               " ORDER BY idSoins"),
                                                {*request.accountId, QString::number(*id)});
                     });
}
