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

void postAction(QObject *context, const QString &script, const FormFields &fields, ToastFunction toast,
                std::function<void()> done)
{
    ServiceClient::instance().post(script, fields, context,
                                   [toast = std::move(toast), done = std::move(done)](const ServiceAnswer &answer) {
                                       QString body;
                                       switch (actionOutcome(answer, &body)) {
                                       case ActionOutcome::Refused:
                                           toast(body);
                                           return;
                                       case ActionOutcome::Failed:
                                           return;
                                       case ActionOutcome::Done:
                                           done();
                                           return;
                                       }
                                   });
}

void postSendSms(QObject *context, const QString &accountKey, const QString &idCaseHoraire, const QString &telCell,
                 const QString &message, SmsItem item, ToastFunction toast)
{
    postAction(context, QStringLiteral("insertSendSms.php"),
               {{QStringLiteral("license"), accountKey},
                {QStringLiteral("idCaseHoraire"), idCaseHoraire},
                {QStringLiteral("telCell"), telCell},
                {QStringLiteral("message"), message},
                {QStringLiteral("messageId"), QString()},
                {QStringLiteral("type"), smsType(item)},
                {QStringLiteral("sentStatus"), QStringLiteral("1")}},
               toast, [toast] { toast(kMessageSent); });
}

void sendDeviceSms(const QString &telCell, const QString &message, const ToastFunction &toast)
{
    if (smsLink(telCell, message).isEmpty() && toast)
        toast(QString::fromUtf8(kNoDeviceLinkText));
    smsIntent(telCell, message);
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
    run.sendStatus(item == SmsItem::Confirmation ? AppointmentStatus::smsConfirmationSent
                                                 : AppointmentStatus::careFinished);
    if (route == SmsRoute::Device) {
        if (!run.noDeviceLinkText.isEmpty() && smsLink(telCell, *message).isEmpty())
            failure(run.noDeviceLinkText);
        smsIntent(telCell, *message);
        return;
    }
    postSendSms(run.context, run.accountKey, shownText(record.idCaseHoraire), telCell, *message, item, run.toast);
}
