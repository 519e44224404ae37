#include "messaging/receiptSending.h"

#include "messaging/receiptHtml.h"

namespace {

std::optional<SmtpConfig> g_receiptSmtpConfig;

} // namespace

void setReceiptSmtpConfigForTests(const SmtpConfig *config)
{
    if (config)
        g_receiptSmtpConfig = *config;
    else
        g_receiptSmtpConfig.reset();
}

std::optional<SmtpMessage> receiptMessage(const std::optional<ParamAppInfo> &param, const CaseHoraire &record,
                                          QString *whyNot)
{
    if (!param) {
        *whyNot = kReceiptNoParameters;
        return std::nullopt;
    }
    const std::optional<QString> html = getHtmlReceipt(*param, record);
    if (!html) {
        *whyNot = kReceiptUnreadable;
        return std::nullopt;
    }
    return SmtpMessage{receiptSubject(*param, record), *html, record.courriel.value_or(QString()),
                       param->nomSalon.value_or(QString())};
}

void sendReceipt(QObject *context, const SmtpMessage &message, std::function<void(const QString &text)> toast,
                 std::function<void(const QString &text)> failure)
{
    if (message.to.isEmpty()) {
        toast(kReceiptNoEmail);
        return;
    }
    const SmtpConfig config = g_receiptSmtpConfig ? *g_receiptSmtpConfig : SmtpConfig::fromSettings();
    // The confirmation waits for the server's acceptance of the message.
    sendEmailSmtp(message, config, context,
                  [to = message.to, toast = std::move(toast), failure = std::move(failure)](const SmtpOutcome &outcome) {
                      if (outcome.accepted)
                          toast(QStringLiteral("Reçu") + QLatin1Char(' ') + kReceiptSendTo + QLatin1Char(' ') + to);
                      else
                          failure(kReceiptSendFailed + outcome.error);
                  });
}
