// Receipts: the receipt dialog of an appointment, its preview in the documents
// folder and its e-mail to the client.
#include "calendar/receipts.h"

#include "calendar/receiptHtml.h"
#include "foundation/dialogs.h"
#include "foundation/launchers.h"
#include "platform/documentsFolder.h"
#include "platform/smtpSender.h"

#include <QSaveFile>

#include <optional>

namespace {

std::optional<SmtpConfig> g_receiptSmtpConfig;

const QString kReceiptTitle = QStringLiteral("Envoi du reçu");
const QString kSendTo = QStringLiteral("envoyer à");
const QString kNoEmail = QStringLiteral("Courriel non défini");
const QString kReceiptUnreadable =
    QStringLiteral("Le reçu ne peut pas être préparé : le modèle du reçu manque ou les taux de taxes du "
                   "rendez-vous sont illisibles.");
const QString kReceiptNoParameters =
    QStringLiteral("Le reçu ne peut pas être préparé : les paramètres du salon ne sont pas chargés.");
const QString kReceiptSendFailed = QStringLiteral("Le reçu n'a pas été envoyé : ");

} // namespace

void Receipts::setReceiptSmtpConfigForTests(const SmtpConfig *config)
{
    if (config)
        g_receiptSmtpConfig = *config;
    else
        g_receiptSmtpConfig.reset();
}

void Receipts::envoyerRecu(const CaseHoraire &record)
{
    // The receipt is made once, before the dialog opens.
    if (!m_ctx.state().paramApp) {
        textToast(m_ctx.host(), kReceiptNoParameters);
        return;
    }
    const std::optional<QString> html = getHtmlReceipt(*m_ctx.state().paramApp, record);
    if (!html) {
        textToast(m_ctx.host(), kReceiptUnreadable);
        return;
    }
    const QString courriel = record.courriel.value_or(QString());
    const QString nomSalon = m_ctx.state().paramApp->nomSalon.value_or(QString());
    const QString subject = receiptSubject(*m_ctx.state().paramApp, record);
    const QString receipt = *html;
    showDoubleActionDialog(
        m_ctx.host(), kReceiptTitle, QStringLiteral("Que voulez-vous faire?") + QString(23, QLatin1Char(' ')), kDialogBlue,
        QStringLiteral("Annuler"), QStringLiteral("Visualiser"),
        [this, receipt] { writeDataAndOpenFile(kReceiptPreviewFile, receipt); },
        kSendTo + QLatin1Char(' ') + (courriel.isEmpty() ? kNoEmail : courriel),
        [this, courriel, nomSalon, subject, receipt] {
            if (courriel.isEmpty()) {
                textToast(m_ctx.host(), kNoEmail);
                return;
            }
            const SmtpConfig config = g_receiptSmtpConfig ? *g_receiptSmtpConfig : SmtpConfig::fromSettings();
            // The confirmation waits for the server's acceptance of the message.
            sendEmailSmtp(SmtpMessage{subject, receipt, courriel, nomSalon}, config, this,
                          [this, courriel](const SmtpOutcome &outcome) {
                              if (outcome.accepted)
                                  textToast(m_ctx.host(), QStringLiteral("Reçu") + QLatin1Char(' ') + kSendTo
                                                      + QLatin1Char(' ') + courriel);
                              else
                                  textToast(m_ctx.host(), kReceiptSendFailed + outcome.error);
                          });
        });
}

void Receipts::writeDataAndOpenFile(const QString &fileName, const QString &text)
{
    // A failed write or open shows nothing; a failed write opens nothing, and an
    // earlier preview stays whole (the file is replaced only once fully written).
    const QString path = documentsFilePath(fileName);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(text.toUtf8());
    if (!file.commit())
        return;
    openFile(path);
}

