#pragma once

#include "calendar/calendarTaps.h"
#include "calendar/editorRequest.h"
#include "calendar/mainCalendarState.h"
#include "widgets/navigation.h"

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
class EditorOpeners;
class ListAttenteDialog;
class ListCaseHoraireDialog;
class LoadingOverlay;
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
// through the screen's context (MainCalendar::Links).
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
    // The groomers' names handed to editors: the same list as employeeLists.
    const QStringList &global_listToiletteur() const { return m_state.employeeLists.names; }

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
    // The openers of the editors.
    EditorOpeners &editorOpeners() const { return *m_openers; }

    // Session check, periodic refresh, back action, sign-out.
    void getData_validateLicenseKey();
    bool myInterceptor(bool alreadyConsumed);
    // Sign-out; editors with unsaved edits are asked first.
    void logout();
    void dispose();

    // What the screen shows instead of its data when the service could not be
    // reached, else that the salon's parameters could not be loaded (empty when
    // all came).
    QString unreachableMessage() const;
    static constexpr auto kParamAppFailedText = "Les paramètres du salon n'ont pas pu être chargés. Réessayez plus tard.";
    // Where the calendar section draws its calendar views, the loading overlay
    // above it, the refresh button (the frame's).
    QWidget *calendarArea() const;
    LoadingOverlay *calendarOverlay() const;
    QToolButton *refreshButton() const;
    int getDialogWidth() const;

    // Applies the state to the widgets.
    void redraw();

    static constexpr auto kAllGroomersLabel = ::kAllGroomersLabel;
    static constexpr auto kAllGroomersId = ::kAllGroomersId;

Q_SIGNALS:
    void redrawn();
    // A full calendar load was asked, with its service date and groomer id.
    void calendarLoadRequested(const QString &date, const QString &idToiletteur);
    // A part asked for an editor (before its opener is called).
    void editorRequested(const EditorRequest &request);
    void signedOut();

private:
    void initState();
    void onSessionAnswer(const ServiceAnswer &answer);
    // The session was refused: the sign-in screen, once the editors open over
    // this screen were saved or left (kept ones postpone it until they close).
    void endRefusedSession();
    void signOut();
    void closePagesAbove();
    void onAutoRefreshTick();
    void buildFrame();
    void onRefreshPressed();

    void showUnreachable(const QString &message);
    void clearUnreachable();

    // What the parts ask of the screen (mainCalendarContext.h): each call goes to
    // the part that owns it, or to the screen itself.
    class Links;
    std::unique_ptr<Links> m_links;

    MainCalendarState m_state;
    QString _globalLicenceKey;
    QTimer *m_autoRefreshTimer = nullptr;
    int m_backHandlerId = 0;
    bool m_disposed = false;
    bool m_signingOut = false; // a sign-out is under way
    bool m_sessionRefused = false; // the sign-in screen follows the editors left open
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
    std::unique_ptr<EditorOpeners> m_openers;
};
