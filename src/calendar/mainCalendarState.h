#pragma once

#include "calendar/calendarController.h"
#include "records/animalClientInfo.h"
#include "records/calendarCaseHoraire.h"
#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/statutInfo.h"
#include "records/toiletteurInfo.h"
#include "utils/launchers.h"
#include "widgets/multiSelectDialog.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CalendarDayIndex;
class QLineEdit;
class QWidget;

// The day index of an entry list, made with the list off the interface thread:
// the calendar over the list takes it instead of indexing the list itself.
struct CalendarListIndex
{
    const void *entries = nullptr; // the storage of the list it was made for
    qsizetype count = 0;
    std::shared_ptr<const CalendarDayIndex> index;

    // Whether it is the index of `list` as the list stands.
    bool indexes(const QList<CalendarCaseHoraire> &list) const
    {
        return index && entries == list.constData() && count == list.size();
    }
};

// The remembered first tap of the calendar.
struct PreviousTap
{
    QDateTime date;
    QString target;          // the element tapped (empty when none)
    QString entryId;         // id of the tapped entry, or empty
    bool isEmpty() const { return !date.isValid(); }
};

// The calendar's three load flags.
struct CalendarLoadFlags
{
    bool loadError = false; // the last load failed: red refresh button
    bool overlay = true;    // loading overlay over the calendar
    bool loading = false;   // a calendar load is running
};

// The groomer lists: parallel first names, ids and menu labels, ending with
// "Tous" / "1001" / "Tous". A groomer is chosen by its id; the label
// (groomerMenuLabels) is what the menus and the editors show.
struct EmployeeLists
{
    QStringList names;
    QStringList ids;
    QStringList labels;
};

struct SelectedEmployee
{
    QString name; // its label in the groomer lists, "Tous" for all of them (a label only)
    QString id = QStringLiteral("1");
    // A groomer was selected (by the groomers' answer or a choice); until then
    // no calendar loads.
    bool chosen = false;
};

// The search texts of the side lists.
struct ListSearchText
{
    QString client;
    QString race;
    QString soins;
    QString recu;
    QString attente;
};

// The display options kept in the local store, as read at opening (no cell
// height when none was stored).
struct StoredDisplayOptions
{
    double calendarFontSize = 10;
    double calendarScale = 15;
    std::optional<double> cellHeight;
    bool groupRdvWeek = false;
    bool groupRdvDay = false;
    bool infoAbrege = true;
    QString mapApp;
};

// The one state of the main screen, shared by its frame and its calendar. Each
// field is named as everywhere else in the program and holds its value at creation.
//
// Who writes what: each field has one writer; every part reads all of it through
// MainScreenContext, and asks the writer through the context for a change of a
// field it does not own. The screen sets lastTappedDate (now) and loadWindowStart
// (now - 45 days) at creation.
// - the screen (MainCalendar: opening, session check, back action): the store
//   handles (takeStoreHandle), accountKey, sessionCheckUserName /
//   sessionCheckPassword, sessionEmployeeId, typeCompte, session, calendarControl;
// - the reference data (main screen): paramApp, paramAppFailed, statuses, statusesFailed, employeeLists,
//   employeeSelectItems, unpaidInvoiceCount, latestVersion;
// - the frame (main screen: app bar, bottom bar, floating buttons, drawer):
//   mainSectionIndex and currentView (showCalendarSection, setCalendarView),
//   mainSubListIndex, savedView (the same two: the view the calendar section
//   shows, kept for the return from the other sections), employeeBeforeRappel,
//   listSearchText,
//   listSearchFields,
//   displayOptionsOpen, and the display options calendarFontSize, calendarScale,
//   cellHeight, savedCellHeight, calendarInterval, groupRdvWeek, groupRdvDay,
//   infoAbrege, mapApp (applyStoredDisplayOptions at opening, applyCalendarMode
//   for one groomer or all);
// - the side lists (main screen): mainClientList;
// - the loader (CalendarLoader): calendarEntryListSingle,
//   calendarEntryListPerEmployee (resetGroomerEntries), their day indexes
//   calendarDayIndexSingle and calendarDayIndexPerEmployee, calendarLoadFlags
//   (setCalendarOverlay), selectedEmployee (setSelectedEmployee),
//   loadWindowStart (setLoadWindowStart), calendarStartHour, calendarEndHour;
// - the navigation (CalendarNavigation): shownEmployees (setShownEmployees);
// - the taps (CalendarGestures): lastTappedDate (setLastTappedDate),
//   cellEmployeeId, previousTap, previousTapEmployeeId, pressedEntry,
//   detailsEntry, detailsEntryEmployeeId, detailsBar, lastPointerPosition;
// - the menus (MenuActions): menuRecord, menuEntryId, menuCellDate;
// - the clipboard (Clipboard): clipboardMode, clipboardIds, clipboardRecord,
//   clipboardBar;
// - the stacked-entry list (ListCaseHoraireDialog): listDialogRows,
//   listDialogRedraw (the waiting list hands its rows over through the context);
// - the client picker (ClientPicker): clientPickerRows, clientPickerRedraw,
//   clientPickerSearch, clientPickerFocus, nextAppointmentClient,
//   nextAppointmentClientBar.
struct MainCalendarState
{
    // Handles of the two preference stores. The local store is reached through
    // LocalStore, which picks the backend by platform; these flags record that
    // the screen took its handle, as the opening and the option read do.
    bool commonStore = false;
    bool windowsStore = false;

