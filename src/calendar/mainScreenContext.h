#pragma once

// What the parts of the main screen may ask of the rest of the screen. Each part
// (the loader, the navigation, the taps, the menus, the actions, the dialogs)
// holds a reference to this interface, which the main screen implements; a
// part never reaches another part but through these calls.

#include "calendar/calendarTaps.h"
#include "calendar/editorRequest.h"
#include "calendar/mainCalendarState.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CalendarView;
class LoadingOverlay;
class QWidget;
enum class CalendarMenuKind;
enum class SmsItem;
struct DeletionOutcome;

class MainScreenContext
{
public:
    virtual ~MainScreenContext() = default;

    // ---- The screen ----
    // The state of the screen: every part reads all of it and writes only the
    // fields that mainCalendarState.h gives it.
    virtual MainCalendarState &state() = 0;
    virtual const MainCalendarState &state() const = 0;
    // The key the screen received, which a few requests and the editors send.
    virtual QString globalLicenceKey() const = 0;
    // The widget over which dialogs, toasts, bars and menus show.
    virtual QWidget *host() = 0;
    // The screen was closed: late answers change nothing.
    virtual bool isDisposed() const = 0;
    // Applies the state to the widgets.
    virtual void redraw() = 0;
    // Runs `then` after each redraw, for as long as `receiver` lives.
    virtual void afterEachRedraw(QObject *receiver, std::function<void()> then) = 0;
    // The width of the screen's dialogs: the window's width less 140, at most 600.
    virtual int getDialogWidth() const = 0;
    // The message shown instead of the data when the service cannot be reached
    // (with the error state of the refresh button), and its removal.
    virtual void showUnreachable(const QString &message) = 0;
    virtual void clearUnreachable() = 0;
    // Where the calendar section goes, and the loading overlay above it.
    virtual QWidget *calendarArea() const = 0;
    virtual LoadingOverlay *calendarOverlay() const = 0;

