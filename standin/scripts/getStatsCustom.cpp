// "getStatsCustom.php": runs the account's stored query "idRequete" and answers its
// rows as plain text, the values of a row joined by ";", each row ended by "\n";
// a value holding ";", a double quote or a line break is written in double
// quotes, its quotes doubled, so that a row keeps its cells.
//
// Only statements stored in the stand-in's own "requete" table run, and only one
// SELECT (or WITH) statement each. In a stored statement "@param1" to "@param6" stand
// for the request's "param1" to "param6" and "@account" for the account's id; each is
// bound as a parameter, so no text of the request ever becomes SQL. An unknown query
// gives no rows.
#include "salonRecords.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The statement with its placeholders made "?", and the values to bind in order.
// Placeholders inside quoted texts are left as they stand.
bool bindStoredStatement(const QString &stored, const StandinRequest &request, qint64 accountId, QString *sql,
                         QVariantList *values)
{
    static const QRegularExpression placeholder(QStringLiteral("@(account|param[1-6])(?![A-Za-z0-9_])"));
    QChar quote;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            sql->append(c);
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            sql->append(c);
            continue;
        }
        if (c == QLatin1Char(';')) {
            // One statement only: anything after a ";" but blanks is refused.
            if (!stored.mid(i + 1).trimmed().isEmpty())
                return false;
            break;
        }
        if (c == QLatin1Char('@')) {
            const QRegularExpressionMatch match =
                placeholder.match(stored, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch())
                return false;
            const QString name = match.captured(1);
            if (name == QLatin1String("account"))
                values->append(accountId);
            else
                values->append(request.field(name));
            sql->append(QLatin1Char('?'));
            i += match.capturedLength() - 1;
            continue;
        }
        sql->append(c);
    }
    const QString head = sql->trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return quote.isNull() && (head == QLatin1String("SELECT") || head == QLatin1String("WITH"));
}

QString rowCell(const QString &value)
{
    static const QRegularExpression mustQuote(QStringLiteral("[;\"\r\n]"));
    if (!value.contains(mustQuote))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void registerGetStatsCustom(StandinServer &server)
{
    server.addScript(
        QStringLiteral("getStatsCustom.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const std::optional<QJsonObject> stored = store.selectOne(
                QStringLiteral("SELECT requeteSql FROM requete WHERE accountId = ? AND idRequete = ?"),
                {*request.accountId, request.field(QStringLiteral("idRequete"))});
            if (!stored)
                return StandinResponse::text(QString());
            QString sql;
            QVariantList values;
            if (!bindStoredStatement(stored->value(QStringLiteral("requeteSql")).toString(), request,
                                     *request.accountId, &sql, &values))
                return StandinResponse::text(QString());
            QSqlQuery query(store.database());
            query.setForwardOnly(true);
            if (!query.prepare(sql))
                return StandinResponse::text(QString());
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                return StandinResponse::text(QString());
            QString rows;
            while (query.next()) {
                const int columns = query.record().count();
                QStringList cells;
                for (int c = 0; c < columns; ++c)
                    cells.append(rowCell(query.value(c).toString()));
                rows += cells.join(QLatin1Char(';')) + QLatin1Char('\n');
            }
            return StandinResponse::text(rows);
        });
}
