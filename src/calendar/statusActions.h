#pragma once

#include "calendar/mainScreenContext.h"

// Status changes, text messages and reminders of appointments. The item
// operations take the record and the entry id that the menu's dispatcher hands
// them. Writes no state; ends with a refresh of the day or a full reload.
class StatusActions : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut, bool showToast = true);
    void sendSmsConfirmation(const CaseHoraire &record);
    void sendSmsSoinsTermines(const CaseHoraire &record);
    void sendSmsRappel(const CaseHoraire &record);
    void sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire, const QString &telCell,
                               const QString &animal);
    void sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell, const QString &animal);
    void updateAnimalRappel(const QString &idAnimal, int reminderMode);
    // "Sms conf." and "  Soins\nterminés" of one appointment: the status, then the text.
    void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire);
    void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire);
    // "Envoyer\nRappel" (reminderMode 888) and "Annuler\nRappel" (777) of a reminder.
    void rappelItem(const CaseHoraire &record, int reminderMode);
    // A status or text item of a group menu, by its exact label, for the group's
    // first record and its entryIdList. False (and nothing done) for another label.
    bool groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList);
};
