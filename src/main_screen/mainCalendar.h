#pragma once

#include "calendar/mainScreenContext.h"
#include "foundation/navigation.h"
#include "main_screen/sideListTiles.h"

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
class MenuActions;
class Receipts;
class ReferenceData;
class SlotActions;
class StatusActions;
class QLabel;
class QLineEdit;
class QMenu;
class QResizeEvent;
class QTimer;
class QToolButton;
class SideListView;
struct MainFrameWidgets;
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
class MainCalendar : public Page, private MainScreenContext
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
    // The reference data and stored display options.
    ReferenceData &referenceData() const { return *m_referenceData; }

    // Session check, periodic refresh, back action, sign-out.
    void getData_validateLicenseKey();
    bool myInterceptor(bool alreadyConsumed);
    void logout();
    void dispose();


    // Side lists: clients, breeds, care services, waiting list, schedule templates,
    // expenses and receipts.
    // getSectionBody gives the body of a section: the calendar area for 0 and 4,
    // the side-list view for 1, 2, 3 and 5 (the list of mainSubListIndex), nothing
    // for any other value. Asked for the section shown, it shows that list and
    // requests it when it was not shown; asked again for the same list it requests
    // nothing more, so the frame may ask at every redraw. Leaving the list sections
    // drops the list.
    QWidget *getSectionBody(int section);
    // After each change of a list's search text (typing, "Effacer"): the list shown
    // is requested with the new text (once per change; a redraw also notices it).
    void onSideListSearchChanged();
    // The refresh button on a list section, an editor's return, a deletion's end:
    // the list shown is requested again with its current text.
    void refreshSideList();
    SideListView *sideListView() const { return m_sideListView; }
    // The open menu of a tile, if any (tests).
    QMenu *sideListMenu() const;
    // The loaders: each posts one request with the list's current search text.
    template<class T>
    using SideListDone = std::function<void(const std::optional<QList<T>> &records)>;
    void _fetchDataClientInfo(SideListDone<ClientInfo> done);
    void _fetchDataRaceInfo(SideListDone<RaceInfo> done);
    void _fetchDataSoinsInfo(SideListDone<SoinsInfo> done);
    void _fetchDataAttenteInfo(SideListDone<AttenteInfo> done);
    void _fetchDataModeleHoraireInfo(SideListDone<ModeleHoraireInfo> done);
    void _fetchDataDepenseInfo(SideListDone<DepenseInfo> done);
    void _fetchDataCaseHoraireRecuInfo(SideListDone<CaseHoraire> done);
    // The deletions: the confirmation, then the request, its toast and a reload of
    // the list shown. deleteAttente posts the key it is given, deleteDepense the
    // state's account key.
    void deleteDepenseConfirm(const QString &idDepense, const QString &accountKey);
    void deleteDepense(const QString &idDepense);
    void deleteAttenteConfirm(const QString &idAttente, const QString &accountKey);
    void deleteAttente(const QString &idAttente, const QString &accountKey) override;

    // ---- Frame: sections, app bar, drawer, display options, bottom bar ----
    // The guarded controls (the bottom bar's "Client", "Race" and "Soins", the
    // drawer's "Factures", "Paramètres" and "Export CSV (Excel)") run `action` by
    // the account type: at once for "admin" and "autonome", after the
    // administrator password for "public", never for "user" ("Accès refusé") nor
    // for any other type, nor before the session check has answered.
    void accountTypeRules(const std::function<void()> &action);
    // The bottom bar: 0 "Horaire", 1 "Client", 2 "Race", 3 "Soins", 4 "Rappel",
    // 5 the menu of the four lists (onSubListChosen: 6 to 9).
    void _onItemTapped(int index);
    void onSubListChosen(int subListIndex);
    // The add button's tooltip for the section shown ("" where it is hidden), and its action.
    QString getFabTooltip() const;
    bool isFabShown() const;
    void onPressFab();
    void onPressFabRefresh();
    // The view menu of the app bar: "Jour", "Semaine", "Mois".
    void onViewChosen(CalendarViewType view);
    // The drawer (opened by the app bar's menu button).
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    QWidget *drawer() const;
    // The drawer's entries.
    void openInvoicesPage();
    void openDownloadPage();
    void refreshInvoicesAndVersion();
    void openLegendePage();
    QList<StatutInfo> getLegendeList() const { return m_state.statuses; }
    void toggleDisplayOptions();
    // The display options, each written to the local store at once.
    void changeCalendarFontSize(int step);
    void changeCellHeight(int step);
    void setAutomaticHeight(); // "hauteur automatique"
    void setFitToScreen();     // "Ajuster à l'écran"
    void setInfoAbrege(bool on);
    void setGroupRdvDay(bool on);
    void setGroupRdvWeek(bool on);
    void setMapApp(const QString &mapApp);
    static constexpr double kSmallestCalendarFontSize = 6;
    // The badge of the app bar's menu button: unpaid invoices or another version.
    bool isDrawerBadgeShown() const;
    // The invoices page of the salon's parameters (trimmed "idkey" and "token",
    // each percent-encoded as a query value).
    QString invoicesPageUrl() const;
    // The search field of a list section (nullptr for the calendar sections).
    QLineEdit *listSearchField(int section, int subListIndex) const;

    // What the screen shows instead of its data when the service could not be
    // reached (empty when it could).
    QString unreachableMessage() const { return m_unreachableMessage; }
    // Where the calendar section draws its calendar views.
    QWidget *calendarArea() const override { return m_calendarArea; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    LoadingOverlay *calendarOverlay() const override { return m_calendarOverlay; }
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
    void onRefreshPressed();
    void buildFrame();

    // MainScreenContext: what the parts ask of the screen (mainCalendarContext.cpp).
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
    void setCalendarOverlay(bool on) override;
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

    MainCalendarState m_state;
    QString _globalLicenceKey;
    QTimer *m_autoRefreshTimer = nullptr;
    int m_backHandlerId = 0;
    bool m_disposed = false;
    QString m_unreachableMessage;

    QToolButton *m_refreshButton = nullptr;
    QLabel *m_messageLabel = nullptr;
    QWidget *m_calendarArea = nullptr;
    LoadingOverlay *m_calendarOverlay = nullptr;

    // Side lists.
    SideListView *ensureSideListView();
    void syncSideList();
    void requestSideList(SideListKind kind);
    QString sideListSearch(SideListKind kind) const;
    QString sideListFieldText(SideListKind kind) const;
    void onSideListTileTapped(int row);
    void onSideListButtonClicked(int row, int button);
    void showClientMenu(const ClientInfo &client, const QRect &anchor);
    void showAttenteMenu(const AttenteInfo &attente, const QRect &anchor);
    void onDeletionAnswer(const ServiceAnswer &answer);
    SideListView *m_sideListView = nullptr;
    QPointer<QMenu> m_sideListMenu;
    quint64 m_sideListRequest = 0;        // the newest request of the list shown
    quint64 m_mainClientListRequest = 0;  // the empty-text client request last applied
    SideListKind m_sideListRequestedKind{};
    QString m_sideListRequestedText;

    // Frame: sections, app bar, drawer, display options, bottom bar.
    void buildAppBar();
    void buildBottomBar();
    void buildFloatingButtons();
    void buildDrawer();
    void redrawFrame();
    void redrawAppBar();
    void redrawBottomBar();
    void redrawFloatingButtons();
    void redrawDrawer();
    void placeFloatingButtons();
    void onListSearchEdited(int field, const QString &text);
    void onListSearchCleared(int field);
    void writeCellHeight();
    void resizeEvent(QResizeEvent *event) override;
    std::unique_ptr<MainFrameWidgets> m_frame;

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
};
