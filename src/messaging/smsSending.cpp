#include "messaging/smsSending.h"

#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"

ActionOutcome actionOutcome(const ServiceAnswer &answer, QString *text)
{
    const std::optional<QString> body = plainTextAnswer(answer, StatusCheck::Require200);
    if (!body)
        return ActionOutcome::Failed;
    *text = *body;
    return actionAnswerFailed(*body) ? ActionOutcome::Refused : ActionOutcome::Done;
}

std::optional<QString> smsItemText(const std::optional<ParamAppInfo> &param, SmsItem item, SmsRoute route,
                                   const CaseHoraire &record, const std::optional<QString> &animal,
                                   const QString &webDayPrefix)
{
    if (!param)
        return std::nullopt;
    return smsTemplateFill(*param, item, route, animal.value_or(shownText(record.nomAnimal)), record.dateJour,
                           record.hreDebut, webDayPrefix);
}

QString actionFailureText(const ServiceAnswer &answer)
{
    if (answer.answered && answer.status != 200)
        return QStringLiteral("Réponse inattendue du service (code %1).").arg(answer.status);
    return saveWithoutAnswerText(answer);
}

void postAction(QObject *context, const QString &script, const FormFields &fields, std::function<void()> done,
                ToastFunction failure)
{
    ServiceClient::instance().post(
        script, fields, context, [done = std::move(done), failure = std::move(failure)](const ServiceAnswer &answer) {
            QString body;
            switch (actionOutcome(answer, &body)) {
            case ActionOutcome::Refused:
                failure(body);
                return;
            case ActionOutcome::Failed:
                failure(actionFailureText(answer));
                return;
            case ActionOutcome::Done:
                done();
                return;
            }
        });
}

QString smsClientName(const CaseHoraire &record)
{
    const QString name =
        QString(shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient)).simplified();
    return name.isEmpty() ? shownText(record.telCell) : name;
}

QString smsNotSentText(const QString &clientName, const ServiceAnswer &answer)
{
    if (saveOutcomeUnknown(answer)) {
        return QStringLiteral("Le service n'a pas répondu : le message texte à %1 a peut-être été envoyé. "
                              "Vérifiez avant de recommencer.")
            .arg(clientName);
    }
    QString why;
    if (!answer.answered)
        why = QString::fromUtf8(kNoAnswerText);
    else if (answer.status != 200)
        why = QStringLiteral("réponse inattendue du service (code %1).").arg(answer.status);
    else
        why = answer.text.value_or(QString());
    return QStringLiteral("Le message texte à %1 n'a pas été envoyé : %2").arg(clientName, why);
}

void postSendSms(QObject *context, const QString &accountKey, const QString &idCaseHoraire, const QString &telCell,
                 const QString &message, SmsItem item, const QString &clientName, ToastFunction toast,
                 ToastFunction failure, std::function<void()> sent)
{
    ServiceClient::instance().post(
        QStringLiteral("insertSendSms.php"),
        {{QStringLiteral("license"), accountKey},
         {QStringLiteral("idCaseHoraire"), idCaseHoraire},
         {QStringLiteral("telCell"), telCell},
         {QStringLiteral("message"), message},
         {QStringLiteral("messageId"), QString()},
         {QStringLiteral("type"), smsType(item)},
         {QStringLiteral("sentStatus"), QStringLiteral("1")}},
        context,
        [clientName, toast = std::move(toast), failure = std::move(failure),
         sent = std::move(sent)](const ServiceAnswer &answer) {
            QString body;
            if (actionOutcome(answer, &body) != ActionOutcome::Done) {
                (failure ? failure : toast)(smsNotSentText(clientName, answer));
                return;
            }
            toast(kMessageSent);
            if (sent)
                sent();
        });
}

void sendDeviceSms(const QString &telCell, const QString &message, const ToastFunction &failure,
                   std::function<void()> sent, const QString &noLinkText)
{
    if (smsLink(telCell, message).isEmpty()) {
        if (failure && !noLinkText.isEmpty())
            failure(noLinkText);
        return;
    }
    smsIntent(telCell, message);
    if (sent)
        sent();
}

void runSmsItem(const SmsItemRun &run, SmsItem item, SmsRoute route, const CaseHoraire &record)
{
    const QString telCell = shownText(record.telCell);
    if (telCell.isEmpty()) {
        run.toast(kNoCellNumber);
        return;
    }
    // The text is made before anything is sent: no status "text sent" without a text.
    const std::optional<QString> message = smsItemText(run.param, item, route, record, {}, run.webDayPrefix);
    const ToastFunction &failure = run.failure ? run.failure : run.toast;
    if (!message) {
        failure(kMessageUnavailable);
        return;
    }
    const QString idStatut =
        item == SmsItem::Confirmation ? AppointmentStatus::smsConfirmationSent : AppointmentStatus::careFinished;
    auto sendStatus = [sendStatus = run.sendStatus, idStatut] {
        if (sendStatus)
            sendStatus(idStatut);
    };
    if (route == SmsRoute::Device) {
        sendDeviceSms(telCell, *message, failure, sendStatus, run.noDeviceLinkText);
        return;
    }
    postSendSms(run.context, run.accountKey, shownText(record.idCaseHoraire), telCell, *message, item,
                run.clientName.isEmpty() ? smsClientName(record) : run.clientName, run.toast, failure, sendStatus);
}
