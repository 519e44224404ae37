/*
 * Sends the text messages of appointments and reads the web service's answers to them. runSmsItem
 * checks the cell number, builds the text and checks the device link on the record as shown, then
 * reads the appointment again through actOnStoredAppointments; for a live record it asks about a
 * status changed elsewhere, and runSmsItemOn builds the text again from the stored record.
 * runSmsItemOn then asks before a second text when SentTexts or the stored status says one went,
 * and hands the text to sendDeviceSms or postSendSms. SentTexts is one process-wide set of keys
 * shared by every caller, filled by postSendSms when a text is accepted or of unknown outcome. The
 * status callback follows the text: on the device route once the link was opened, on the web route
 * on an accepted text only, except care finished, whose status also runs after a failed text,
 * carrying why it failed.
 */
#include "messaging/smsSending.h"

#include "messaging/appointmentChanger.h"
#include "messaging/storedAppointments.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"

#include <QPointer>
#include <QSet>

std::optional<QString> smsItemText(const std::optional<ParamAppInfo> &param, SmsItem item, SmsRoute route,
                                   const CaseHoraire &record, const std::optional<QString> &animal,
                                   const QString &webDayPrefix)
{
    // Without loaded parameters no text can be made; the callers show kMessageUnavailable for this
    // nothing.
    if (!param)
        return std::nullopt;
    // The given animal text replaces the record's animal name; the record's day and start matter
    // only to the confirmation's fill.
    return smsTemplateFill(*param, item, route, animal.value_or(shownText(record.nomAnimal)), record.dateJour,
                           record.hreDebut, webDayPrefix);
}

namespace {

// Lowers only the first character so that a full sentence can follow a colon: "Le service…"
// becomes "le service…"; an empty text stays empty.
QString lowerFirst(const QString &text)
{
    return text.left(1).toLower() + text.mid(1);
}

// A function-local static: one set for the whole process, made on first use and kept until
// forgetAll, whatever screen added to it.
QSet<QString> &sentTexts()
{
    static QSet<QString> keys;
    return keys;
}

} // namespace

QString textSentButText(const QString &clientName, const QString &action, const ServiceAnswer &answer,
                        const QString &refusal)
{
    const QString &actionText = action;
    QString why;
    const ChangeOutcome outcome = changeOutcome(answer, nullptr);
    // Checked in this order: a refusal given by the caller wins; then an unknown outcome with a
    // non-200 answer; then an unknown outcome with no answer (the step may have been done); any
    // other outcome says the step was not done.
    if (!refusal.isEmpty())
        why = actionText + QStringLiteral(" a été refusé : ") + refusal;
    else if (outcome == ChangeOutcome::Unknown && answer.answered && answer.status != 200)
        why = lowerFirst(writeNotKnownText(actionText, answer));
    else if (outcome == ChangeOutcome::Unknown)
        why = QStringLiteral("le service n'a pas répondu sur ") + actionText
            + QStringLiteral(" : il a peut-être été fait. Vérifiez avant de recommencer.");
    else
        why = actionText + QStringLiteral(" n'a pas été fait : ") + lowerFirst(QString::fromUtf8(kNoAnswerText));
    // %1 is the client's name and %2 the reason built above, so one sentence says the text went
    // and why the next step did not.
    return QStringLiteral("Le message texte à %1 a été envoyé, mais %2").arg(clientName, why);
}

QString SentTexts::appointmentKey(const QString &idCaseHoraire)
{
    // The prefixes keep the two kinds apart: appointment "12" gives "rdv:12" and animal "12" gives
    // "animal:12".
    return QStringLiteral("rdv:") + idCaseHoraire;
}

QString SentTexts::animalKey(const QString &idAnimal)
{
    return QStringLiteral("animal:") + idAnimal;
}

void SentTexts::remember(const QStringList &keys)
{
    for (const QString &key : keys)
        sentTexts().insert(key);
}

void SentTexts::forget(const QStringList &keys)
{
    for (const QString &key : keys)
        sentTexts().remove(key);
}

// Stops at the first key found; an empty list gives false.
bool SentTexts::anyRemembered(const QStringList &keys)
{
    for (const QString &key : keys) {
        if (sentTexts().contains(key))
            return true;
    }
    return false;
}

void SentTexts::forgetAll()
{
    sentTexts().clear();
}

QString anotherTextQuestion(const QString &clientName)
{
    return QStringLiteral("Un message texte a déjà été envoyé à %1, mais l'écran ne le montre peut-être pas. "
                          "En envoyer un autre?")
        .arg(clientName);
}

