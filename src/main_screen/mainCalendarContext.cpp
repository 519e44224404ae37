// What the parts of the calendar ask of the main screen: each call goes to the
// part that owns it, or to the screen itself.
#include "main_screen/mainCalendarContext.h"

#include "calendar/calendarGestures.h"
#include "calendar/calendarLoader.h"
#include "calendar/calendarNavigation.h"
#include "calendar/clientPicker.h"
#include "calendar/clipboard.h"
#include "calendar/listAttenteDialog.h"
#include "calendar/listCaseHoraireDialog.h"
#include "calendar/menuActions.h"
#include "calendar/receipts.h"
#include "calendar/slotActions.h"
#include "calendar/statusActions.h"
#include "main_screen/editorOpeners.h"
#include "main_screen/mainFrame.h"
#include "main_screen/referenceData.h"
#include "main_screen/sideLists.h"

#include <QWidget>

#include <algorithm>

// Takes the top-level window's width less a 140-pixel margin and clamps it to the range 0 to 600.
// A 1000-pixel window gives 860, clamped to 600; a 500-pixel one gives 360; a 100-pixel one gives
// -40, clamped to 0. The bounds 0 and 600 meet std::clamp's requirement that the low bound not
// exceed the high one.
int MainCalendar::getDialogWidth() const
{
    return std::clamp(window()->width() - 140, 0, 600);
}

// Each call adds one more connection to the screen's redrawn signal, so calling it twice for the
// same receiver runs then twice per redraw. The receiver is the connection's context object: Qt
// drops the connection when the receiver is destroyed and runs the function in the receiver's
// thread. A part can therefore pass itself to stop hearing redraws once it is gone.
void MainCalendar::Links::afterEachRedraw(QObject *receiver, std::function<void()> then)
{
    QObject::connect(&m_screen, &MainCalendar::redrawn, receiver, std::move(then));
}

// Only announces the load through the screen's signal and loads nothing itself; whatever is
// connected to calendarLoadRequested decides what happens.
void MainCalendar::Links::notifyCalendarLoadRequested(const QString &date, const QString &idToiletteur)
{
    Q_EMIT m_screen.calendarLoadRequested(date, idToiletteur);
}

// Hands the status answer's success flag to the loader unchanged.
void MainCalendar::Links::statusesAnswered(bool loaded)
{
    m_screen.m_loader->onStatusesAnswered(loaded);
}

// The signal goes out before the opener is called, so slots connected directly to editorRequested
// run while no editor for this request has been opened yet; swapping the two lines would reverse
// that for them.
void MainCalendar::Links::requestEditor(const EditorRequest &request)
{
    Q_EMIT m_screen.editorRequested(request);
    m_screen.m_openers->open(request);
}

void MainCalendar::Links::dismissBarAnimalClient()
{
    m_screen.m_picker->dismissBarAnimalClient();
}

void MainCalendar::Links::takeSearchFieldText(int section)
{
    m_screen.m_frame->takeSearchFieldText(section);
}

// The salon parameters are fetched by the reference data part. Like every forwarder here, it
// dereferences the part's pointer unchecked, so it must only be called while the screen's parts
// exist.
void MainCalendar::Links::getParamApp()
{
    m_screen.m_referenceData->getParamApp();
}

// ---- The loader ----------------------------------------------------------

void MainCalendar::Links::onSelectToiletteuseId(const QString &id)
{
    m_screen.m_loader->onSelectToiletteuseId(id);
}

void MainCalendar::Links::setCalendarParam(bool allEmployees)
{
    m_screen.m_loader->setCalendarParam(allEmployees);
}

void MainCalendar::Links::calendarReload()
{
    m_screen.m_loader->calendarReload();
}

void MainCalendar::Links::calendarReloadForView()
{
    m_screen.m_loader->calendarReloadForView();
}

void MainCalendar::Links::getData_fillCaseHoraire(const QString &date, const QString &idToiletteur)
{
    m_screen.m_loader->getData_fillCaseHoraire(date, idToiletteur);
}

// Both smart refreshes pass their optional column through as given; an empty optional reaches the
// loader empty and is not replaced by a default.
void MainCalendar::Links::smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                                      const QString &dateFin, const std::optional<QString> &column)
{
    m_screen.m_loader->smartRefreshCalendarByDateInterval(idCaseHoraire, dateDebut, dateFin, column);
}

void MainCalendar::Links::smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                                      const QString &newDate, const QString &idToiletteur,
                                                      const std::optional<QString> &column)
{
    m_screen.m_loader->smartRefreshCalendarByDateDistinct(idCaseHoraire, oldDate, newDate, idToiletteur, column);
}

void MainCalendar::Links::setCalendarOverlay(bool on, bool redraw)
{
    m_screen.m_loader->setCalendarOverlay(on, redraw);
}

void MainCalendar::Links::setLoadWindowStart(const QDateTime &start)
{
    m_screen.m_loader->setLoadWindowStart(start);
}

void MainCalendar::Links::setSelectedEmployee(const QString &name, const QString &id)
{
    m_screen.m_loader->setSelectedEmployee(name, id);
}

