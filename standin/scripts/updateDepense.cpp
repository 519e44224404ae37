// "updateDepense.php": creates the account's expense ("idDepense" "0") or
// updates it. The form's names differ from the record's for the total, the
// taxes and the return home ("montantTotalDepense", "tpsDepense", "tvqDepense",
// "retourDom"). Answers "succes", or a text with "error" that says why nothing
// was written.
#include "salonRecords.h"

void registerUpdateDepense(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateDepense.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            // Every read and write below is limited to this account, so an expense of another
            // account can never be changed.
            const qint64 account = *request.accountId;
            bool ok = false;
            // "0" asks for a new expense. Non-numbers and negatives are refused. A positive id
            // must name one of the account's expenses, which is checked before the update.
            const qint64 id = request.field(QStringLiteral("idDepense")).toLongLong(&ok);
            if (!ok || id < 0)
                return StandinResponse::text(QStringLiteral("error: idDepense invalide"));
            const QString date = request.field(QStringLiteral("dateDepense"));
            // serviceDate serves only as a yes/no test here. The date is stored as the text that
            // was sent, not reformatted.
            if (!serviceDate(date))
                return StandinResponse::text(QStringLiteral("error: dateDepense invalide"));
            const QString retour = request.field(QStringLiteral("retourDom"));
            // Anything but exactly "0" or "1", such as "" or "true", is refused.
            if (retour != QLatin1String("0") && retour != QLatin1String("1"))
                return StandinResponse::text(QStringLiteral("error: retourDom invalide"));
            // These twelve values follow the column order of both the INSERT and the UPDATE below.
            // A new field must be added at the same position in the list and in both statements.
            // Amounts, taxes, km and texts are stored as sent, without checks.
            const QVariantList values = {
                request.field(QStringLiteral("descDepense")),
                date,
                request.field(QStringLiteral("idCatDepense")),
                request.field(QStringLiteral("montantDepense")),
                request.field(QStringLiteral("tpsDepense")),
                request.field(QStringLiteral("tvqDepense")),
                request.field(QStringLiteral("montantTotalDepense")),
                request.field(QStringLiteral("adresseDep")),
                request.field(QStringLiteral("adresseDest")),
                retour,
                request.field(QStringLiteral("km")),
                request.field(QStringLiteral("refNum")),
            };
            if (id == 0) {
                // The account appended last fills accountId, the thirteenth placeholder.
                if (!store.exec(QStringLiteral("INSERT INTO depense (descDepense, dateDepense, idCatDepense,"
                                               " montantDepense, montantTps, montantTvq, montantTotal, adresseDep,"
                                               " adresseDest, retourDomicile, km, refNum, accountId)"
                                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                values + QVariantList{account}))
                    return StandinResponse::text(QStringLiteral("error: enregistrement impossible"));
                return StandinResponse::text(QStringLiteral("succes"));
            }
            // Checking existence first makes an unknown id, or an id of another account, answer
            // "dépense introuvable" instead of reaching an UPDATE that would match no row.
            if (!store.selectOne(QStringLiteral("SELECT idDepense FROM depense WHERE accountId = ? AND idDepense = ?"),
                                 {account, id}))
                return StandinResponse::text(QStringLiteral("error: dépense introuvable"));
            // The account and then the id fill the two WHERE placeholders that follow the twelve
            // SET values.
            if (!store.exec(QStringLiteral("UPDATE depense SET descDepense = ?, dateDepense = ?, idCatDepense = ?,"
                                           " montantDepense = ?, montantTps = ?, montantTvq = ?, montantTotal = ?,"
                                           " adresseDep = ?, adresseDest = ?, retourDomicile = ?, km = ?, refNum = ?"
                                           " WHERE accountId = ? AND idDepense = ?"),
                            values + QVariantList{account, id}))
                return StandinResponse::text(QStringLiteral("error: enregistrement impossible"));
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
