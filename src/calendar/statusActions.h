#pragma once

#include "calendar/mainScreenContext.h"
#include "messaging/appointmentChanger.h"
#include "messaging/smsRules.h"

#include <functional>

// Status changes, text messages and reminders of appointments. The item
// operations take the record and the entry id that the menu's dispatcher hands
// them. Writes no state; ends with a refresh of the day or a full reload.
class StatusActions : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // A status change, through the changer (appointmentChanger.h): the
    // appointments are read again and compared with what the calendar shows; one
    // cancelled or removed elsewhere keeps its stored status and is said, one
    // whose status was changed elsewhere is asked about, and their days are shown
    // as stored. The answer reloads the appointment's stored day and groomer.
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut);
    // The same change for several appointments, a refusal and a failure each told
    // once. After a text to `textSentTo` (not empty) was accepted, a failure says
    // that the text was sent all the same; after a text that did not go
    // (`textNotSent`, the care-finished status), that is said with the status's end.
    void updateStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo = QString(),
                       const QString &textNotSent = QString());
    // A status change of an appointment as a row shows it (a row of the day's
    // cancellations shows it cancelled: the change brings it back); `landed` runs
    // once the service accepted it, with the record as it now is.
    void changeShownStatus(const CaseHoraire &shown, const QString &idStatut,
                           std::function<void(const CaseHoraire &stored)> landed);
    // "Sms conf." and "  Soins\nterminés" of an appointment as the desk shows it:
    // read again, asked about when sent already, the text, then its status
    // (runSmsItem); `landed` runs once the status was accepted.
    void runTextItem(SmsItem item, const CaseHoraire &shown, std::function<void(const CaseHoraire &)> landed = {});
    // The web service's texts. `sent` runs once the service accepted the text
    // (the status or mark that says so); a text not accepted is told in the
    // failure alert, with the client's name. A text accepted or of unknown
    // outcome is remembered under `keys` (SentTexts); `notSent` gets the failure
    // text in place of the alert when given.
    void sendSmsConfirmation(const CaseHoraire &record, std::function<void()> sent = {});
    void sendSmsRappel(const CaseHoraire &record, const QStringList &keys, std::function<void()> sent = {});
    void sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire, const QString &telCell,
                               const QString &animal, std::function<void()> sent = {}, const QStringList &keys = {});
    void sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell, const QString &animal,
                                const QString &clientName = QString(), std::function<void()> sent = {},
                                const QStringList &keys = {}, std::function<void(const QString &text)> notSent = {});
    // After a reminder text to `textSentTo` (not empty) was accepted, as above.
    void updateAnimalRappel(const QString &idAnimal, int reminderMode, const QString &textSentTo = QString());
    // "Sms conf." and "  Soins\nterminés" of one appointment of the calendar.
    void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire);
    void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire);
    // "Envoyer\nRappel" (reminderMode 888: the animal and its reminder read again,
    // asked about when sent already, the text, then, once it went out, the
    // mark) and "Annuler\nRappel" (777) of a reminder.
    void rappelItem(const CaseHoraire &record, int reminderMode);
    // A status or text item of a group menu, by its exact label, for the group's
    // first record and its entryIdList. False (and nothing done) for another label.
    bool groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList);

private:
    // What the calendar supplies the changer.
    ChangerDesk desk();
    // Each appointment's stored day, for its groomer.
    void reloadStoredDays(const QList<CaseHoraire> &records);
    // The appointments of `ids` as the calendar shows them.
    QList<CaseHoraire> shownRecords(const QStringList &ids) const;
    // A group's text to `record`'s client (the group's first appointment as stored
    // now), then its statuses, for the appointments `ids` still stored; asked
    // about first when one was sent already (`sentElsewhere`: stored with its status).
    void sendGroupText(SmsItem sms, const QString &idStatut, SmsRoute route, const CaseHoraire &record,
                       const QList<CaseHoraire> &records, bool sentElsewhere);
};