// The names are joined then simplified, so blank names give "" and the phone is used; a first name
// alone gives just that name.
QString smsClientName(const CaseHoraire &record)
{
    const QString name =
        QString(shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient)).simplified();
    return name.isEmpty() ? shownText(record.telCell) : name;
}

QString smsNotSentText(const QString &clientName, const ServiceAnswer &answer)
{
    const QString notSent = QStringLiteral("Le message texte à %1 n'a pas été envoyé : %2");
    const QString checkFirst = QStringLiteral("Vérifiez avant de recommencer.");
    switch (changeOutcome(answer, nullptr)) {
    case ChangeOutcome::Unknown:
        // The service answered with another status: the code is named, and the text may have gone.
        if (answer.answered && answer.status != 200) {
            return QString(QStringLiteral("Le service a répondu par le code %1 : le message texte à %2 a peut-être "
                                          "été envoyé. ")
                           + checkFirst)
                .arg(answer.status)
                .arg(clientName);
        }
        return QString(QStringLiteral("Le service n'a pas répondu : le message texte à %1 a peut-être été envoyé. ")
                       + checkFirst)
            .arg(clientName);
    // The request never reached the service, so the text surely did not go.
    case ChangeOutcome::NotArrived:
        return notSent.arg(clientName, lowerFirst(QString::fromUtf8(kNoAnswerText)));
    case ChangeOutcome::Done:
    case ChangeOutcome::Refused:
        break;
    }
    // Done and Refused fall here; for a refusal the service's answer text is shown whole, or
    // nothing when it has none.
    const QString why = answer.text.value_or(QString());
    return notSent.arg(clientName, why);
}