    std::optional<ParamAppInfo> paramApp;
    // The last load of the parameters failed, and none are held: the screen says so.
    bool paramAppFailed = false;
    // The last load of the statuses failed: "Légende" says so, and asks again.
    bool statusesFailed = false;
    CalendarController *calendarControl = nullptr;
    double calendarStartHour = 7.5;
    double calendarEndHour = 20;
    double cellHeight = 35;       // -1: automatic
    double savedCellHeight = 35;
    int calendarInterval = 15;
    QString accountKey;
    QString sessionCheckUserName;
    QString sessionCheckPassword;
    std::function<void()> listDialogRedraw;
    std::function<void()> clientPickerRedraw;
    QList<QPointer<QWidget>> listDialogRows;
    QList<QPointer<QWidget>> clientPickerRows;

    // calendarEntryLists: the one-groomer calendar and one list per groomer
    // (in the order of employeeLists).
    QList<CalendarCaseHoraire> calendarEntryListSingle;
    QList<QList<CalendarCaseHoraire>> calendarEntryListPerEmployee;
    // The day index of each list, when the loader made it with the list (empty
    // when a list changed otherwise since).
    CalendarListIndex calendarDayIndexSingle;
    QList<CalendarListIndex> calendarDayIndexPerEmployee;

    QString sessionEmployeeId = QStringLiteral("1");
    std::optional<QString> typeCompte;
    SelectedEmployee selectedEmployee;
    // The calendar shows every groomer: the choice is told by its id, never by
    // its label.
    bool isAllGroomers() const { return isAllGroomersId(selectedEmployee.id); }
    QString cellEmployeeId = QStringLiteral("1");
    EmployeeLists employeeLists;
    int mainSectionIndex = 0;
    int mainSubListIndex = 0;
    CalendarLoadFlags calendarLoadFlags;
    QDateTime lastTappedDate;     // now, at creation
    QDateTime loadWindowStart;    // now - 45 days, at creation
    PreviousTap previousTap;
    ListSearchText listSearchText;
    CalendarViewType currentView = CalendarViewType::Week;
    QPointer<QLineEdit> clientPickerSearch;
    QPointer<QLineEdit> listSearchFields; // the app bar's field of the list shown (its seven fields: the frame's)
    std::optional<QString> menuEntryId;
    std::optional<QPoint> lastPointerPosition;
    std::optional<QDateTime> menuCellDate;
    std::optional<CaseHoraire> menuRecord;
    QList<ClientInfo> mainClientList;
    CalendarViewType savedView = CalendarViewType::Week;
    // "Tous" while "Rappel" shows the session's groomer instead: what the
    // calendar section comes back to (none once a groomer is chosen).
    std::optional<SelectedEmployee> employeeBeforeRappel;
    QList<StatutInfo> statuses;
    QSet<QString> shownEmployees; // the ids of the groomers whose column shows
    QList<MultiSelectDialogItem<QString>> employeeSelectItems; // each groomer's id under its menu label
    QString previousTapEmployeeId;
    QPointer<QWidget> clientPickerFocus;
    QPointer<QWidget> nextAppointmentClientBar;
    QPointer<QWidget> detailsBar;
    QPointer<QWidget> clipboardBar;
    std::optional<AnimalClientInfo> nextAppointmentClient;
    double calendarFontSize = 10;
    double calendarScale = 15;
    bool groupRdvWeek = true;
    bool groupRdvDay = true;
    bool infoAbrege = true;
    QString mapApp;
    bool displayOptionsOpen = false;
    int unpaidInvoiceCount = 0;
    std::optional<CalendarCaseHoraire> pressedEntry;
    QString latestVersion;
    CalendarCaseHoraire detailsEntry = CalendarCaseHoraire::placeholder();
    QString detailsEntryEmployeeId; // the column of detailsEntry's tap
    int clipboardMode = 0;
    QString clipboardIds;
    std::optional<CaseHoraire> clipboardRecord;

    // Beyond the shared fields: what the session check learnt.
    enum class Session { Checking, Accepted, Unreachable };
    Session session = Session::Checking;
};

// The local store keys of the display options (the font size and the scale have
// names of our own).
namespace DisplayOptionKeys {
// The groomer shown at start-up, by its id; an older version stored its label
// (or first name) under "nomToiletteur", read once.
inline const QString idToiletteur = QStringLiteral("idToiletteur");
inline const QString nomToiletteur = QStringLiteral("nomToiletteur");
inline const QString calendarFontSize = QStringLiteral("calendarFontSize");
inline const QString calendarScale = QStringLiteral("calendarScale");
inline const QString cellHeight = QStringLiteral("cellHeight");
inline const QString groupRdvWeek = QStringLiteral("groupRdvWeek");
inline const QString groupRdvDay = QStringLiteral("groupRdvDay");
inline const QString infoAbrege = QStringLiteral("infoAbrege");
inline const QString mapApp = QString::fromLatin1(kMapAppStoreKey);
} // namespace DisplayOptionKeys

// How far back from today the calendar loads: 15 days for all the groomers, 45
// for one.
inline constexpr int loadWindowDays(bool allEmployees)
{
    return allEmployees ? 15 : 45;
}

// The modes of the list dialog: a group entry's appointments, a day's cancellations.
inline constexpr int kListDialogGroup = 777;
inline constexpr int kListDialogCancellations = 888;

// The program's own version, compared with the one the service announces.
inline const QString kAppVersion = QStringLiteral("3.2.9");
