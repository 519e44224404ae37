// The one changer of the appointments' statuses, texts, reminders, pastes and
// slot actions: read again, compare with what the desk showed, ask, write, reload.
#include "messaging/appointmentChanger.h"

#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/statusLabels.h"
#include "service/serviceClient.h"

#include <QPointer>

#include <memory>

namespace {

// The key that changes are matched by: the record's idCaseHoraire as shownText gives it, with
// surrounding spaces cut, so " 42" and "42" compare equal.
QString idOf(const CaseHoraire &record)
{
    return shownText(record.idCaseHoraire).trimmed();
}

// The record's idStatut, trimmed the same way, so comparisons of the stored, shown and wanted
// statuses are not thrown off by spaces.
QString statusOf(const CaseHoraire &record)
{
    return shownText(record.idStatut).trimmed();
}

// Lowers only the first character, so a failure text can follow "mais " in careFinishedButText. An
// empty text stays empty because left(1) and mid(1) both give nothing.
QString lowerFirst(const QString &text)
{
    return text.left(1).toLower() + text.mid(1);
}

// One list for the whole program, written by StatusNames::keep and read by StatusNames::of. It
// stays empty until keep is called, and until then of falls back to the status menu.
QList<StatutInfo> &keptStatuses()
{
    static QList<StatutInfo> statuses;
    return statuses;
}

// Skipped when the desk gave no reloadDays or there is nothing to reload, so callers may pass an
// empty list.
void reload(const ChangerDesk &desk, const QList<CaseHoraire> &records)
{
    if (desk.reloadDays && !records.isEmpty())
        desk.reloadDays(records);
}

// The changes sent, each answered on its own; a group's refusals are said once,
// and so are its changes without a known outcome.
void postStatuses(const ChangerDesk &desk, const QList<CaseHoraire> &records, const StatusChange &change)
{
    // Looked up once for the whole group, and used in the texts told on a refusal or an unknown
    // outcome.
    const QString action = changerActionOf(QStringLiteral("updateCaseStatut.php"));
    // Shared by all of the group's callbacks: the first refusal sets it and later ones return
    // silently, so three refused changes give one alert, not three.
    auto refusalTold = std::make_shared<bool>(false);
    auto failureTold = std::make_shared<bool>(false);
    const QPointer<QObject> alive(desk.context);
    for (const CaseHoraire &record : records) {
        // One request per record; each answer is handled on its own, in whatever order the answers
        // arrive.
        postChangerWrite(
            desk.context, QStringLiteral("updateCaseStatut.php"),
            {{QStringLiteral("license"), desk.accountKey},
             {QStringLiteral("idCaseHoraire"), idOf(record)},
             {QStringLiteral("idStatut"), change.idStatut}},
            [desk, alive, record, change, action, refusalTold, failureTold](const ServiceAnswer &answer) {
                QString body;
                // body receives the service's text only when it answered. With no earlier text,
                // that text is the refusal alert itself.
                const ChangeOutcome outcome = changeOutcome(answer, &body);
                // A non-empty textSentTo means a text went out before this status change, so
                // failures are worded as "text sent, but".
                const bool afterText = !change.textSentTo.isEmpty();
                QString why;
                switch (outcome) {
                case ChangeOutcome::Done: {
                    // The caller's landed callback gets the record with the new status, while the
                    // reload is given the record as passed in.
                    CaseHoraire now = record;
                    now.idStatut = change.idStatut;
                    if (change.landed)
                        change.landed(now);
                    // The status landed but an earlier text did not; this alert replaces the
                    // shared one at the end, because Done returns here.
                    if (!change.textNotSent.isEmpty())
                        desk.alert(careFinishedButText(change.textNotSent));
                    reload(desk, {record});
                    return;
                }
                case ChangeOutcome::Refused:
                    if (*refusalTold)
                        return;
                    *refusalTold = true;
                    // After a text, the refusal is folded into textSentButText together with the
                    // body; otherwise the body alone is told.
                    why = afterText ? textSentButText(change.textSentTo, action, answer, body) : body;
                    break;
                case ChangeOutcome::Unknown:
                case ChangeOutcome::NotArrived:
                    // Only Unknown schedules a second reload. NotArrived shares the alert below
                    // but gets no reload.
                    if (outcome == ChangeOutcome::Unknown) {
                        // A change that may have been made shows its day as it is now,
                        // and once more when it may have landed.
                        askAgainAfterUnknownOutcome(desk.context, [desk, alive, record, hasContext = desk.context != nullptr] {
                            // With no context at the start there is nothing to outlive, so the
                            // reload runs. With a context, it runs only while that context still
                            // exists.
                            if (!hasContext || alive)
                                reload(desk, {record});
                        });
                    }
                    // Failures have their own flag, separate from refusals, so a group with one
                    // refusal and one unknown outcome gives two alerts.
                    if (*failureTold)
                        return;
                    *failureTold = true;
                    why = afterText ? textSentButText(change.textSentTo, action, answer)
                                    : writeNotKnownText(action, answer);
                    break;
                }
                // A text that failed earlier goes on its own line above the reason, so both reach
                // the user in one alert.
                desk.alert(change.textNotSent.isEmpty() ? why : change.textNotSent + QLatin1Char('\n') + why);
            });
    }
}

} // namespace

