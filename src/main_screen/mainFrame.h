#pragma once

#include "calendar/calendarController.h"
#include "calendar/mainCalendarState.h"
#include "records/statutInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FrameContext;
class LoadingOverlay;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;
struct MainFrameWidgets;

// The frame of the main screen: the app bar, the body of the section shown, the
// bottom bar, the floating buttons and the drawer with the legend and the display
// options. Owns their widgets; writes mainSectionIndex, mainSubListIndex,
// savedView, employeeBeforeRappel, listSearchText, listSearchFields,
// displayOptionsOpen and the display options the drawer changes.
class MainFrame : public QObject
{
public:
    explicit MainFrame(FrameContext &context);
    ~MainFrame() override;

    // Builds the frame's widgets into `column`, the screen's layout.
    void build(QVBoxLayout *column);
    // Applies the state to the widgets.
    void redraw();
    // The screen was resized: the floating buttons follow, and a turn between
    // portrait and landscape redraws.
    void onResized();

    // ---- Sections ----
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
    // The back action on another section, and "Horaire": the calendar section
    // in the view it showed last (savedView), for "Tous" again when "Rappel"
    // showed the session's groomer in its place.
    void backToCalendarSection();
    // The calendar section, without a change of view.
    void showCalendarSection();
    // The calendar's view, in the state and on the calendar controller; on the
    // calendar section, also the view it comes back in (savedView).
    void setCalendarView(CalendarViewType view);
    // The cell height and interval for one groomer's calendar or all groomers'.
    void applyCalendarMode(bool allEmployees);
    // The display options read from the local store at opening.
    void applyStoredDisplayOptions(const StoredDisplayOptions &options);

    // ---- Floating buttons ----
    // The add button's tooltip for the section shown ("" where it is hidden), and its action.
    QString getFabTooltip() const;
    bool isFabShown() const;
    void onPressFab();
    void onPressFabRefresh();

    // ---- App bar ----
    // The view menu of the app bar: "Jour", "Semaine", "Mois".
    void onViewChosen(CalendarViewType view);
    // The badge of the app bar's menu button: unpaid invoices (where "Factures"
    // shows) or another version.
    bool isDrawerBadgeShown() const;
    // "Factures" is hidden for the account (setting invoicesHiddenAccountKey).
    bool isFacturesHidden() const;
    // The app bar of a section (and of mainSubListIndex on section 5), brought up
    // to date: the calendar's on sections 0 and 4, a list's search field on the
    // list sections, none (nullptr) for a value that has none.
    QWidget *getAppBar(int section);
    // The search field of a list section (nullptr for the calendar sections).
    QLineEdit *listSearchField(int section, int subListIndex) const;
    // The search text of the client (1) or breed (2) list becomes the text of its field.
    void takeSearchFieldText(int section);

    // ---- Drawer ----
    void openDrawer();
    bool isDrawerOpen() const;
    QWidget *drawer() const;
    void openInvoicesPage();
    void openDownloadPage();
    void refreshInvoicesAndVersion();
    void openLegendePage();
    QList<StatutInfo> getLegendeList() const;
    void toggleDisplayOptions();
    // The invoices page of the salon's parameters (trimmed "idkey" and "token",
    // each percent-encoded as a query value).
    QString invoicesPageUrl() const;

    // ---- Display options, each written to the local store at once ----
    void changeCalendarFontSize(int step);
    void changeCellHeight(int step);
    void setAutomaticHeight(); // "hauteur automatique"
    void setFitToScreen();     // "Ajuster à l'écran"
    void setInfoAbrege(bool on);
    void setGroupRdvDay(bool on);
    void setGroupRdvWeek(bool on);
    void setMapApp(const QString &mapApp);
    // What "Légende" says when the statuses could not be loaded, and its button.
    static constexpr auto kStatusesFailedText = "Les statuts n'ont pas pu être chargés : la légende est incomplète.";
    static constexpr auto kStatusesRetryText = "RÉESSAYER";
    static constexpr double kSmallestCalendarFontSize = 6;

    // ---- Widgets the screen and its parts use ----
    QWidget *calendarArea() const { return m_calendarArea; }
    LoadingOverlay *calendarOverlay() const { return m_calendarOverlay; }
    QToolButton *refreshButton() const { return m_refreshButton; }

private:
    void buildAppBar();
    void buildBottomBar();
    void buildFloatingButtons();
    void buildDrawer();
    void redrawAppBar();
    void redrawBottomBar();
    void redrawFloatingButtons();
    void redrawDrawer();
    void placeFloatingButtons();
    // savedView := currentView while the calendar section shows.
    void keepShownView();
    // The notification bars of the screen (details, clipboard, chosen client)
    // rest above the bottom bar; the body ends above them and the floating
    // buttons follow them upwards.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchBars();
    void onListSearchEdited(int field, const QString &text);
    void onListSearchCleared(int field);
    void writeCellHeight();

    FrameContext &m_ctx;
    std::unique_ptr<MainFrameWidgets> m_w;
    QToolButton *m_refreshButton = nullptr;
    QLabel *m_messageLabel = nullptr;
    QWidget *m_calendarArea = nullptr;
    QWidget *m_barsRoom = nullptr;
    LoadingOverlay *m_calendarOverlay = nullptr;
    bool m_barsScanPending = false;
};
