#pragma once

#include "foundation/navigation.h"
#include "main_screen/mainCalendarState.h"
// Taps, long presses, the details bar, the calendar menus and their actions.
#include "calendar/calendarMenus.h"
#include "calendar/calendarTaps.h"
#include "foundation/notificationBar.h"
class CalendarView;
// Calendar loading, entries, groups and partial refresh.
struct CalendarEntryRules;
struct CalendarLoadingData;
struct CalendarRefreshPatch;
struct CalendarRefreshSpan;
struct CalendarRefreshJob;
class GridPopupMenu;
struct GridPopupMenuItem;

#include <QStringList>

// Side lists.
#include "main_screen/sideListTiles.h"
#include <QPointer>
#include <functional>
#include <optional>

class LoadingOverlay;
// Stacked-entry list, waiting-list dialog and client picker.
#include "foundation/attenteInfo.h"
class ListDialog;
// Frame: sections, app bar, drawer, display options, bottom bar.
#include <memory>
class QLineEdit;
class QResizeEvent;
struct MainFrameWidgets;
// Clipboard and slot actions.
class NotificationBar;
struct NotificationText;
enum class CalendarMenuKind;
class QMenu;
class SideListView;
class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;
struct ServiceAnswer;
struct SmtpConfig;

// The main screen: the calendar of appointments and, behind the bottom bar, the
// side lists, with the app bar and the drawer around them. Opened with the account
// key by the start-up and sign-in screens, it stays open for the whole session.
//
// Opening: the session check, then (once accepted) the salon parameters, the
// statuses and the groomers; the groomers lead to the stored display options and
// to the first calendar load. A timer reloads the calendar every 300 seconds.
class MainCalendar : public Page
{
    Q_OBJECT
public:
    explicit MainCalendar(const QString &accountKey, QWidget *parent = nullptr);
    ~MainCalendar() override;

    MainCalendarState &state() { return m_state; }
    const MainCalendarState &state() const { return m_state; }
    QString accountKey() const { return m_state.accountKey; }
    // The key this screen received, which its editors and a few requests send.
    QString globalLicenceKey() const { return _globalLicenceKey; }
    // The groomer lists handed to editors: the same lists as employeeLists.
    const QStringList &global_listToiletteur() const { return m_state.employeeLists.names; }
    const QStringList &global_listIdToiletteur() const { return m_state.employeeLists.ids; }

    QTimer *autoRefreshTimer() const { return m_autoRefreshTimer; }
    // The period of the refresh timer for screens created from now on (tests).
    static void setAutoRefreshIntervalMs(int milliseconds);
    static constexpr int kAutoRefreshSeconds = 300;

    // Session check, periodic refresh, back action, sign-out.
    void getData_validateLicenseKey();
    bool myInterceptor(bool alreadyConsumed);
    void logout();
    void dispose();

    // Reference data and stored display options.
    void getParamApp();
    void getStatut();
    void getData_fillListToiletteuse();
    void getNbFactureNonPaye(const QString &idkey, const QString &token);
    void getLatestVersion();
    void loadSharedPref();

    // Calendar: the groomer shown, its parameters and the loads.
    void onSelectToiletteuse(const QString &name);
    void setCalendarParam(bool allEmployees);
    void getData_fillCaseHoraire(const QString &date, const QString &idToiletteur);
    void calendarReload();