// Replaces the whole kept list; every later StatusNames::of call reads it.
void StatusNames::keep(const QList<StatutInfo> &statuses)
{
    keptStatuses() = statuses;
}

// The name of a status id, tried in this order: a kept status with the same trimmed id and a
// non-blank name; then a menu item whose key maps to the id; otherwise the id itself. For example,
// "7" with neither source known comes back as "7".
QString StatusNames::of(const QString &idStatut)
{
    const QString id = idStatut.trimmed();
    // The first match wins. A kept status with a blank name is skipped, so the menu can still
    // supply a name.
    for (const StatutInfo &status : std::as_const(keptStatuses())) {
        const QString name = shownText(status.statut).simplified();
        if (shownText(status.idStatut).trimmed() == id && !name.isEmpty())
            return name;
    }
    // Without the service's names, the menu item that sends the status.
    for (const StatusMenuItem &item : StatusMenu::all) {
        if (!item.key.isEmpty() && statusCodeOfKey(item.key) == id)
            return item.oneLine();
    }
    return id;
}

// Every write the changer may send, each with the French wording of its action for messages.
// Scripts of the same kind share a wording, such as the four pastes.
const QList<ChangerWrite> &changerWrites()
{
    static const QList<ChangerWrite> writes{
        {WriteKind::StatusChange, QStringLiteral("updateCaseStatut.php"),
         QString::fromUtf8("le changement de statut du RDV")},
        {WriteKind::Text, QStringLiteral("insertSendSms.php"), QString::fromUtf8("l'envoi du message texte")},
        {WriteKind::ReminderMark, QStringLiteral("updateAnimalRappel.php"),
         QString::fromUtf8("le marquage du rappel comme envoyé")},
        {WriteKind::ReminderMark, QStringLiteral("updateAnimalRappelToday.php"),
         QString::fromUtf8("le marquage du rappel comme envoyé")},
        {WriteKind::Paste, QStringLiteral("copyCaseHoraireRDV.php"), QString::fromUtf8("le collage")},
        {WriteKind::Paste, QStringLiteral("cutCaseHoraireRDV.php"), QString::fromUtf8("le collage")},
        {WriteKind::Paste, QStringLiteral("copyCaseHoraireNA.php"), QString::fromUtf8("le collage")},
        {WriteKind::Paste, QStringLiteral("cutCaseHoraireNA.php"), QString::fromUtf8("le collage")},
        {WriteKind::SlotAction, QStringLiteral("insertOuvertureFermeture.php"),
         QString::fromUtf8("l'enregistrement des heures d'ouverture")},
        {WriteKind::SlotAction, QStringLiteral("insertJourneeConge.php"), QString::fromUtf8("l'enregistrement du congé")},
        {WriteKind::SlotAction, QStringLiteral("updateCaseNA_V3.php"), QString::fromUtf8("l'ajout de la plage")},
        {WriteKind::SlotAction, QStringLiteral("calculateDispo.php"), QString::fromUtf8("le recalcul des disponibilités")},
    };
    return writes;
}

