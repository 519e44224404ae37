#pragma once

#include "foundation/navigation.h"
#include "main_screen/mainCalendarState.h"

#include <QStringList>

class LoadingOverlay;
class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;
struct ServiceAnswer;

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
};