void MainCalendar::Links::resetGroomerEntries()
{
    m_screen.m_loader->resetGroomerEntries();
}

// Unlike the calls above it, the shown employees go to the navigation rather than the loader, and
// the last tapped date below goes to the gestures part.
void MainCalendar::Links::setShownEmployees(const QSet<QString> &names)
{
    m_screen.m_navigation->setShownEmployees(names);
}

void MainCalendar::Links::setLastTappedDate(const QDateTime &date)
{
    m_screen.m_gestures->setLastTappedDate(date);
}

// ---- The frame -------------------------------------------------------------

void MainCalendar::Links::showCalendarSection()
{
    m_screen.m_frame->showCalendarSection();
}

void MainCalendar::Links::setCalendarView(CalendarViewType view)
{
    m_screen.m_frame->setCalendarView(view);
}

void MainCalendar::Links::applyCalendarMode(bool allEmployees)
{
    m_screen.m_frame->applyCalendarMode(allEmployees);
}

void MainCalendar::Links::applyStoredDisplayOptions(const StoredDisplayOptions &options)
{
    m_screen.m_frame->applyStoredDisplayOptions(options);
}

// Raises one of two flags in the shared state and never lowers either: true sets windowsStore and
// false sets commonStore. Calls made with both values therefore leave both flags true.
void MainCalendar::Links::takeStoreHandle(bool windowsStore)
{
    if (windowsStore)
        m_screen.m_state.windowsStore = true;
    else
        m_screen.m_state.commonStore = true;
}

// ---- The section, the taps and the menus -------------------------------------

void MainCalendar::Links::ensureCalendarSection()
{
    m_screen.m_navigation->ensureCalendarSection();
}

// Sends one change of entries to three parts in a fixed order: the navigation first, then the
// gestures and the clipboard. Each of the last two re-follows the entry it keeps after the
// navigation has handled the change.
void MainCalendar::Links::calendarEntriesChanged()
{
    m_screen.m_navigation->calendarEntriesChanged();
    m_screen.m_gestures->followDetailsEntry();
    m_screen.m_clipboard->followClipboardEntry();
}

// The view pointer is passed as given, and the employee-id function is moved into the gestures
// part without being called here.
void MainCalendar::Links::connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId)
{
    m_screen.m_gestures->connectCalendarGestures(view, std::move(employeeId));
}

void MainCalendar::Links::dismissDetailsBar()
{
    m_screen.m_gestures->dismissDetailsBar();
}

void MainCalendar::Links::showMenuCaseHoraire(const CalendarCaseHoraire &entry)
{
    m_screen.m_menus->showMenuCaseHoraire(entry);
}

void MainCalendar::Links::showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry)
{
    m_screen.m_menus->showMenuCaseHoraireGroup(entry);
}

void MainCalendar::Links::showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry)
{
    m_screen.m_menus->showMenuCaseHoraireGroupClient(entry);
}

void MainCalendar::Links::showMenuCellule(const QDateTime &dateTime, const QString &employeeId)
{
    m_screen.m_menus->showMenuCellule(dateTime, employeeId);
}

// ---- Actions on entries ----------------------------------------------------

void MainCalendar::Links::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut)
{
    m_screen.m_statusActions->updateStatutCaseHoraire(idCaseHoraire, idStatut);
}

// The landed callback is moved, not copied, into the status actions, which decide whether and when
// it runs with the stored record.
void MainCalendar::Links::changeShownStatus(const CaseHoraire &shown, const QString &idStatut,
                                            std::function<void(const CaseHoraire &stored)> landed)
{
    m_screen.m_statusActions->changeShownStatus(shown, idStatut, std::move(landed));
}

// Forwards under a different name: the status actions' runTextItem receives the item, the shown
// entry and the callback.
void MainCalendar::Links::textItemOfShown(SmsItem item, const CaseHoraire &shown,
                                          std::function<void(const CaseHoraire &stored)> landed)
{
    m_screen.m_statusActions->runTextItem(item, shown, std::move(landed));
}

void MainCalendar::Links::smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    m_screen.m_statusActions->smsConfirmationItem(record, idCaseHoraire);
}

void MainCalendar::Links::smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    m_screen.m_statusActions->smsSoinsTerminesItem(record, idCaseHoraire);
}

void MainCalendar::Links::rappelItem(const CaseHoraire &record, int reminderMode)
{
    m_screen.m_statusActions->rappelItem(record, reminderMode);
}

// The only action in this group with a result; the status actions' boolean is returned as is.
bool MainCalendar::Links::groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList)
{
    return m_screen.m_statusActions->groupStatusItem(label, record, entryIdList);
}

void MainCalendar::Links::envoyerRecu(const CaseHoraire &record)
{
    m_screen.m_receipts->envoyerRecu(record);
}

void MainCalendar::Links::copyToClipboard(CalendarMenuKind menu, bool cut)
{
    m_screen.m_clipboard->copyToClipboard(menu, cut);
}

void MainCalendar::Links::pasteClipboard(CalendarMenuKind menu)
{
    m_screen.m_clipboard->pasteClipboard(menu);
}