// A linear search of changerWrites. An unlisted script gives an empty text, which postChangerWrite
// treats as not allowed.
QString changerActionOf(const QString &script)
{
    for (const ChangerWrite &write : changerWrites()) {
        if (write.script == script)
            return write.action;
    }
    return {};
}

void postChangerWrite(QObject *context, const QString &script, const FormFields &fields,
                      std::function<void(const ServiceAnswer &answer)> done)
{
    // An unlisted script is logged and asserted in debug builds, and nothing is posted. done is
    // then never called.
    if (changerActionOf(script).isEmpty()) {
        qWarning("A write the changer does not list was not sent: %s", qPrintable(script));
        Q_ASSERT_X(false, "postChangerWrite", "a write the changer does not list");
        return;
    }
    ServiceClient::instance().post(script, fields, context, std::move(done));
}

// An answered write is Refused when the given test says so of its text, or actionAnswerFailed does
// when no test is given; otherwise it is Done. answer.text is read only in that case, and text is
// optional output.
ChangeOutcome changeOutcome(const ServiceAnswer &answer, QString *text, const std::function<bool(const QString &)> &refused)
{
    switch (writeOutcome(answer)) {
    case WriteOutcome::Answered: {
        if (text)
            *text = *answer.text;
        const bool no = refused ? refused(*answer.text) : actionAnswerFailed(*answer.text);
        return no ? ChangeOutcome::Refused : ChangeOutcome::Done;
    }
    case WriteOutcome::Unknown:
        return ChangeOutcome::Unknown;
    case WriteOutcome::NotArrived:
        break;
    }
    // Reached through the break from NotArrived, or for any value the switch does not list.
    return ChangeOutcome::NotArrived;
}

QString writeNotKnownText(const QString &action, const ServiceAnswer &answer)
{
    // A reply with a status other than 200 names the code and the action, for example code 500 on
    // "le collage". Otherwise one of two fixed texts is chosen by saveOutcomeUnknown.
    if (answer.answered && answer.status != 200) {
        return QStringLiteral("Le service a répondu par le code %1 sur %2 : il a peut-être été fait. "
                              "Vérifiez avant de recommencer.")
            .arg(answer.status)
            .arg(action);
    }
    return saveOutcomeUnknown(answer) ? QString::fromUtf8(kSaveOutcomeUnknownText) : QString::fromUtf8(kNoAnswerText);
}

// With no name the sentence speaks of "ce rendez-vous", otherwise of the named appointment. The
// stored label comes first, then the new one.
QString statusChangedElsewhereQuestion(const QString &name, const QString &storedLabel, const QString &newLabel)
{
    const QString which =
        name.isEmpty() ? QStringLiteral("Le statut de ce rendez-vous") : QStringLiteral("Le statut du rendez-vous de ") + name;
    return which + QStringLiteral(" a été changé ailleurs (%1). Le remplacer par « %2 » ?").arg(storedLabel, newLabel);
}

// A heading, one "name : label" line per appointment, then the closing question, all joined by
// newlines.
QString statusesChangedElsewhereQuestion(const QList<std::pair<QString, QString>> &namesAndLabels,
                                         const QString &newLabel)
{
    QStringList lines{QStringLiteral("Le statut de ces rendez-vous a été changé ailleurs :")};
    for (const auto &[name, label] : namesAndLabels)
        lines.append(name + QStringLiteral(" : ") + label);
    lines.append(QStringLiteral("Les remplacer par « %1 » ?").arg(newLabel));
    return lines.join(QLatin1Char('\n'));
}

// Goes straight on when the stored status still matches what the desk showed, already equals the
// wanted one, or the desk cannot ask. Otherwise the day is reloaded first, so the desk shows the
// stored status, and go is handed to the question with the replace label.
void askIfStatusChangedElsewhere(const ChangerDesk &desk, const CaseHoraire &shown, const CaseHoraire &stored,
                                 const QString &idStatut, std::function<void()> go)
{
    const QString now = statusOf(stored);
    if (now == statusOf(shown) || now == idStatut || !desk.ask) {
        go();
        return;
    }
    reload(desk, {stored});
    desk.ask(QString::fromUtf8(kStatusChangedElsewhereTitle),
             statusChangedElsewhereQuestion(QString(), StatusNames::of(now), StatusNames::of(idStatut)),
             QString::fromUtf8(kReplaceStatus), std::move(go));
}

