#pragma once

#include "calendar/mainScreenContext.h"
#include "messaging/smsRules.h"

#include <functional>

// Status changes, text messages and reminders of appointments. The item
// operations take the record and the entry id that the menu's dispatcher hands
// them. Writes no state; ends with a refresh of the day or a full reload.
class StatusActions : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // A status change. The appointments are read again first: one cancelled or
    // removed elsewhere keeps its stored status, is said in the failure alert and
    // its day is shown as stored; a read that fails changes nothing. A refusal
    // (the answer whole) and a change that gets no answer (or another status than
    // 200) are told in the failure alert.
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut);
    // The same change for several appointments, a refusal and a failure each told
    // once. After a text to `textSentTo` (not empty) was accepted, a failure says
    // that the text was sent all the same, and a change that lands forgets the
    // text (SentTexts). A change that may have been made asks its day again.
    void updateStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo = QString());
    // The web service's texts. `sent` runs once the service accepted the text
    // (the status or mark that says so); a text not accepted is told in the
    // failure alert, with the client's name.
    void sendSmsConfirmation(const CaseHoraire &record, std::function<void()> sent = {});
    void sendSmsSoinsTermines(const CaseHoraire &record, std::function<void()> sent = {});
    void sendSmsRappel(const CaseHoraire &record, std::function<void()> sent = {});
    void sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire, const QString &telCell,
                               const QString &animal, std::function<void()> sent = {});
    void sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell, const QString &animal,
                                const QString &clientName = QString(), std::function<void()> sent = {});
    // After a reminder text to `textSentTo` (not empty) was accepted, as above.
    void updateAnimalRappel(const QString &idAnimal, int reminderMode, const QString &textSentTo = QString());
    // "Sms conf." and "  Soins\nterminés" of one appointment: the text, then,
    // once it went out, the status.
    void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire);
    void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire);
    // "Envoyer\nRappel" (reminderMode 888: the text, then, once it went out, the
    // mark) and "Annuler\nRappel" (777) of a reminder.
    void rappelItem(const CaseHoraire &record, int reminderMode);
    // A status or text item of a group menu, by its exact label, for the group's
    // first record and its entryIdList. False (and nothing done) for another label.
    bool groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList);

private:
    // The changes, sent: `day` and `groomer` are the day and column asked again.
    void postStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo, const QString &day,
                     const QString &groomer);
    // A group's text to `record`'s client (the group's first appointment as stored
    // now), then its statuses, for the appointments `ids` still stored; asked
    // about first when one was sent already (`sentElsewhere`: stored with its status).
    void sendGroupText(SmsItem sms, const QString &idStatut, SmsRoute route, const CaseHoraire &record,
                       const QStringList &ids, bool sentElsewhere);
};
