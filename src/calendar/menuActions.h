#pragma once

#include "calendar/mainScreenContext.h"

class GridPopupMenu;
struct GridPopupMenuItem;

// The calendar's menus after a long press (anchored at lastPointerPosition) and
// the dispatch of the chosen item by its exact label. Writes menuRecord,
// menuEntryId and menuCellDate (and cellEmployeeId for the cell menu); every
// action goes through the context.
class MenuActions : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void showMenuCaseHoraire(const CalendarCaseHoraire &entry);
    void showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry);
    void showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry);
    void showMenuCellule(const QDateTime &dateTime, const QString &employeeId);
    GridPopupMenu *openCalendarMenu() const;
    void onPopupMenuDismiss();
    void stateChanged(bool shown);
    // The dispatchers of the chosen menu item, by its exact label.
    void onClickMenuCaseHoraire(const GridPopupMenuItem &item);
    void onClickMenuCaseNA(const GridPopupMenuItem &item);
    void onClickMenuCellule(const GridPopupMenuItem &item);
    void onClickMenuCaseHoraireGroup(const GridPopupMenuItem &item);

private:
    void showCalendarMenu(CalendarMenuKind kind);
    void showGroupMenu(const CalendarCaseHoraire &entry, CalendarMenuKind kind);
    void newAppointmentAt(const QDateTime &dateTime, const QString &employeeId);
    // The slot editor at that date-time, for the groomer of the cell.
    void openCaseNaAt(const QString &idCaseHoraire, const QDateTime &dateTime);
    QDateTime menuRecordStart() const;
    void confirmDeletion(const QString &idCaseHoraire);
    bool contactItem(const QString &label, const CaseHoraire &record);
};
