#include "messaging/receiptSending.h"

#include "messaging/receiptHtml.h"

#include <QPointer>
#include <QSet>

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

namespace {

// The receipts whose e-mail waits for the server: by address and subject.
QSet<QString> g_receiptsSending;

QString receiptKey(const SmtpMessage &message)
{
    return message.to + QLatin1Char('\n') + message.subject;
}

} // namespace

bool receiptSending(const SmtpMessage &message)
{
    return g_receiptsSending.contains(receiptKey(message));
}

void sendReceipt(QObject *context, const SmtpMessage &message, std::function<void(const QString &text)> toast,
                 std::function<void(const QString &text)> failure, std::function<void(bool sending)> sending)
{
    if (message.to.isEmpty()) {
        toast(kReceiptNoEmail);
        return;
    }
    // One e-mail of a receipt at a time: a second ask while the first waits for
    // the server sends nothing.
    const QString key = receiptKey(message);
    if (g_receiptsSending.contains(key)) {
        toast(kReceiptAlreadySending);
        return;
    }
    g_receiptsSending.insert(key);
    if (sending)
        sending(true);
    const SmtpConfig config = g_receiptSmtpConfig ? *g_receiptSmtpConfig : SmtpConfig::fromSettings();
    // The confirmation waits for the server's acceptance of the message. The
    // answer always ends the sending (the screen may be gone by then).
    const QPointer<QObject> guard(context);
    sendEmailSmtp(message, config, nullptr,
                  [guard, hadContext = context != nullptr, key, to = message.to, toast = std::move(toast),
                   failure = std::move(failure), sending = std::move(sending)](const SmtpOutcome &outcome) {
                      g_receiptsSending.remove(key);
                      if (hadContext && !guard)
                          return;
                      if (sending)
                          sending(false);
                      if (outcome.accepted)
                          toast(QStringLiteral("Reçu") + QLatin1Char(' ') + kReceiptSendTo + QLatin1Char(' ') + to);
                      else
                          failure(kReceiptSendFailed + outcome.error);
                  });
}
