// "getRappel.php": the account's reminders (slots of kind "-98"), by date.
#include "salonRecords.h"

void registerGetRappel(StandinServer &server)
{
    server.addScript(QStringLiteral("getRappel.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         // Start hours are cast to REAL so "9.5" sorts before "10", which plain
                         // text order would reverse; idCaseHoraire settles ties between reminders
                         // on the same day and hour.
                         return salonRecordList(store,
                                                QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ?"
                                                               " AND typeCase = '-98'"
                                                               " ORDER BY dateJour, CAST(hreDebut AS REAL),"
                                                               " idCaseHoraire"),
                                                {*request.accountId});
                     });
}
