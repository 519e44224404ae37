#pragma once

#include "calendar/mainScreenContext.h"

#include <QString>

#include <optional>

// The reference data of the main screen: the salon parameters, the statuses, the
// groomers, the unpaid-invoice count, the latest version, and the stored display
// options read at opening. Writes paramApp, paramAppFailed, statuses, employeeLists,
// employeeSelectItems, unpaidInvoiceCount, latestVersion, the store handles'
// flags of the option read, and the display options it reads (calendarFontSize,
// calendarScale, cellHeight, groupRdvWeek, groupRdvDay, infoAbrege, mapApp); the
// groomers' answer also starts the groomer lists (shownEmployees,
// calendarEntryListPerEmployee, selectedEmployee).
class ReferenceData : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void getParamApp();
    void getStatut();
    void getData_fillListToiletteuse();
    void getNbFactureNonPaye(const QString &idkey, const QString &token);
    void getLatestVersion();
    void loadSharedPref();

private:
    // The groomer stored as the one shown at start-up, by its id.
    std::optional<QString> storedGroomerId() const;
};
