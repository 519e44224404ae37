// "getCaseHoraireByToiletteurV9.php": the slots of one groomer, or of every
// groomer for "1001", whose day lies from "dateDebut" to "dateFin", both days
// included. A range that ends before it starts, or a date that is not a service
// date, gives an empty list.
//
// A "user" account never gets days more than 45 days back, whatever range it
// asks for: the client keeps to that window, and the service enforces it.
#include "salonRecords.h"

namespace {

constexpr int kUserDaysBack = 45;

} // namespace

void registerGetCaseHoraireByToiletteurV9(StandinServer &server)
{
    server.addScript(
        QStringLiteral("getCaseHoraireByToiletteurV9.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const std::optional<QDate> first = serviceDate(request.field(QStringLiteral("dateDebut")));
            const std::optional<QDate> last = serviceDate(request.field(QStringLiteral("dateFin")));
            const QString groomer = request.field(QStringLiteral("idToiletteur"));
            if (!first || !last || groomer.isEmpty())
                return StandinResponse::records({});
            QDate from = *first;
            const auto type = store.selectOne(QStringLiteral("SELECT typeCompte FROM account WHERE id = ?"), {account});
            if (type && type->value(QStringLiteral("typeCompte")).toString() == QLatin1String("user"))
                from = std::max(from, QDate::currentDate().addDays(-kUserDaysBack));
            if (from > *last)
                return StandinResponse::records({});

            static const QString order = QStringLiteral(
                " ORDER BY dateJour, CAST(idToiletteur AS INTEGER), CAST(hreDebut AS REAL), idCaseHoraire");
            if (groomer == QLatin1String("1001")) {
                return salonRecordList(store,
                                       QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ?"
                                                      " AND dateJour BETWEEN ? AND ?")
                                           + order,
                                       {account, serviceDateText(from), serviceDateText(*last)});
            }
            return salonRecordList(store,
                                   QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ?"
                                                  " AND idToiletteur = ? AND dateJour BETWEEN ? AND ?")
                                       + order,
                                   {account, groomer, serviceDateText(from), serviceDateText(*last)});
        });
}