    // ---- Calendar loads (the loader) ----
    virtual void onSelectToiletteuseId(const QString &id) = 0;
    // The calendar's hours and window for one groomer or all of them.
    virtual void setCalendarParam(bool allEmployees) = 0;
    virtual void calendarReload() = 0;
    // The reload after a change of view or the header switch: while a load of
    // its kind runs, it waits for that load's end.
    virtual void calendarReloadForView() = 0;
    virtual void getData_fillCaseHoraire(const QString &date, const QString &idToiletteur) = 0;
    virtual void smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                                    const QString &dateFin,
                                                    const std::optional<QString> &column = std::nullopt) = 0;
    virtual void smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                                    const QString &newDate, const QString &idToiletteur,
                                                    const std::optional<QString> &column = std::nullopt) = 0;
    // The calendar's loading overlay on or off, then a redraw unless `redraw` is false.
    virtual void setCalendarOverlay(bool on, bool redraw = true) = 0;
    // The start of the loaded window, the groomer shown, and empty entry lists
    // for the groomers of employeeLists.
    virtual void setLoadWindowStart(const QDateTime &start) = 0;
    virtual void setSelectedEmployee(const QString &name, const QString &id) = 0;
    virtual void resetGroomerEntries() = 0;
    // The statuses answered (loaded: a list that is not empty).
    virtual void statusesAnswered(bool loaded) = 0;
    // A full load was asked (before it starts or is dropped).
    virtual void notifyCalendarLoadRequested(const QString &date, const QString &idToiletteur) = 0;

    // ---- The calendar section (the navigation) ----
    virtual void ensureCalendarSection() = 0;
    // The groomers shown in the all-groomers calendar.
    virtual void setShownEmployees(const QSet<QString> &names) = 0;

    // ---- The frame: the section shown, the view, the display options ----
    virtual void showCalendarSection() = 0;
    // The calendar's view, in the state and on the calendar controller.
    virtual void setCalendarView(CalendarViewType view) = 0;
    // The cell height and interval for one groomer's calendar or all groomers'.
    virtual void applyCalendarMode(bool allEmployees) = 0;
    // The display options read from the local store at opening.
    virtual void applyStoredDisplayOptions(const StoredDisplayOptions &options) = 0;
    // The screen: a handle of the local preference store was taken.
    virtual void takeStoreHandle(bool windowsStore) = 0;
    // The entry lists changed: every calendar reads them again.
    virtual void calendarEntriesChanged() = 0;

    // ---- Taps and the details bar ----
    virtual void connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId) = 0;
    // The date the calendar is at (the last date tapped or moved to).
    virtual void setLastTappedDate(const QDateTime &date) = 0;
    virtual void dismissDetailsBar() = 0;

    // ---- Menus of a long press ----
    virtual void showMenuCaseHoraire(const CalendarCaseHoraire &entry) = 0;
    virtual void showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry) = 0;
    virtual void showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry) = 0;
    virtual void showMenuCellule(const QDateTime &dateTime, const QString &employeeId) = 0;

    // ---- Editors ----
    // A part asks for an editor: the screen hands the request to its opener.
    virtual void requestEditor(const EditorRequest &request) = 0;

    // ---- Actions on entries ----
    virtual void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut) = 0;
    // A status change or a text item of an appointment as a row of a dialog shows
    // it (StatusActions::changeShownStatus, runTextItem): `landed` runs once the
    // service accepted the status, with the record as it now is.
    virtual void changeShownStatus(const CaseHoraire &shown, const QString &idStatut,
                                   std::function<void(const CaseHoraire &stored)> landed) = 0;
    virtual void textItemOfShown(SmsItem item, const CaseHoraire &shown,
                                 std::function<void(const CaseHoraire &stored)> landed) = 0;
    virtual void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire) = 0;
    virtual void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire) = 0;
    virtual void rappelItem(const CaseHoraire &record, int reminderMode) = 0;
    virtual bool groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList) = 0;
    virtual void envoyerRecu(const CaseHoraire &record) = 0;
    virtual void copyToClipboard(CalendarMenuKind menu, bool cut) = 0;
    virtual void pasteClipboard(CalendarMenuKind menu) = 0;

    // ---- Slot actions of the empty-cell menu ----
    virtual void addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                                       const std::optional<QString> &closing) = 0;
    virtual void addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                              const std::optional<QString> &closing, const QString &typeCaseHoraire) = 0;
    virtual void updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                                 const QString &typeCaseHoraire, const QString &idToiletteur) = 0;
    virtual void addNoteJour(const QDateTime &cellDate, const QString &idToiletteur) = 0;
    virtual void calculateDispo(const QString &idToiletteur, const QString &dateJour) = 0;

    // ---- Dialogs ----
    // The appointments of a stacked entry, and the waiting list for a slot.
    virtual void fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode) = 0;
    virtual void fillListAttenteDialog(const QDateTime &slotDateTime) = 0;
    // The list dialog, shared by both: shown titled `title` over `rows` (which it
    // keeps), one row put in place of another, and closed.
    virtual void showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows) = 0;
    virtual void replaceListDialogRow(int index, QWidget *row) = 0;
    virtual void closeListDialog() = 0;
    // The removal of a waiting-list entry (the side lists'), with the key it posts;
    // `then` is told its outcome once the removal has been told.
    virtual void deleteAttente(const QString &idAttente, const QString &accountKey,
                               std::function<void(const DeletionOutcome &)> then) = 0;
};

// A part of the main screen: an object of its own, with the context it reaches
// the rest of the screen through. The screen owns its parts and outlives them.
class MainScreenPart : public QObject
{
public:
    explicit MainScreenPart(MainScreenContext &context)
        : m_ctx(context)
    {
    }
    MainScreenContext &context() const { return m_ctx; }

protected:
    MainScreenContext &m_ctx;
};
