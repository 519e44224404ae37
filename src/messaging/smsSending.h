#pragma once

// The sending steps of the text messages and of the other action scripts,
// shared by every screen that acts on appointments: reading an action's
// answer, handing a text to the web service ("insertSendSms.php") and running a
// text item (its status, then its text by the route given). They take plain
// values and report what the user must see through `toast`.

#include "messaging/smsRules.h"
#include "records/casehoraire.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct ServiceAnswer;

using ToastFunction = std::function<void(const QString &text)>;

// The answer of an action script: done (status 200, no "error"), refused ("error"
// in a 200 answer, shown whole) or failed (no answer, another status, bad bytes).
enum class ActionOutcome { Done, Refused, Failed };
ActionOutcome actionOutcome(const ServiceAnswer &answer, QString *text);

// Posts an action script: a refusal shows the answer whole, a success runs
// `done`, a failure does nothing. The answer is dropped once `context` is gone.
void postAction(QObject *context, const QString &script, const FormFields &fields, ToastFunction toast,
                std::function<void()> done);

// The item's text for the route, filled from the record (`animal` in place of
// the animal's name when given); nothing without parameters or text.
std::optional<QString> smsItemText(const std::optional<ParamAppInfo> &param, SmsItem item, SmsRoute route,
                                   const CaseHoraire &record, const std::optional<QString> &animal = {},
                                   const QString &webDayPrefix = QString());

// Hands `message` to the web service: "insertSendSms.php" with the account key,
// the appointment id ("0" for a reminder), the phone, the text, "messageId" "",
// the item's type and "sentStatus" "1". A refusal shows the answer whole, a
// success "Message envoyé", a failure nothing. The answer is dropped once
// `context` is gone.
void postSendSms(QObject *context, const QString &accountKey, const QString &idCaseHoraire, const QString &telCell,
                 const QString &message, SmsItem item, ToastFunction toast);

// Where the platform has no SMS link (a desktop), nothing is sent from here.
inline constexpr auto kNoDeviceLinkText = "Aucun message texte n'a été envoyé depuis cet ordinateur.";

// Hands `message` to the device's SMS link; where the platform has none, `toast`
// says that no text was sent from this computer.
void sendDeviceSms(const QString &telCell, const QString &message, const ToastFunction &toast);

// What a text item needs of its screen.
struct SmsItemRun
{
    QObject *context = nullptr;
    QString accountKey;
    std::optional<ParamAppInfo> param;
    ToastFunction toast;
    // Tells a failure in our own words (an alert that waits for "OK"); the toast
    // when none is given.
    ToastFunction failure;
    // Sends the item's status ("2" or "8") for the appointment the item was chosen on.
    std::function<void(const QString &idStatut)> sendStatus;
    // Written before the day of the web service's confirmation.
    QString webDayPrefix;
    // Shown after the status when the device route has no SMS link on this
    // platform; "" shows nothing.
    QString noDeviceLinkText = QString::fromUtf8(kNoDeviceLinkText);
};

// "Sms conf." and "  Soins\nterminés" of one appointment: without a cell number
// "Cellulaire non spécifié"; the text is made first (nothing is sent when it
// cannot be), then the status goes out, then the text by `route`: to the web
// service, or to the device's SMS link.
void runSmsItem(const SmsItemRun &run, SmsItem item, SmsRoute route, const CaseHoraire &record);
