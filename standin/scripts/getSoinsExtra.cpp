// "getSoinsExtra.php": the extras of the account's appointment "idCaseHoraire".
#include "appointmentEditorRecords.h"
#include "salonRecords.h"

#include <QJsonArray>

void registerGetSoinsExtra(StandinServer &server)
{
    server.addScript(QStringLiteral("getSoinsExtra.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // The id stays as the request's raw text; positiveId only checks it, and
                         // its parsed value is dropped.
                         const QString id = request.field(QStringLiteral("idCaseHoraire"));
                         if (!AppointmentEditorRecords::positiveId(id))
                             return StandinResponse::records(QJsonArray());
                         // The field's own text, not a parsed number, is what gets bound. The
                         // extras come back in idSoinsExtra order and belong only to the account.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM soinsExtra WHERE accountId = ?"
                                                               " AND idCaseHoraire = ? ORDER BY idSoinsExtra"),
                                                {*request.accountId, id});
                     });
}