    // ---- Calendar loading, entries, groups and partial refresh ----
    // Turns an answer's records into the calendar's entries: replacing them all
    // (newList) or adding to them. Records that cannot be shown are left out.
    void fillCalendarFromListCaseHoraire(QList<CaseHoraire> records, bool newList = true);
    // A partial refresh of one groomer's days (the shown groomer, or when all
    // groomers are shown the column of `column`, by default cellEmployeeId), and
    // of the two days and groomers a change left and reached. idCaseHoraire
    // names the changed record. An action whose answer comes later names its
    // column, which a long press meanwhile may have moved cellEmployeeId from.
    void smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                            const QString &dateFin,
                                            const std::optional<QString> &column = std::nullopt);
    void smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                            const QString &newDate, const QString &idToiletteur,
                                            const std::optional<QString> &column = std::nullopt);
    // The column of the groomer at that position of employeeLists ("Tous"
    // excluded) in all-groomers mode; null for another position.
    QWidget *getCalendarView(int index);
    // The calendar section's views: the one-groomer calendar, and the columns'
    // calendars in the order of employeeLists (null / empty before the first load).
    CalendarView *singleCalendarView() const;
    QList<CalendarView *> columnCalendarViews() const;
    // Applies the state to the calendar section: mode, views, settings, and the
    // entries read again (after a change made to the entry lists in place).
    void redrawCalendarSection();
    // What the conversion of records depends on, as the state stands.
    CalendarEntryRules calendarEntryRules() const;

    // Status changes, text messages and reminders. The item operations take the
    // record and the entry id that the menu's dispatcher hands them.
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

    // Receipts: the receipt dialog of an appointment and the preview file.
    void envoyerRecu(const CaseHoraire &record);
    void writeDataAndOpenFile(const QString &fileName, const QString &text);
    // Tests: the mail account of receipts instead of the settings' (nullptr restores it).
    static void setReceiptSmtpConfigForTests(const SmtpConfig *config);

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
    void deleteAttente(const QString &idAttente, const QString &accountKey);

    // ---- Taps, long presses, the details bar, the calendar menus and their actions ----
    // A tap or a long press on a calendar view, with the groomer id of the view
    // (cellEmployeeId is set to it first).
    void onTapCalendar(const CalendarTapDetails &tap, const QString &employeeId);
    void onLongPressCalendar(const CalendarTapDetails &tap, const QString &employeeId);
    // Hands the taps and long presses of `view` to the two above with the groomer
    // id that `employeeId` gives at that moment, and its pointer-downs (global
    // positions) to lastPointerPosition, where the menus open.
    void connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId);
    // The details bar: shown with `content` over the bottom of `context` (this
    // screen when null), replacing the one shown; dismissing a bar that is not
    // there does nothing.
    void showDetailsBar(QWidget *context, const QList<NotificationText> &content);
    void dismissDetailsBar();
    NotificationBar *shownDetailsBar() const;
    // The two texts of the details bar for a record; a missing field shows empty
    // and an unreadable time as "00:00". The left text is also the clipboard's.
    static QString detailsBarLeftText(const CaseHoraire &record);
    static QString detailsBarRightText(const CaseHoraire &record);
    static QList<NotificationText> detailsContent(const CaseHoraire &record);
    // "mardi 14:30": the French weekday and the time of a date-time.
    static QString weekdayToastText(const QDateTime &dateTime);
    // The menus of a long press (anchored at lastPointerPosition).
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
Q_SIGNALS:
    // The calendar asked for an editor (before its opener is called).
    void editorRequested(const CalendarEditorRequest &request);

