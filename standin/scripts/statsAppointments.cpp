/*
 * Returns the account's appointment slots between two service dates, cancelled ones (status "99")
 * left out, as salonRecords builds them; an unreadable date gives an empty array.
 */
#include "statsAppointments.h"

#include "salonRecords.h"

QJsonArray statsAppointments(const StandinStore &store, const StandinRequest &request)
{
    const std::optional<QDate> from = serviceDate(request.field(QStringLiteral("dateDebut")));
    const std::optional<QDate> to = serviceDate(request.field(QStringLiteral("dateFin")));
    if (!from || !to)
        return {};
    const QString groomer = request.field(QStringLiteral("idToiletteur"));
    // The groomer is bound twice: "1001" makes the first test true for every slot, and any other
    // text must equal the slot's groomer; COALESCE keeps slots with no status.
    return salonRecords(store,
                        QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ? AND typeCase = '1'"
                                       " AND COALESCE(idStatut, '') <> '99' AND dateJour >= ? AND dateJour <= ?"
                                       " AND (? = '1001' OR idToiletteur = ?)"
                                       " ORDER BY dateJour, CAST(idToiletteur AS INTEGER), CAST(hreDebut AS REAL), idCaseHoraire"),
                        {*request.accountId, serviceDateText(*from), serviceDateText(*to), groomer, groomer});
}
