// What the parts of the calendar ask of the main screen: each call goes to the
// part that owns it, or to the screen itself.
#include "main_screen/mainCalendar.h"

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
#include "main_screen/mainFrame.h"
#include "main_screen/referenceData.h"
#include "main_screen/sideLists.h"

#include <QWidget>

#include <algorithm>

int MainCalendar::getDialogWidth() const
{
    return std::clamp(window()->width() - 140, 0, 600);
}

void MainCalendar::afterEachRedraw(QObject *receiver, std::function<void()> then)
{
    connect(this, &MainCalendar::redrawn, receiver, std::move(then));
}

void MainCalendar::notifyCalendarLoadRequested(const QString &date, const QString &idToiletteur)
{
    Q_EMIT calendarLoadRequested(date, idToiletteur);
}

void MainCalendar::requestEditor(const CalendarEditorRequest &request)
{
    Q_EMIT editorRequested(request);
}

// ---- The loader ----------------------------------------------------------

void MainCalendar::onSelectToiletteuse(const QString &name)
{
    m_loader->onSelectToiletteuse(name);
}

void MainCalendar::setCalendarParam(bool allEmployees)
{
    m_loader->setCalendarParam(allEmployees);
}

void MainCalendar::calendarReload()
{
    m_loader->calendarReload();
}

void MainCalendar::getData_fillCaseHoraire(const QString &date, const QString &idToiletteur)
{
    m_loader->getData_fillCaseHoraire(date, idToiletteur);
}

void MainCalendar::smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                                      const QString &dateFin, const std::optional<QString> &column)
{
    m_loader->smartRefreshCalendarByDateInterval(idCaseHoraire, dateDebut, dateFin, column);
}

void MainCalendar::smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                                      const QString &newDate, const QString &idToiletteur,
                                                      const std::optional<QString> &column)
{
    m_loader->smartRefreshCalendarByDateDistinct(idCaseHoraire, oldDate, newDate, idToiletteur, column);
}

void MainCalendar::setCalendarOverlay(bool on, bool redraw)
{
    m_loader->setCalendarOverlay(on, redraw);
}

void MainCalendar::setLoadWindowStart(const QDateTime &start)
{
    m_loader->setLoadWindowStart(start);
}

void MainCalendar::setSelectedEmployee(const QString &name, const QString &id)
{
    m_loader->setSelectedEmployee(name, id);
}

void MainCalendar::resetGroomerEntries()
{
    m_loader->resetGroomerEntries();
}

void MainCalendar::setShownEmployees(const QSet<QString> &names)
{
    m_navigation->setShownEmployees(names);
}

void MainCalendar::setLastTappedDate(const QDateTime &date)
{
    m_gestures->setLastTappedDate(date);
}

// ---- The frame -------------------------------------------------------------

void MainCalendar::showCalendarSection()
{
    m_frame->showCalendarSection();
}

void MainCalendar::setCalendarView(CalendarViewType view)
{
    m_frame->setCalendarView(view);
}

void MainCalendar::applyCalendarMode(bool allEmployees)
{
    m_frame->applyCalendarMode(allEmployees);
}

void MainCalendar::applyStoredDisplayOptions(const StoredDisplayOptions &options)
{
    m_frame->applyStoredDisplayOptions(options);
}

void MainCalendar::takeStoreHandle(bool windowsStore)
{
    if (windowsStore)
        m_state.windowsStore = true;
    else
        m_state.commonStore = true;
}

// ---- The section, the taps and the menus -------------------------------------

void MainCalendar::ensureCalendarSection()
{
    m_navigation->ensureCalendarSection();
}

void MainCalendar::calendarEntriesChanged()
{
    m_navigation->calendarEntriesChanged();
}

void MainCalendar::connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId)
{
    m_gestures->connectCalendarGestures(view, std::move(employeeId));
}

void MainCalendar::dismissDetailsBar()
{
    m_gestures->dismissDetailsBar();
}

void MainCalendar::showMenuCaseHoraire(const CalendarCaseHoraire &entry)
{
    m_menus->showMenuCaseHoraire(entry);
}

void MainCalendar::showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry)
{
    m_menus->showMenuCaseHoraireGroup(entry);
}

void MainCalendar::showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry)
{
    m_menus->showMenuCaseHoraireGroupClient(entry);
}

void MainCalendar::showMenuCellule(const QDateTime &dateTime, const QString &employeeId)
{
    m_menus->showMenuCellule(dateTime, employeeId);
}

// ---- Actions on entries ----------------------------------------------------

void MainCalendar::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut, bool showToast)
{
    m_statusActions->updateStatutCaseHoraire(idCaseHoraire, idStatut, showToast);
}

