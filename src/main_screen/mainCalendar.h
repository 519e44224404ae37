#pragma once

#include "foundation/navigation.h"
#include "main_screen/frameContext.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CalendarGestures;
class CalendarLoader;
class CalendarNavigation;
class ClientPicker;
class Clipboard;
class ListAttenteDialog;
class ListCaseHoraireDialog;
class MainFrame;
class MenuActions;
class Receipts;
class ReferenceData;
class SideLists;
class SlotActions;
class StatusActions;
class QResizeEvent;
class QTimer;
class QToolButton;
struct ServiceAnswer;

// The main screen: the calendar of appointments and, behind the bottom bar, the
// side lists, with the app bar and the drawer around them. Opened with the account
// key by the start-up and sign-in screens, it stays open for the whole session.
//
// Opening: the session check, then (once accepted) the salon parameters, the
// statuses and the groomers; the groomers lead to the stored display options and
// to the first calendar load. A timer reloads the calendar every 300 seconds.
//
// The screen is the coordinator: it owns the state, the session check, the
// refresh timer, the back action and the sign-out; the calendar's concerns are
// parts of their own (see the accessors), which reach the rest of the screen
// through MainScreenContext, implemented here.
class MainCalendar : public Page, private FrameContext
{
    Q_OBJECT
public:
    explicit MainCalendar(const QString &accountKey, QWidget *parent = nullptr);
    ~MainCalendar() override;

    MainCalendarState &state() override { return m_state; }
    const MainCalendarState &state() const override { return m_state; }
    QString accountKey() const { return m_state.accountKey; }
    // The key this screen received, which its editors and a few requests send.
    QString globalLicenceKey() const override { return _globalLicenceKey; }
    // The groomer lists handed to editors: the same lists as employeeLists.
    const QStringList &global_listToiletteur() const { return m_state.employeeLists.names; }
    const QStringList &global_listIdToiletteur() const { return m_state.employeeLists.ids; }

    QTimer *autoRefreshTimer() const { return m_autoRefreshTimer; }
    // The period of the refresh timer for screens created from now on (tests).
    static void setAutoRefreshIntervalMs(int milliseconds);
    static constexpr int kAutoRefreshSeconds = 300;

    // The parts of the calendar.
    CalendarLoader &loader() const { return *m_loader; }
    CalendarNavigation &navigation() const { return *m_navigation; }
    CalendarGestures &gestures() const { return *m_gestures; }
    MenuActions &menus() const { return *m_menus; }
    StatusActions &statusActions() const { return *m_statusActions; }
    Receipts &receipts() const { return *m_receipts; }
    Clipboard &clipboard() const { return *m_clipboard; }
    SlotActions &slotActions() const { return *m_slotActions; }
    ListCaseHoraireDialog &stackedList() const { return *m_stackedList; }
    ListAttenteDialog &waitingList() const { return *m_waitingList; }
    ClientPicker &picker() const { return *m_picker; }
    // The parts of the screen itself: the reference data and stored display
    // options, the side lists, the frame (app bar, bottom bar, floating buttons,
    // drawer with the display options).
    ReferenceData &referenceData() const { return *m_referenceData; }
    SideLists &sideLists() const { return *m_sideLists; }
    MainFrame &frame() const { return *m_frame; }

    // Session check, periodic refresh, back action, sign-out.
    void getData_validateLicenseKey();
    bool myInterceptor(bool alreadyConsumed);
    void logout() override;
    void dispose();

    // What the screen shows instead of its data when the service could not be
    // reached (empty when it could).
    QString unreachableMessage() const override { return m_unreachableMessage; }
    // Where the calendar section draws its calendar views, the loading overlay
    // above it, the refresh button (the frame's).
    QWidget *calendarArea() const override;
    LoadingOverlay *calendarOverlay() const override;
    QToolButton *refreshButton() const;
    int getDialogWidth() const override;

    // Applies the state to the widgets.
    void redraw() override;

    static constexpr auto kAllEmployeesName = ::kAllEmployeesName;
    static constexpr auto kAllEmployeesId = ::kAllEmployeesId;

Q_SIGNALS:
    void redrawn();
    // A full calendar load was asked, with its service date and groomer id.
    void calendarLoadRequested(const QString &date, const QString &idToiletteur);
    // The calendar asked for an editor (before its opener is called).
    void editorRequested(const CalendarEditorRequest &request);
    void signedOut();

private:
    void initState();
    void onSessionAnswer(const ServiceAnswer &answer);
    void onAutoRefreshTick();
    void buildFrame();
    void onRefreshPressed() override;