void postSendSms(QObject *context, const QString &accountKey, const QString &idCaseHoraire, const QString &telCell,
                 const QString &message, SmsItem item, const QString &clientName, ToastFunction toast,
                 ToastFunction failure, std::function<void()> sent, const QStringList &keys, ToastFunction notSent)
{
    // "messageId" goes empty and "sentStatus" "1"; the "type" comes from smsType, so each item
    // reaches the service as its own kind.
    postChangerWrite(
        context, QStringLiteral("insertSendSms.php"),
        {{QStringLiteral("license"), accountKey},
         {QStringLiteral("idCaseHoraire"), idCaseHoraire},
         {QStringLiteral("telCell"), telCell},
         {QStringLiteral("message"), message},
         {QStringLiteral("messageId"), QString()},
         {QStringLiteral("type"), smsType(item)},
         {QStringLiteral("sentStatus"), QStringLiteral("1")}},
        [clientName, toast = std::move(toast), failure = std::move(failure), sent = std::move(sent), keys,
         notSent = std::move(notSent)](const ServiceAnswer &answer) {
            QString body;
            const ChangeOutcome outcome = changeOutcome(answer, &body);
            // A text that may have gone counts as sent: the next one is asked about.
            if (outcome == ChangeOutcome::Done || outcome == ChangeOutcome::Unknown)
                SentTexts::remember(keys);
            // The reason goes to notSent when given, else to failure, else to toast; `sent` does
            // not run on this path.
            if (outcome != ChangeOutcome::Done) {
                const QString text = smsNotSentText(clientName, answer);
                if (notSent)
                    notSent(text);
                else
                    (failure ? failure : toast)(text);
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
    // An empty link means the platform has none: checked before smsIntent so `sent` never runs
    // without a link; an empty noLinkText keeps silent.
    if (smsLink(telCell, message).isEmpty()) {
        if (failure && !noLinkText.isEmpty())
            failure(noLinkText);
        return;
    }
    smsIntent(telCell, message);
    if (sent)
        sent();
}

QString smsItemStatus(SmsItem item)
{
    // Only Confirmation maps to "2"; every other item, the reminder included, maps to "8".
    return item == SmsItem::Confirmation ? AppointmentStatus::smsConfirmationSent : AppointmentStatus::careFinished;
}

namespace {

// `sentElsewhere`: the appointment as stored has the item's status already (the
// text went from another desk or phone).
void runSmsItemOn(const SmsItemRun &run, SmsItem item, SmsRoute route, const CaseHoraire &record, bool sentElsewhere)
{
    // Checked again on the stored record, which may differ from the row the desk showed.
    const QString telCell = shownText(record.telCell);
    if (telCell.isEmpty()) {
        run.toast(kNoCellNumber);
        return;
    }
    // The text is made before anything is sent: no status "text sent" without a text.
    const std::optional<QString> message = smsItemText(run.param, item, route, record, {}, run.webDayPrefix);
    // A reference into `run`, which outlives this call; the send lambda below takes its own copy.
    const ToastFunction &failure = run.failure ? run.failure : run.toast;
    if (!message) {
        failure(kMessageUnavailable);
        return;
    }
    const QString idStatut = smsItemStatus(item);
    const QString clientName = run.clientName.isEmpty() ? smsClientName(record) : run.clientName;
    const QString idCaseHoraire = shownText(record.idCaseHoraire);
    const QStringList keys{SentTexts::appointmentKey(idCaseHoraire)};
    // Captures the stored record and the status by value; it does nothing when the screen gave no
    // sendStatus.
    auto sendStatus = [sendStatus = run.sendStatus, record, idStatut](const QString &textSentTo,
                                                                       const QString &textNotSent) {
        if (sendStatus)
            sendStatus(record, idStatut, textSentTo, textNotSent);
    };
    if (route == SmsRoute::Device) {
        // Handed to the device's link, the text is the user's to send.
        sendDeviceSms(
            telCell, *message, failure, [sendStatus] { sendStatus(QString(), QString()); }, run.noDeviceLinkText);
        return;
    }
    // The care is finished whatever becomes of its text: its status goes all the
    // same, and says what became of the text.
    ToastFunction notSent;
    // Only care finished gets notSent: its status still goes, carrying the reason; for the
    // confirmation notSent stays empty and no status follows a failed text.
    if (item == SmsItem::SoinsTermines)
        notSent = [sendStatus](const QString &text) { sendStatus(QString(), text); };
    // hasContext tells a run made without context, which always sends, from one whose context was
    // destroyed while the question was open, which sends nothing.
    auto send = [context = QPointer<QObject>(run.context), hasContext = run.context != nullptr,
                 accountKey = run.accountKey, idCaseHoraire, telCell, message = *message, item, clientName,
                 toast = run.toast, failure, keys, sendStatus, notSent] {
        if (hasContext && !context)
            return;
        postSendSms(
            context, accountKey, idCaseHoraire, telCell, message, item, clientName, toast, failure,
            [sendStatus, clientName] { sendStatus(clientName, QString()); }, keys, notSent);
    };
    // Without a confirm function the text goes at once, even when one was sent already.
    if (run.confirm && (sentElsewhere || SentTexts::anyRemembered(keys))) {
        // The desk may not show the text that went: its day is shown as stored.
        if (sentElsewhere && run.reloadDays)
            run.reloadDays({record});
        run.confirm(anotherTextQuestion(clientName), send);
        return;
    }
    send();
}

} // namespace

void runSmsItem(const SmsItemRun &run, SmsItem item, SmsRoute route, const CaseHoraire &record)
{
    if (shownText(record.telCell).isEmpty()) {
        run.toast(kNoCellNumber);
        return;
    }
    // A copy, since it is captured by the failure lambda below.
    const ToastFunction failure = run.failure ? run.failure : run.toast;
    const std::optional<QString> message = smsItemText(run.param, item, route, record, {}, run.webDayPrefix);
    if (!message) {
        failure(kMessageUnavailable);
        return;
    }
    // Where the device has no SMS link, nothing would be sent whatever the
    // service holds: that is said at once.
    if (route == SmsRoute::Device && smsLink(shownText(record.telCell), *message).isEmpty()) {
        if (!run.noDeviceLinkText.isEmpty())
            failure(run.noDeviceLinkText);
        return;
    }
    // Another desk may have cancelled the appointment since this screen read it:
    // no text goes to its client then. The text goes to the client as stored now.
    const QString idCaseHoraire = shownText(record.idCaseHoraire);
    actOnStoredAppointments(run.context, run.accountKey, {idCaseHoraire}, QString::fromUtf8(kNoTextSent),
                            [failure, reloadDays = run.reloadDays, record](const QString &text, bool readFailed) {
                                failure(text);
                                // What the desk shows of it is what is stored.
                                if (!readFailed && reloadDays)
                                    reloadDays({record});
                            },
                            [run, item, route, idCaseHoraire, record](const QStringList &,
                                                                      const StoredAppointments &stored) {
                                // Only ids found in the stored answer reach this callback, so the
                                // one id asked is present here.
                                const CaseHoraire now = stored.value(idCaseHoraire);
                                // The status that follows the text would replace one set elsewhere:
                                // asked first.
                                askIfStatusChangedElsewhere(run.desk, record, now, smsItemStatus(item), [run, item, route, now] {
                                    // sentElsewhere when the stored status, trimmed, already is
                                    // the item's status ("2" or "8").
                                    runSmsItemOn(run, item, route, now,
                                                 shownText(now.idStatut).trimmed() == smsItemStatus(item));
                                });
                            },
                            {record});
}
