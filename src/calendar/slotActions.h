#pragma once

#include "calendar/mainScreenContext.h"

// Slot actions of the empty-cell menu, for the cell's day and cellEmployeeId.
// Each posts one request and then refreshes that day; writes no state (the
// overlay goes through the context).
class SlotActions : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // Opening and closing are "HH:mm" texts: the menu passes the hreOuverture and
    // hreFermeture of paramApp (nothing while the parameters are not loaded);
    // nothing or "" stands for 09:00 and 18:00.
    void addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                               const std::optional<QString> &closing);
    void addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                      const std::optional<QString> &closing, const QString &typeCaseHoraire);
    // Pause ("-7", the cell plus 30 minutes) and lunch ("-3", plus 60 minutes):
    // start and end as date-time texts ("yyyy-MM-dd HH:mm:ss.zzz"); the menu
    // passes globalLicenceKey() as the key.
    void updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                         const QString &typeCaseHoraire, const QString &idToiletteur);
    void addNoteJour(const QDateTime &cellDate, const QString &idToiletteur);
    void calculateDispo(const QString &idToiletteur, const QString &dateJour);
};