// ---- Slot actions ----------------------------------------------------------

void MainCalendar::Links::addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                                         const std::optional<QString> &closing)
{
    // Forwards the optional opening and closing times as given, so an absent one stays absent for
    // the slot actions.
    m_screen.m_slotActions->addOuvertureFermeture(cellDate, opening, closing);
}

void MainCalendar::Links::addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                                const std::optional<QString> &closing, const QString &typeCaseHoraire)
{
    m_screen.m_slotActions->addJourConge(cellDate, opening, closing, typeCaseHoraire);
}

void MainCalendar::Links::updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                                   const QString &typeCaseHoraire, const QString &idToiletteur)
{
    // The account key comes from the caller, not from the screen's state, so the slot actions send
    // whichever key they are given.
    m_screen.m_slotActions->updateCaseNA_v2(accountKey, start, end, typeCaseHoraire, idToiletteur);
}

void MainCalendar::Links::addNoteJour(const QDateTime &cellDate, const QString &idToiletteur)
{
    m_screen.m_slotActions->addNoteJour(cellDate, idToiletteur);
}

void MainCalendar::Links::calculateDispo(const QString &idToiletteur, const QString &dateJour)
{
    m_screen.m_slotActions->calculateDispo(idToiletteur, dateJour);
}

// ---- Dialogs -----------------------------------------------------------------

void MainCalendar::Links::fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode)
{
    // m_stackedList serves four calls here: filling, showing, replacing a row and closing. The
    // waiting list is a separate dialog part.
    m_screen.m_stackedList->fillListCaseHoraireDialog(ids, date, listDialogMode);
}

void MainCalendar::Links::fillListAttenteDialog(const QDateTime &slotDateTime)
{
    m_screen.m_waitingList->fillListAttenteDialog(slotDateTime);
}

void MainCalendar::Links::showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows)
{
    m_screen.m_stackedList->showListDialog(title, rows);
}

void MainCalendar::Links::replaceListDialogRow(int index, QWidget *row)
{
    m_screen.m_stackedList->replaceListDialogRow(index, row);
}

void MainCalendar::Links::closeListDialog()
{
    m_screen.m_stackedList->closeListDialog();
}

// ---- The side lists --------------------------------------------------------

QWidget *MainCalendar::Links::getSectionBody(int section)
{
    return m_screen.m_sideLists->getSectionBody(section);
}

void MainCalendar::Links::onSideListSearchChanged()
{
    m_screen.m_sideLists->onSideListSearchChanged();
}

void MainCalendar::Links::refreshSideList()
{
    m_screen.m_sideLists->refreshSideList();
}

void MainCalendar::Links::deleteAttente(const QString &idAttente, const QString &accountKey,
                                        std::function<void(const DeletionOutcome &)> then)
{
    // The outcome callback is moved into the side lists part, and the account key is passed
    // through from the caller, as in updateCaseNA_v2.
    m_screen.m_sideLists->deleteAttente(idAttente, accountKey, std::move(then));
}

// ---- The frame's controls ----------------------------------------------------

QWidget *MainCalendar::calendarArea() const
{
    // Returns null before the frame is made and after it is gone, so callers of these three
    // accessors must check the result; while the frame exists, its own widget is returned.
    return m_frame ? m_frame->calendarArea() : nullptr;
}

LoadingOverlay *MainCalendar::calendarOverlay() const
{
    return m_frame ? m_frame->calendarOverlay() : nullptr;
}

QToolButton *MainCalendar::refreshButton() const
{
    return m_frame ? m_frame->refreshButton() : nullptr;
}

void MainCalendar::Links::gotoPreviousCalendar()
{
    m_screen.m_navigation->gotoPreviousCalendar();
}

void MainCalendar::Links::gotoNextCalendar()
{
    m_screen.m_navigation->gotoNextCalendar();
}

void MainCalendar::Links::showJumpToDatePicker()
{
    m_screen.m_navigation->showJumpToDatePicker();
}

void MainCalendar::Links::showMultiSelectToiletteur()
{
    // Forwards to the navigation's _showMultiSelectToiletteur, whose name differs from this one.
    m_screen.m_navigation->_showMultiSelectToiletteur();
}

void MainCalendar::Links::onCalendarViewChanged()
{
    m_screen.m_navigation->onCalendarViewChanged();
}

void MainCalendar::Links::onTapPosition(const QPoint &globalPosition)
{
    m_screen.m_gestures->onTapPosition(globalPosition);
}

void MainCalendar::Links::openListClientPage(const QString &title)
{
    // The picker receives the screen itself as its first argument, along with the title.
    m_screen.m_picker->openListClientPage(&m_screen, title);
}

void MainCalendar::Links::getNbFactureNonPaye(const QString &idkey, const QString &token)
{
    // The id key and token are passed through unchanged; neither is read from the state here.
    m_screen.m_referenceData->getNbFactureNonPaye(idkey, token);
}

void MainCalendar::Links::getLatestVersion()
{
    m_screen.m_referenceData->getLatestVersion();
}

void MainCalendar::Links::getStatut()
{
    m_screen.m_referenceData->getStatut();
}