public:
    // Clipboard: copy, cut and paste of an entry. "Copier" / "Couper" of an entry
    // menu put the pressed entry (pressedEntry and menuRecord) in the clipboard and
    // show the clipboard bar; `menu` is the menu the item was chosen in
    // (Appointment, Group, ClientGroup or Unavailability). "Coller" of any menu,
    // the cell menu's included, is pasteClipboard: the paste at lastTappedDate for
    // cellEmployeeId; an empty clipboard toasts "Aucun RDV dans le presse-papier",
    // except from the unavailability menu, where it does nothing.
    void copyToClipboard(CalendarMenuKind menu, bool cut);
    void pasteClipboard(CalendarMenuKind menu);
    void showBarCopierColler(QWidget *context, const QList<NotificationText> &content);
    void dismissBarCopierColler();
    void clearPressePapier();
    // The paste of appointments (ids each followed by ";") or of one slot at a
    // service date, an "HH:mm" time and a groomer.
    void pasteCaseHoraire(const QString &ids, const QString &date, const QString &time,
                          const QString &idToiletteur);
    void pasteCaseNA(const QString &idCaseHoraire, const QString &date, const QString &time,
                     const QString &idToiletteur);
    NotificationBar *clipboardBar() const;

    // Slot actions of the empty-cell menu, for the cell's day and cellEmployeeId.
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

    // ---- Calendar views and navigation ----
    // "Toiletteurs à afficher": which groomers get a column in all-groomers mode.
    void _showMultiSelectToiletteur();
    // The previous or next period: the calendar's own in single-groomer mode; in
    // all-groomers mode the month, week or day before or after the display date,
    // which lastTappedDate follows.
    void gotoPreviousCalendar();
    void gotoNextCalendar();
    // A French date picker (1900-01-01 to 3000-12-31) opened on today: the date
    // confirmed becomes lastTappedDate and the display date.
    void showJumpToDatePicker();
    void onCalendarViewChanged();
    // The width of this screen's dialogs: the window's width less 140, at most 600.
    int getDialogWidth() const;
    // Every pointer-down over the calendar area (global position): the menus open there.
    void onTapPosition(const QPoint &position);

    // ---- Stacked-entry list, waiting-list dialog and client picker ----
    // The list dialog of a tapped group entry (listDialogMode 777) or cancellation
    // stack (888): `ids` is the entry's entryIdList, `date` its service date.
    static constexpr int kListDialogGroup = 777;
    static constexpr int kListDialogCancellations = 888;
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode);
    // Shows the list dialog titled `title` over listDialogRows (the mode is not used).
    void openListCaseHorairePage(QWidget *context, const QString &title, int mode);
    // One row of the list dialog: its appointment, its position and the mode.
    QWidget *getListTileCaseHoraire(const CaseHoraire &record, int index, int listDialogMode);
    // The waiting list, to book one of its entries at `slotDateTime` for cellEmployeeId.
    void fillListAttenteDialog(const QDateTime &slotDateTime);
    QWidget *getListTileAttenteInfo(const AttenteInfo &record, int index, const QDateTime &slotDateTime);
    // The client picker ("Sélectionner un client"; the title given is not used).
    void openListClientPage(QWidget *context, const QString &title);
    // The picker's search: "" empties the rows and sends nothing.
    void fillClientDialog(const QString &search);
    QWidget *getListTileClientInfo(const AnimalClientInfo &row);
    // The bar of the client chosen for the next appointment, and its removal
    // (which also forgets the choice).
    void showBarAnimalClient(QWidget *context, const QList<NotificationText> &content);
    void dismissBarAnimalClient();
    // The list dialog and the client picker while they are open (tests).
    ListDialog *listDialog() const;
    ListDialog *clientPicker() const;

    // What the screen shows instead of its data when the service could not be
    // reached (empty when it could).
    QString unreachableMessage() const { return m_unreachableMessage; }
    // Where the calendar section draws its calendar views.
    QWidget *calendarArea() const { return m_calendarArea; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    LoadingOverlay *calendarOverlay() const { return m_calendarOverlay; }

    // Applies the state to the widgets.
    void redraw();

    static constexpr auto kAllEmployeesName = "Tous";
    static constexpr auto kAllEmployeesId = "1001";

Q_SIGNALS:
    void redrawn();
    // A full calendar load was asked, with its service date and groomer id.
    void calendarLoadRequested(const QString &date, const QString &idToiletteur);
    void signedOut();

private:
    void initState();
    void onSessionAnswer(const ServiceAnswer &answer);
    void onAutoRefreshTick();
    void showUnreachable(const QString &message);
    void onRefreshPressed();
    void buildFrame();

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

    // Taps, long presses, the details bar, the calendar menus and their actions.
    void tapOnEmptyPlace(const CalendarTapDetails &tap, const QString &employeeId);
    void tapOnEntry(const CalendarTapDetails &tap, const CalendarCaseHoraire &entry, const QString &employeeId);
    void showWeekdayToast(const QDateTime &dateTime);
    CalendarViewType shownView() const;
    void showCalendarMenu(CalendarMenuKind kind);
    void showGroupMenu(const CalendarCaseHoraire &entry, CalendarMenuKind kind);
    void requestEditor(const QString &opener, const QString &id, const QDateTime &dateTime, const QString &employeeId);
    void newAppointmentAt(const QDateTime &dateTime, const QString &employeeId);
    QDateTime menuRecordStart() const;
    void confirmDeletion(const QString &idCaseHoraire);
    bool contactItem(const QString &label, const CaseHoraire &record);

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

    // Stacked-entry list, waiting-list dialog and client picker.
    void onListCaseHoraireStatusItem(const CaseHoraire &record, int index, int listDialogMode, const QString &key);
    void setListCaseHoraireStatus(CaseHoraire record, int index, int listDialogMode, const QString &code);
    void onListCaseHoraireContactItem(const CaseHoraire &record, const QString &key);
    void onListCaseHoraireTapped(const CaseHoraire &record);
    void onListAttenteMenuItem(const AttenteInfo &record, int index, const QString &key);
    void onListAttenteTapped(const AttenteInfo &record, const QDateTime &slotDateTime);
    void onClientPickerMenuItem(const AnimalClientInfo &row, const QString &key);
    void chooseClientPickerRow(const AnimalClientInfo &row);
    void closeListDialog();
    void closeClientPicker();
    void clearOverlayAndRedraw();
    QPointer<ListDialog> m_listDialog;
    QPointer<ListDialog> m_clientPicker;

    // Calendar loading, entries, groups and partial refresh.
    CalendarLoadingData &calendarLoading();
    void ensureCalendarSection();
    void runCalendarPass(quint64 generation, int pass);
    void onCalendarPassAnswer(quint64 generation, int pass, const ServiceAnswer &answer);
    void endCalendarLoad(quint64 generation);
    void runCalendarRefresh(const QString &idCaseHoraire, const QList<CalendarRefreshSpan> &spans);
    void continueCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job);
    void finishCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job);
    void applyCalendarRefreshPatch(const CalendarRefreshPatch &patch);
    void calendarEntriesChanged();
    std::shared_ptr<CalendarLoadingData> m_calendarLoading;
};
