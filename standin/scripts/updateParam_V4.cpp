// "updateParam_V4.php": the salon's parameters, replaced by the 20 fields sent
// (the opening hours arrive as "heureOuverture" and "heureFermeture" and are kept
// as the record's "hreOuverture" and "hreFermeture"). Rates that are no number
// and times that are not "HH:mm" (or empty) are refused with a text holding
// "error"; "succes" when saved. The administrator password is stored as sent and
// never written anywhere else.
#include "salonRecords.h"

#include "utils/utils.h"

#include <QTime>

namespace {

struct Column
{
    const char *field;  // the form field
    const char *column; // the record's key
};

constexpr Column kColumns[] = {
    {"afficherAdresse", "afficherAdresse"}, {"heureRappel", "heureRappel"},
    {"heureOuverture", "hreOuverture"},     {"heureFermeture", "hreFermeture"},
    {"msgConfirmation", "msgConfirmation"}, {"msgRappel", "msgRappel"},
    {"msgTermine", "msgTermine"},           {"noTPS", "noTPS"},
    {"noTVQ", "noTVQ"},                     {"tauxTPS", "tauxTPS"},
    {"tauxTVQ", "tauxTVQ"},                 {"nomSalon", "nomSalon"},
    {"urlRdv", "urlRdv"},                   {"urlLogo", "urlLogo"},
    {"adresseInitiale", "adresseInitiale"}, {"password", "password"},
    {"labelNote1", "labelNote1"},           {"labelNote2", "labelNote2"},
    {"labelNote3", "labelNote3"},           {"labelNote4", "labelNote4"},
};

bool isTimeOrEmpty(const QString &text)
{
    return text.isEmpty()
        || (text.size() == 5 && QTime::fromString(text, QStringLiteral("HH:mm")).isValid());
}

} // namespace

void registerUpdateParamV4(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateParam_V4.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            for (const char *rate : {"tauxTPS", "tauxTVQ"}) {
                if (!readDecimal(request.field(QLatin1String(rate))))
                    return StandinResponse::text(QStringLiteral("error: ") + QLatin1String(rate) + QStringLiteral(" invalide"));
            }
            for (const char *time : {"heureRappel", "heureOuverture", "heureFermeture"}) {
                if (!isTimeOrEmpty(request.field(QLatin1String(time))))
                    return StandinResponse::text(QStringLiteral("error: ") + QLatin1String(time) + QStringLiteral(" invalide"));
            }
            QStringList assignments;
            QVariantList values;
            for (const Column &column : kColumns) {
                assignments.append(QString(QLatin1String(column.column) + QStringLiteral(" = ?")));
                values.append(request.field(QLatin1String(column.field)));
            }
            if (!store.selectOne(QStringLiteral("SELECT rowKey FROM paramApp WHERE accountId = ?"), {account})
                && !store.exec(QStringLiteral("INSERT INTO paramApp (accountId) VALUES (?)"), {account}))
                return StandinResponse::text(QStringLiteral("error: enregistrement impossible"));
            values.append(account);
            // Only the table's own column names are put into the statement.
            if (!store.exec(QStringLiteral("UPDATE paramApp SET ") + assignments.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE accountId = ?"),
                            values))
                return StandinResponse::text(QStringLiteral("error: enregistrement impossible"));
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