void MainCalendar::sendSmsConfirmation(const CaseHoraire &record)
{
    m_statusActions->sendSmsConfirmation(record);
}

void MainCalendar::sendSmsSoinsTermines(const CaseHoraire &record)
{
    m_statusActions->sendSmsSoinsTermines(record);
}

void MainCalendar::smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    m_statusActions->smsConfirmationItem(record, idCaseHoraire);
}

void MainCalendar::smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    m_statusActions->smsSoinsTerminesItem(record, idCaseHoraire);
}

void MainCalendar::rappelItem(const CaseHoraire &record, int reminderMode)
{
    m_statusActions->rappelItem(record, reminderMode);
}

bool MainCalendar::groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList)
{
    return m_statusActions->groupStatusItem(label, record, entryIdList);
}

void MainCalendar::envoyerRecu(const CaseHoraire &record)
{
    m_receipts->envoyerRecu(record);
}

void MainCalendar::copyToClipboard(CalendarMenuKind menu, bool cut)
{
    m_clipboard->copyToClipboard(menu, cut);
}

void MainCalendar::pasteClipboard(CalendarMenuKind menu)
{
    m_clipboard->pasteClipboard(menu);
}

// ---- Slot actions ----------------------------------------------------------

void MainCalendar::addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                                         const std::optional<QString> &closing)
{
    m_slotActions->addOuvertureFermeture(cellDate, opening, closing);
}

void MainCalendar::addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                                const std::optional<QString> &closing, const QString &typeCaseHoraire)
{
    m_slotActions->addJourConge(cellDate, opening, closing, typeCaseHoraire);
}

void MainCalendar::updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                                   const QString &typeCaseHoraire, const QString &idToiletteur)
{
    m_slotActions->updateCaseNA_v2(accountKey, start, end, typeCaseHoraire, idToiletteur);
}

void MainCalendar::addNoteJour(const QDateTime &cellDate, const QString &idToiletteur)
{
    m_slotActions->addNoteJour(cellDate, idToiletteur);
}

void MainCalendar::calculateDispo(const QString &idToiletteur, const QString &dateJour)
{
    m_slotActions->calculateDispo(idToiletteur, dateJour);
}

// ---- Dialogs -----------------------------------------------------------------

void MainCalendar::fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode)
{
    m_stackedList->fillListCaseHoraireDialog(ids, date, listDialogMode);
}

void MainCalendar::fillListAttenteDialog(const QDateTime &slotDateTime)
{
    m_waitingList->fillListAttenteDialog(slotDateTime);
}

void MainCalendar::showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows)
{
    m_stackedList->showListDialog(title, rows);
}

void MainCalendar::replaceListDialogRow(int index, QWidget *row)
{
    m_stackedList->replaceListDialogRow(index, row);
}

void MainCalendar::closeListDialog()
{
    m_stackedList->closeListDialog();
}

// ---- The side lists --------------------------------------------------------

QWidget *MainCalendar::getSectionBody(int section)
{
    return m_sideLists->getSectionBody(section);
}

void MainCalendar::onSideListSearchChanged()
{
    m_sideLists->onSideListSearchChanged();
}

void MainCalendar::refreshSideList()
{
    m_sideLists->refreshSideList();
}

void MainCalendar::deleteAttente(const QString &idAttente, const QString &accountKey)
{
    m_sideLists->deleteAttente(idAttente, accountKey);
}

// ---- The frame's controls ----------------------------------------------------

QWidget *MainCalendar::calendarArea() const
{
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

void MainCalendar::gotoPreviousCalendar()
{
    m_navigation->gotoPreviousCalendar();
}

void MainCalendar::gotoNextCalendar()
{
    m_navigation->gotoNextCalendar();
}

void MainCalendar::showJumpToDatePicker()
{
    m_navigation->showJumpToDatePicker();
}

void MainCalendar::showMultiSelectToiletteur()
{
    m_navigation->_showMultiSelectToiletteur();
}

void MainCalendar::onCalendarViewChanged()
{
    m_navigation->onCalendarViewChanged();
}

void MainCalendar::onTapPosition(const QPoint &globalPosition)
{
    m_gestures->onTapPosition(globalPosition);
}

void MainCalendar::openListClientPage(const QString &title)
{
    m_picker->openListClientPage(this, title);
}

void MainCalendar::getNbFactureNonPaye(const QString &idkey, const QString &token)
{
    m_referenceData->getNbFactureNonPaye(idkey, token);
}

void MainCalendar::getLatestVersion()
{
    m_referenceData->getLatestVersion();
}
