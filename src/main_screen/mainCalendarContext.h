/*
 * Implements the frame context that the screen's parts call, and holds nothing but a reference to
 * the MainCalendar that owns it through m_links. Because it is nested in MainCalendar, it reaches
 * the screen's private members directly. The short calls are answered inline from those members:
 * state, key, disposed flag, redraw and the unreachable message. The others are only declared here
 * and are defined in mainCalendarContext.cpp, where nearly all go to one part each. The parts
 * therefore depend on FrameContext alone, and the screen's own data and its parts are reached
 * through one object.
 */
#pragma once

#include "main_screen/frameContext.h"
#include "main_screen/mainCalendar.h"

// The context of the main screen's parts: what they ask of the screen. Each call
// goes to the part that owns it, or to the screen itself.
class MainCalendar::Links final : public FrameContext
{
public:
    // Only stores the reference and reads nothing from the screen, so it can be built before the
    // screen's parts exist.
    explicit Links(MainCalendar &screen)
        : m_screen(screen)
    {
    }

    // Both overloads hand out the screen's own m_state by reference, so every part reads and
    // changes the one shared state rather than a copy.
    MainCalendarState &state() override { return m_screen.m_state; }
    const MainCalendarState &state() const override { return m_screen.m_state; }
    QString globalLicenceKey() const override { return m_screen._globalLicenceKey; }
    // Returns the screen itself as a QWidget; the pointer stays valid as long as the screen, which
    // also owns this object.
    QWidget *host() override { return &m_screen; }
    // Reads the screen's m_disposed flag directly; it is false from construction until the screen
    // sets it.
    bool isDisposed() const override { return m_screen.m_disposed; }
    void redraw() override { m_screen.redraw(); }
    // Gives the same value as the screen's own accessor: the window width less 140, kept within 0
    // to 600.
    int getDialogWidth() const override { return m_screen.getDialogWidth(); }
    // These two reach private screen methods, which parts could not call on MainCalendar itself.
    void showUnreachable(const QString &message) override { m_screen.showUnreachable(message); }
    void clearUnreachable() override { m_screen.clearUnreachable(); }
    QWidget *calendarArea() const override { return m_screen.calendarArea(); }
    LoadingOverlay *calendarOverlay() const override { return m_screen.calendarOverlay(); }
    QString unreachableMessage() const override { return m_screen.unreachableMessage(); }
    // onRefreshPressed is private on the screen, so parts reach it only through this call.
    void onRefreshPressed() override { m_screen.onRefreshPressed(); }
    void logout() override { m_screen.logout(); }
    // Declared here but defined in the .cpp, like every call below. Most of them forward to a
    // single part, but takeStoreHandle sets a flag in the state and calendarEntriesChanged
    // notifies three parts.
    void takeStoreHandle(bool windowsStore) override;
    void afterEachRedraw(QObject *receiver, std::function<void()> then) override;
    void onSelectToiletteuseId(const QString &id) override;
    void setCalendarParam(bool allEmployees) override;
    void calendarReload() override;
    void calendarReloadForView() override;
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
    void notifyCalendarLoadRequested(const QString &date, const QString &idToiletteur) override;
    void statusesAnswered(bool loaded) override;
    void ensureCalendarSection() override;
    void calendarEntriesChanged() override;
    void connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId) override;
    void dismissDetailsBar() override;
    void showMenuCaseHoraire(const CalendarCaseHoraire &entry) override;
    void showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry) override;
    void showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry) override;
    void showMenuCellule(const QDateTime &dateTime, const QString &employeeId) override;
    // Emits the screen's editorRequested before asking the editor openers, so listeners hear of a
    // request first.
    void requestEditor(const EditorRequest &request) override;
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut) override;
    void changeShownStatus(const CaseHoraire &shown, const QString &idStatut,
                           std::function<void(const CaseHoraire &stored)> landed) override;
    void textItemOfShown(SmsItem item, const CaseHoraire &shown,
                         std::function<void(const CaseHoraire &stored)> landed) override;
    void smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire) override;
    void smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire) override;
    void rappelItem(const CaseHoraire &record, int reminderMode) override;
    // Returns the status actions' result unchanged.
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
    void deleteAttente(const QString &idAttente, const QString &accountKey,
                       std::function<void(const DeletionOutcome &)> then) override;
    // Returns whatever widget the side lists give for the section.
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
    void getParamApp() override;
    void getStatut() override;
    void dismissBarAnimalClient() override;
    void takeSearchFieldText(int section) override;


private:
    // Being a reference, it is set once in the constructor and never reseated; the screen must
    // outlive this object, which holds because the screen owns it.
    MainCalendar &m_screen;
};
