// "getCaseHoraireByClientV1.php" (the appointment editor's history) and
// "getCaseHoraireByClient.php" (the client editor's "RDV" tab): the appointments
// of the account's client "idClient", the latest first; none for a client id
// that is not a record's.
#include "appointmentEditorRecords.h"
#include "salonRecords.h"

#include <QJsonArray>

namespace {

StandinResponse appointmentsOfClient(const StandinRequest &request, StandinStore &store)
{
    const QString id = request.field(QStringLiteral("idClient"));
    if (!AppointmentEditorRecords::positiveId(id))
        return StandinResponse::records(QJsonArray());
    return salonRecordList(store,
                           QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ? AND idClient = ?"
                                          " AND typeCase = '1'"
                                          " ORDER BY dateJour DESC, CAST(hreDebut AS REAL) DESC"),
                           {*request.accountId, id});
}

} // namespace

void registerGetCaseHoraireByClientV1(StandinServer &server)
{
    server.addScript(QStringLiteral("getCaseHoraireByClientV1.php"), KeyPolicy::Required, appointmentsOfClient);
}

void registerGetCaseHoraireByClient(StandinServer &server)
{
    server.addScript(QStringLiteral("getCaseHoraireByClient.php"), KeyPolicy::Required, appointmentsOfClient);
}
