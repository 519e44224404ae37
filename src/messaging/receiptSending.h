#pragma once

// The receipt e-mail of one appointment, shared by every screen that sends
// receipts: the message made from the salon's template, and its sending with
// the receipts' mail account, whose outcome is told through a toast, or an
// alert for a refusal.

#include "platform/smtpSender.h"
#include "records/casehoraire.h"
#include "records/paramAppInfo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

inline const QString kReceiptSendTo = QStringLiteral("envoyer à");
inline const QString kReceiptNoEmail = QStringLiteral("Courriel non défini");
inline const QString kReceiptUnreadable =
    QStringLiteral("Le reçu ne peut pas être préparé : le modèle du reçu manque ou les taux de taxes du "
                   "rendez-vous sont illisibles.");
inline const QString kReceiptNoParameters =
    QStringLiteral("Le reçu ne peut pas être préparé : les paramètres du salon ne sont pas chargés.");
inline const QString kReceiptSendFailed = QStringLiteral("Le reçu n'a pas été envoyé : ");

// The receipt e-mail of the record: its subject, the filled template, the
// client's address and the salon's name as the sender's. Nothing, with the
// reason in `whyNot`, without parameters or when the receipt cannot be made.
std::optional<SmtpMessage> receiptMessage(const std::optional<ParamAppInfo> &param, const CaseHoraire &record,
                                          QString *whyNot);

// Sends the receipt: without an address the toast "Courriel non défini" and
// nothing sent; once the server has accepted it the toast "Reçu envoyer à " +
// the address; a refusal goes to `failure` (an alert that waits to be read).
// `sending` is told true when the e-mail leaves and false at the server's answer,
// before the toast or the failure; while it waits, the same receipt asked again
// sends nothing and says kReceiptAlreadySending. Nothing is told once `context`
// is gone.
void sendReceipt(QObject *context, const SmtpMessage &message, std::function<void(const QString &text)> toast,
                 std::function<void(const QString &text)> failure, std::function<void(bool sending)> sending = {});
// Whether that receipt's e-mail waits for the server's answer.
bool receiptSending(const SmtpMessage &message);
inline const QString kReceiptSendingText = QStringLiteral("Envoi du reçu à %1 en cours…");
inline const QString kReceiptAlreadySending = QStringLiteral("Le reçu est déjà en cours d'envoi : attendez la réponse du serveur.");

// Tests: the mail account of receipts instead of the settings' (nullptr restores it).
void setReceiptSmtpConfigForTests(const SmtpConfig *config);
