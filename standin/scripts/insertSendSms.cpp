// "insertSendSms.php": takes a text message for a client and keeps it, with its
// number, its type ("1" confirmation, "6" reminder, "7" care finished) and the
// appointment it concerns ("0" for a reminder), in the account's outbox (the
// table "sms"); the stand-in sends nothing. Answers "succes", or a text with
// "error" that says why the message was not taken.
#include "salonRecords.h"

#include <QDateTime>

void registerInsertSendSms(StandinServer &server)
{
    server.addScript(
        QStringLiteral("insertSendSms.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const QString idText = request.field(QStringLiteral("idCaseHoraire"));
            bool ok = false;
            const qint64 id = idText.toLongLong(&ok);
            if (!ok || id < 0 || idText != QString::number(id))
                return StandinResponse::text(QStringLiteral("error: idCaseHoraire invalide"));
            if (id > 0
                && !store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire"
                                                   " WHERE accountId = ? AND idCaseHoraire = ?"),
                                    {account, id}))
                return StandinResponse::text(QStringLiteral("error: RDV introuvable"));
            const QString type = request.field(QStringLiteral("type"));
            if (type != QLatin1String("1") && type != QLatin1String("6") && type != QLatin1String("7"))
                return StandinResponse::text(QStringLiteral("error: type de message inconnu"));
            const QString telCell = request.field(QStringLiteral("telCell"));
            qsizetype digits = 0;
            for (const QChar c : telCell)
                digits += c.isDigit() ? 1 : 0;
            if (digits < 10)
                return StandinResponse::text(QStringLiteral("error: numéro de cellulaire invalide"));
            const QString message = request.field(QStringLiteral("message"));
            if (message.trimmed().isEmpty())
                return StandinResponse::text(QStringLiteral("error: message vide"));
            if (!store.exec(QStringLiteral("INSERT INTO sms (accountId, idCaseHoraire, telCell, message, messageId,"
                                           " type, sentStatus, dateEnvoi) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {account, idText, telCell, message, request.field(QStringLiteral("messageId")), type,
                             request.field(QStringLiteral("sentStatus")),
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}))
                return StandinResponse::text(QStringLiteral("error: message non enregistré"));
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