    // FrameContext: what the parts ask of the screen (mainCalendarContext.cpp).
    QWidget *host() override { return this; }
    bool isDisposed() const override { return m_disposed; }
    void afterEachRedraw(QObject *receiver, std::function<void()> then) override;
    void showUnreachable(const QString &message) override;
    void clearUnreachable() override;
    void onSelectToiletteuse(const QString &name) override;
    void setCalendarParam(bool allEmployees) override;
    void calendarReload() override;
    void getData_fillCaseHoraire(const QString &date, const QString &idToiletteur) override;
    void smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                            const QString &dateFin, const std::optional<QString> &column) override;
    void smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                            const QString &newDate, const QString &idToiletteur,
                                            const std::optional<QString> &column) override;
    void setCalendarOverlay(bool on, bool redraw) override;
    void setLoadWindowStart(const QDateTime &start) override;
    void setSelectedEmployee(const QString &name, const QString &id) override;
    void resetGroomerEntries() override;
    void setShownEmployees(const QSet<QString> &names) override;
    void setLastTappedDate(const QDateTime &date) override;
    void showCalendarSection() override;
    void setCalendarView(CalendarViewType view) override;
    void applyCalendarMode(bool allEmployees) override;
    void applyStoredDisplayOptions(const StoredDisplayOptions &options) override;
    void takeStoreHandle(bool windowsStore) override;
    void notifyCalendarLoadRequested(const QString &date, const QString &idToiletteur) override;
    void ensureCalendarSection() override;
    void calendarEntriesChanged() override;
    void connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId) override;
    void dismissDetailsBar() override;
    void showMenuCaseHoraire(const CalendarCaseHoraire &entry) override;
    void showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry) override;
    void showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry) override;
    void showMenuCellule(const QDateTime &dateTime, const QString &employeeId) override;
    void requestEditor(const CalendarEditorRequest &request) override;
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut, bool showToast) override;
    void sendSmsConfirmation(const CaseHoraire &record) override;
    void sendSmsSoinsTermines(const CaseHoraire &record) override;
    void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire) override;
    void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire) override;
    void rappelItem(const CaseHoraire &record, int reminderMode) override;
    bool groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList) override;
    void envoyerRecu(const CaseHoraire &record) override;
    void copyToClipboard(CalendarMenuKind menu, bool cut) override;
    void pasteClipboard(CalendarMenuKind menu) override;
    void addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                               const std::optional<QString> &closing) override;
    void addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                      const std::optional<QString> &closing, const QString &typeCaseHoraire) override;
    void updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                         const QString &typeCaseHoraire, const QString &idToiletteur) override;
    void addNoteJour(const QDateTime &cellDate, const QString &idToiletteur) override;
    void calculateDispo(const QString &idToiletteur, const QString &dateJour) override;
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode) override;
    void fillListAttenteDialog(const QDateTime &slotDateTime) override;
    void showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows) override;
    void replaceListDialogRow(int index, QWidget *row) override;
    void closeListDialog() override;
    void deleteAttente(const QString &idAttente, const QString &accountKey) override;
    QWidget *getSectionBody(int section) override;
    void onSideListSearchChanged() override;
    void refreshSideList() override;
    void gotoPreviousCalendar() override;
    void gotoNextCalendar() override;
    void showJumpToDatePicker() override;
    void showMultiSelectToiletteur() override;
    void onCalendarViewChanged() override;
    void onTapPosition(const QPoint &globalPosition) override;
    void openListClientPage(const QString &title) override;
    void getNbFactureNonPaye(const QString &idkey, const QString &token) override;
    void getLatestVersion() override;

    MainCalendarState m_state;
    QString _globalLicenceKey;
    QTimer *m_autoRefreshTimer = nullptr;
    int m_backHandlerId = 0;
    bool m_disposed = false;
    QString m_unreachableMessage;

    void resizeEvent(QResizeEvent *event) override;

    // The parts, made after the state and gone before it.
    std::unique_ptr<CalendarLoader> m_loader;
    std::unique_ptr<CalendarNavigation> m_navigation;
    std::unique_ptr<CalendarGestures> m_gestures;
    std::unique_ptr<MenuActions> m_menus;
    std::unique_ptr<StatusActions> m_statusActions;
    std::unique_ptr<Receipts> m_receipts;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<SlotActions> m_slotActions;
    std::unique_ptr<ListCaseHoraireDialog> m_stackedList;
    std::unique_ptr<ListAttenteDialog> m_waitingList;
    std::unique_ptr<ClientPicker> m_picker;
    std::unique_ptr<ReferenceData> m_referenceData;
    std::unique_ptr<SideLists> m_sideLists;
    std::unique_ptr<MainFrame> m_frame;
};
