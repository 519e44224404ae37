// Receipts: the receipt dialog of an appointment, its preview in the documents
// folder and its e-mail to the client.
#include "calendar/receipts.h"

#include "messaging/receiptHtml.h"
#include "messaging/receiptSending.h"
#include "platform/documentsFolder.h"
#include "utils/launchers.h"
#include "widgets/dialogs.h"
#include "widgets/notificationBar.h"

#include <optional>

namespace {

const QString kReceiptTitle = QStringLiteral("Envoi du reçu");

} // namespace

void Receipts::setReceiptSmtpConfigForTests(const SmtpConfig *config)
{
    ::setReceiptSmtpConfigForTests(config);
}

void Receipts::envoyerRecu(const CaseHoraire &record)
{
    // The receipt is made once, before the dialog opens.
    QString whyNot;
    const std::optional<SmtpMessage> message = receiptMessage(m_ctx.state().paramApp, record, &whyNot);
    if (!message) {
        showFailureAlert(m_ctx.host(), whyNot);
        return;
    }
    const SmtpMessage receipt = *message;
    showDoubleActionDialog(
        m_ctx.host(), kReceiptTitle, QStringLiteral("Que voulez-vous faire?") + QString(23, QLatin1Char(' ')), kDialogBlue,
        QStringLiteral("Annuler"), QStringLiteral("Visualiser"),
        [this, html = receipt.html] { writeDataAndOpenFile(kReceiptPreviewFile, html); },
        kReceiptSendTo + QLatin1Char(' ') + (receipt.to.isEmpty() ? kReceiptNoEmail : receipt.to),
        [this, receipt] {
            QWidget *host = m_ctx.host();
            sendReceipt(this, receipt, [host](const QString &text) { textToast(host, text); },
                        [host](const QString &text) { showFailureAlert(host, text); },
                        [this, host, to = receipt.to](bool sending) { showSending(host, to, sending); });
        });
}

void Receipts::showSending(QWidget *host, const QString &to, bool sending)
{
    // A line over the bottom of the screen while the server has not answered.
    NotificationBar::replaceLine(m_sendingBar, host, sending ? kReceiptSendingText.arg(to) : QString(),
                                 QStringLiteral("receiptSendingBar"));
}

void Receipts::writeDataAndOpenFile(const QString &fileName, const QString &text)
{
    // A failed write opens nothing, and an earlier preview stays whole (the file
    // is replaced only once fully written). Either failure is said, as the
    // export says it: where the file was written when nothing could open it.
    const DocumentsWrite written = writeDocumentsFile(fileName, text.toUtf8());
    if (!written.ok()) {
        showFailureAlert(m_ctx.host(), QString::fromUtf8(kFileWriteFailed));
        return;
    }
    if (!openFile(written.path))
        showFailureAlert(m_ctx.host(), fileOpenFailedText(written.path));
}