// Collects the ids in record order and keeps the shown records for changeStatuses to compare
// against. The text fields and landed are left at their defaults for the caller to set.
StatusChange statusChangeOf(const QList<CaseHoraire> &records, const QString &idStatut)
{
    StatusChange change;
    for (const CaseHoraire &record : records)
        change.ids.append(idOf(record));
    change.shown = records;
    change.idStatut = idStatut;
    return change;
}

// Takes one of two paths. When a text is involved, the records are posted directly, rebuilt from
// the ids. Otherwise the appointments are read again and sorted into removed, cancelled elsewhere,
// changed elsewhere and unchanged. Unchanged ones are posted at once; changed ones wait for a
// single question.
void changeStatuses(const ChangerDesk &desk, StatusChange change)
{
    // A status that follows a text was read again before the text.
    if (!change.textSentTo.isEmpty() || !change.textNotSent.isEmpty()) {
        QList<CaseHoraire> records;
        for (const QString &id : change.ids) {
            // When no shown record has this id, the posted record carries only its id.
            CaseHoraire record;
            // If several shown records share the id, the last one wins.
            for (const CaseHoraire &shown : change.shown) {
                if (idOf(shown) == id)
                    record = shown;
            }
            record.idCaseHoraire = id;
            records.append(record);
        }
        postStatuses(desk, records, change);
        return;
    }
    const QPointer<QObject> alive(desk.context);
    const bool hasContext = desk.context != nullptr;
    readAppointmentsAgain(
        desk.context, desk.accountKey, change.ids,
        [desk, change, alive, hasContext](const std::optional<StoredAppointments> &stored) {
            // When the desk had a context that has since been destroyed, the answer is dropped.
            // Without a context, the answer is always handled.
            if (hasContext && !alive)
                return;
            const QString left = QString::fromUtf8(kStatusLeftAsStored);
            // A failed read sends nothing; the status stays as stored and the desk is told why.
            if (!stored) {
                desk.alert(appointmentNotReadAgainText(left));
                return;
            }
            QStringList told;
            QList<CaseHoraire> toReload;
            QList<CaseHoraire> same;
            QList<CaseHoraire> changed;
            QList<std::pair<QString, QString>> namesAndLabels;
            for (const QString &id : change.ids) {
                std::optional<CaseHoraire> shown;
                for (const CaseHoraire &record : change.shown) {
                    if (idOf(record) == id)
                        shown = record;
                }
                const auto found = stored->constFind(id);
                // Gone from the store: it is told, and its day is reloaded only when the desk had
                // shown it, since otherwise there is no record to reload.
                if (found == stored->cend()) {
                    told.append(appointmentRemovedElsewhereText(shown, left));
                    if (shown)
                        toReload.append(*shown);
                    continue;
                }
                const QString now = statusOf(*found);
                // The desk showed it cancelled (a row of the day's cancellations):
                // a status brings it back. Cancelled elsewhere, it stays so.
                const bool shownCancelled = shown && isCancelledRecord(*shown);
                // Example: shown as confirmed but stored as cancelled, the appointment is told and
                // reloaded, and no status is sent. Shown as cancelled, it moves on to the
                // comparisons and can be brought back.
                if (isCancelledRecord(*found) && !shownCancelled) {
                    told.append(appointmentCancelledElsewhereText(*found, left));
                    toReload.append(*found);
                } else if (shown && now != statusOf(*shown) && now != change.idStatut) {
                    // Another desk changed it since this one read it: asked first.
                    changed.append(*found);
                    // Reloaded now, so the desk shows the stored status while the question is
                    // open.
                    toReload.append(*found);
                    namesAndLabels.append({appointmentName(*found), StatusNames::of(now)});
                } else {
                    // Unchanged, already at the wanted status, or never shown: these are sent
                    // without asking.
                    same.append(*found);
                }
            }
            // What the desk shows of those left alone or asked about is what is stored.
            reload(desk, toReload);
            // All removal and cancellation notes go in one alert, one per line.
            if (!told.isEmpty())
                desk.alert(told.join(QLatin1Char('\n')));
            // Unchanged appointments are posted before the question, so they do not wait on the
            // user.
            if (!same.isEmpty())
                postStatuses(desk, same, change);
            if (changed.isEmpty())
                return;
            // With no way to ask, the changed appointments stay as stored (already reloaded) and
            // nothing is sent for them.
            if (!desk.ask) {
                return;
            }
            // One question, as the group's change was one: each appointment named
            // with its stored status when several changed.
            const QString newLabel = StatusNames::of(change.idStatut);
            // With several changed, the list form is used. With one, its name appears only when
            // the group had more than one id. For example, with ids A and B and only B changed,
            // the question names B's appointment.
            const QString question = namesAndLabels.size() > 1
                ? statusesChangedElsewhereQuestion(namesAndLabels, newLabel)
                : statusChangedElsewhereQuestion(change.ids.size() > 1 ? namesAndLabels.first().first : QString(),
                                                 namesAndLabels.first().second, newLabel);
            desk.ask(QString::fromUtf8(kStatusChangedElsewhereTitle), question,
                     QString::fromUtf8(kReplaceStatus), [desk, changed, change, alive, hasContext] {
                         // Same context rule as the read: if the answer comes after the context is
                         // gone, nothing is posted.
                         if (!hasContext || alive)
                             postStatuses(desk, changed, change);
                     });
        });
}

