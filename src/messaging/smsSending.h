#pragma once

// The sending steps of the text messages and of the other action scripts,
// shared by every screen that acts on appointments: reading an action's
// answer, handing a text to the web service ("insertSendSms.php") and running a
// text item (its status, then its text by the route given). They take plain
// values and report what the user must see through `toast`.

#include "messaging/appointmentChanger.h"
#include "messaging/smsRules.h"
#include "records/casehoraire.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ServiceAnswer;

using ToastFunction = std::function<void(const QString &text)>;

// The actions, as their failure texts name them (writeNotKnownText).
inline constexpr auto kStatusChangeAction = "le changement de statut du RDV";
inline constexpr auto kReminderMarkAction = "le marquage du rappel comme envoyé";
inline constexpr auto kSmsAction = "l'envoi du message texte";

// What the user is told when the step that follows an accepted text (`action`:
// its status, its reminder's mark) did not land: the text was sent all the
// same ("Le message texte à … a été envoyé, mais …"), then why the step did not
// land (its refusal `refusal` when not empty, else writeNotKnownText).
QString textSentButText(const QString &clientName, const QString &action, const ServiceAnswer &answer,
                        const QString &refusal = QString());

// The texts the web service accepted, or that may have gone (a text of unknown
// outcome): the next text to the same appointment or animal is asked about
// first (anotherTextQuestion), so that a client is not sent the same text twice
// for a screen that did not change. The mark or status that says the text went
// out does not make it forgotten: a press after it asks as well.
namespace SentTexts {
QString appointmentKey(const QString &idCaseHoraire);
QString animalKey(const QString &idAnimal);
void remember(const QStringList &keys);
void forget(const QStringList &keys);
bool anyRemembered(const QStringList &keys);
void forgetAll();
} // namespace SentTexts

// The question before another text where one was sent already (SentTexts).
inline constexpr auto kAnotherTextTitle = "Message texte déjà envoyé";
inline constexpr auto kAnotherTextConfirm = "ENVOYER";
QString anotherTextQuestion(const QString &clientName);

// The item's text for the route, filled from the record (`animal` in place of
// the animal's name when given); nothing without parameters or text.
std::optional<QString> smsItemText(const std::optional<ParamAppInfo> &param, SmsItem item, SmsRoute route,
                                   const CaseHoraire &record, const std::optional<QString> &animal = {},
                                   const QString &webDayPrefix = QString());

// Hands `message` to the web service: "insertSendSms.php" with the account key,
// the appointment id ("0" for a reminder), the phone, the text, "messageId" "",
// the item's type and "sentStatus" "1". Only an accepted text (status 200, no
// "error") is sent: "Message envoyé", then `sent` runs (the status or the mark
// that says the text went out). A text accepted or of unknown outcome is
// remembered under `keys` (SentTexts). Any other end tells `failure` that the
// text to `clientName` did not go out (smsNotSentText), or hands that text to
// `notSent` when given (the care-finished status follows the text whatever
// its end), and `sent` does not run. The answer is dropped once `context` is gone.
void postSendSms(QObject *context, const QString &accountKey, const QString &idCaseHoraire, const QString &telCell,
                 const QString &message, SmsItem item, const QString &clientName, ToastFunction toast,
                 ToastFunction failure, std::function<void()> sent = {}, const QStringList &keys = {},
                 ToastFunction notSent = {});

// What the user is told of a text to `clientName` that the web service did not
// accept: refused (its answer whole), another status, no answer; where the
// request may have reached the service without an answer that says so, that
// the text may have gone.
QString smsNotSentText(const QString &clientName, const ServiceAnswer &answer);

// The client a text goes to, as the user knows them: first and last name, else
// the phone number.
QString smsClientName(const CaseHoraire &record);

// Where the platform has no SMS link (a desktop), nothing is sent from here.
inline constexpr auto kNoDeviceLinkText = "Aucun message texte n'a été envoyé depuis cet ordinateur.";

// Hands `message` to the device's SMS link and runs `sent`; where the platform
// has none, `failure` says that no text was sent from this computer ("" says
// nothing) and `sent` does not run.
void sendDeviceSms(const QString &telCell, const QString &message, const ToastFunction &failure,
                   std::function<void()> sent = {},
                   const QString &noLinkText = QString::fromUtf8(kNoDeviceLinkText));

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
    // Sends the item's status ("2" or "8") for the appointment the item was chosen
    // on (`record`, as read again), after a text to `clientName` was accepted: its
    // failure says that the text was sent (textSentButText). The care-finished
    // status goes whatever became of the text: `textNotSent` then says why the
    // text did not go, with the status's end (careFinishedButText).
    std::function<void(const CaseHoraire &record, const QString &idStatut, const QString &clientName,
                       const QString &textNotSent)>
        sendStatus;
    // The desk, whose `ask` (when given) asks about a status changed elsewhere
    // before a text whose status would replace it (askIfStatusChangedElsewhere).
    ChangerDesk desk;
    // Loads again the days of these appointments as stored (after a refusal that
    // the read found, or a question about a text sent elsewhere).
    std::function<void(const QList<CaseHoraire> &records)> reloadDays;
    // Asks `question` (titled kAnotherTextTitle) and runs `send` on its
    // confirmation; without it, the text is sent without asking.
    std::function<void(const QString &question, std::function<void()> send)> confirm;
    // Whom the text goes to, as a failure names them; "" names the record's client.
    QString clientName;
    // Written before the day of the web service's confirmation.
    QString webDayPrefix;
    // Shown when the device route has no SMS link on this platform (no status
    // follows); "" shows nothing.
    QString noDeviceLinkText = QString::fromUtf8(kNoDeviceLinkText);
};

// "Sms conf." and "  Soins\nterminés" of one appointment: without a cell number
// "Cellulaire non spécifié"; the text is made first (nothing is sent when it
// cannot be), the appointment read again (one cancelled or removed elsewhere
// gets no text, and the user is told so in `failure`; the text goes to the
// client as stored now), asked about when one was sent already (SentTexts, or
// the stored status says so), then handed by
// `route` to the web service or to the device's SMS link. "2" goes out once the
// text was accepted: it never says that a text went out when none did; "8" says
// that the care is finished, and goes out whatever became of the text.
// `record` is the appointment as the desk shows it: one it shows cancelled (a
// row of the day's cancellations) may be texted about.
void runSmsItem(const SmsItemRun &run, SmsItem item, SmsRoute route, const CaseHoraire &record);

// The status that says the item's text went out: "2" for the confirmation, "8"
// for the care finished. An appointment stored with it was texted already, from
// this desk or another: the next text is asked about first.
QString smsItemStatus(SmsItem item);
