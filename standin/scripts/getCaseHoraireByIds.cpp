// "getCaseHoraireByIds.php": the account's slots whose ids "ids" lists, each id
// followed by ";" ("12;13;"), in the order of the list. A piece that is not an
// id, an id named twice and an id of another account add nothing.
#include "salonRecords.h"

#include <QJsonArray>
#include <QSet>

namespace {

// More ids than a calendar entry ever stands for are not read.
constexpr qsizetype kMaxIds = 500;

} // namespace

void registerGetCaseHoraireByIds(StandinServer &server)
{
    server.addScript(QStringLiteral("getCaseHoraireByIds.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) {
                         const qint64 account = *request.accountId;
                         const QStringList pieces = request.field(QStringLiteral("ids")).split(QLatin1Char(';'));
                         QJsonArray rows;
                         QSet<qint64> seen;
                         for (const QString &piece : pieces) {
                             if (seen.size() >= kMaxIds)
                                 break;
                             bool ok = false;
                             const qint64 id = piece.trimmed().toLongLong(&ok);
                             if (!ok || id <= 0 || seen.contains(id))
                                 continue;
                             seen.insert(id);
                             const QJsonArray found = salonRecords(
                                 store,
                                 QStringLiteral("SELECT * FROM caseHoraireRecord WHERE accountId = ? AND idCaseHoraire = ?"),
                                 {account, id});
                             for (const QJsonValue &row : found)
                                 rows.append(row);
                         }
                         return StandinResponse::records(rows);
                     });
}