QString careFinishedButText(const QString &textFailure)
{
    return QStringLiteral("Le soin est marqué terminé, mais ") + lowerFirst(textFailure);
}

// The outer optional is empty when the read failed. An empty inner value is counted by
// readReminderAgain as sent already.
void readAnimalAgain(QObject *context, const QString &accountKey, const QString &idAnimal,
                     std::function<void(const std::optional<std::optional<AnimalInfo>> &)> then)
{
    const QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    ServiceClient::instance().post(
        QStringLiteral("getAnimalById.php"), {{QStringLiteral("license"), accountKey}, {QStringLiteral("idAnimal"), idAnimal}},
        context, [alive, hasContext, then = std::move(then)](const ServiceAnswer &answer) {
            if (hasContext && !alive)
                return;
            then(singleRecordAnswer<AnimalInfo>(answer, StatusCheck::Require200));
        });
}

// A reminder counts as sent already when this program remembers sending it for the animal, or when
// its appointment entry is gone. It also counts as sent when the animal read gives no record, or
// when the desk showed it to send but the stored flag is no longer "1". Any failed read goes to
// failure, with a text saying nothing was sent.
void readReminderAgain(QObject *context, const QString &accountKey, const QString &idAnimal,
                       const QString &reminderEntryId, bool shownToSend,
                       std::function<void(const QString &text)> failure, std::function<void(bool sentAlready)> then)
{
    const QString notRead = QStringLiteral("Le rappel n'a pas pu être relu : ") + QString::fromUtf8(kNoTextSent);
    // Checked once, at the call, not when the answers arrive.
    const bool remembered = SentTexts::anyRemembered({SentTexts::animalKey(idAnimal)});
    auto afterEntry = [context, accountKey, idAnimal, shownToSend, notRead, remembered, failure,
                       then](bool entryGone) {
        readAnimalAgain(context, accountKey, idAnimal,
                        [shownToSend, notRead, remembered, entryGone, failure,
                         then](const std::optional<std::optional<AnimalInfo>> &animal) {
                            if (!animal) {
                                failure(notRead);
                                return;
                            }
                            // Marked sent since the desk showed it to send: sent from elsewhere.
                            const bool markedSent = !*animal
                                || (shownToSend && shownText((*animal)->rappelAEnvoyer).trimmed() != QLatin1String("1"));
                            then(remembered || entryGone || markedSent);
                        });
    };
    // With no entry id, the appointment read is skipped and the entry counts as present.
    if (reminderEntryId.isEmpty()) {
        afterEntry(false);
        return;
    }
    readAppointmentsAgain(context, accountKey, {reminderEntryId},
                          [reminderEntryId, notRead, failure, afterEntry](const std::optional<StoredAppointments> &stored) {
                              if (!stored) {
                                  failure(notRead);
                                  return;
                              }
                              // An id missing from the stored answer means the entry was removed,
                              // which counts as sent.
                              afterEntry(!stored->contains(reminderEntryId));
                          });
}
