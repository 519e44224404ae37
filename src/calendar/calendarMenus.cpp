// The calendar's menus: their tables, and the main screen's operations that
// choose and show them after a long press.
#include "calendar/calendarMenus.h"

#include "calendar/gridPopupMenu.h"
#include "foundation/listDialog.h"
#include "main_screen/mainCalendar.h"

namespace {

using namespace MenuLabel;
namespace G = MenuGlyph;

const QColor kMenuWine = QColor(0xFF94004A);

const CalendarMenuLayout kAppointment{CalendarMenuKind::Appointment, kMenuWine, 4,
                                    {
                                        {nouveauRdv, G::add},
                                        {annuler, G::deleteForever},
                                        {confirmer, G::check},
                                        {smsConf, G::smsFailed},
                                        {clientArrive, G::clientArrived},
                                        {noShow, G::clear},
                                        {inscrit, G::book},
                                        {msgLaisse, G::voicemail},
                                        {soinsTermines, G::message},
                                        {appeler, G::androidPhone},
                                        {sms, G::sms},
                                        {courriel, G::email},
                                        {itineraire, G::navigation},
                                        {ficheClient, G::contacts},
                                        {ficheAnimal, G::animal},
                                        {MenuLabel::envoyerRecu, G::receipt},
                                        {listeAttente, G::list},
                                        {copier, G::copy},
                                        {couper, G::cut},
                                        {coller, G::paste},
                                    }};

const CalendarMenuLayout kReminder{CalendarMenuKind::Reminder, QColor(0xFF993299), 3,
                                 {
                                     {ficheAnimal, G::animal},
                                     {envoyerRappel, G::schedule},
                                     {annulerRappel, G::deleteForever},
                                 }};

const CalendarMenuLayout kOfferedSlot{CalendarMenuKind::OfferedSlot, kMenuWine, 4,
                                    {
                                        {nouveauRdv, G::add},
                                        {modifier, G::openFolder},
                                        {supprimer, G::deleteForever},
                                        {listeAttente, G::list},
                                    }};

const CalendarMenuLayout kUnavailability{CalendarMenuKind::Unavailability, kMenuWine, 3,
                                       {
                                           {ouvrir, G::openFolder},
                                           {annuler, G::deleteForever},
                                           {QString(), 0},
                                           {copier, G::copy},
                                           {couper, G::cut},
                                           {coller, G::paste},
                                       }};

const CalendarMenuLayout kGroup{CalendarMenuKind::Group, QColor(0xFF536DFE), 4,
                              {
                                  {nouveauRdv, G::add},
                                  {annuler, G::deleteForever},
                                  {confirmer, G::check},
                                  {clientArrive, G::clientArrived},
                                  {inscrit, G::book},
                                  {copier, G::copy},
                                  {couper, G::cut},
                                  {coller, G::paste},
                              }};

const CalendarMenuLayout kClientGroup{CalendarMenuKind::ClientGroup, QColor(0xFF3F51B5), 4,
                                    {
                                        {nouveauRdv, G::add},
                                        {annuler, G::deleteForever},
                                        {confirmer, G::check},
                                        {smsConf, G::smsFailed},
                                        {clientArrive, G::clientArrived},
                                        {noShow, G::clear},
                                        {inscrit, G::book},
                                        {msgLaisse, G::voicemail},
                                        {soinsTermines, G::message},
                                        {appeler, G::androidPhone},
                                        {sms, G::sms},
                                        {courriel, G::email},
                                        {ficheClient, G::contacts},
                                        {copier, G::copy},
                                        {couper, G::cut},
                                        {coller, G::paste},
                                        {itineraire, G::navigation},
                                        {QString(), 0},
                                        {QString(), 0},
                                        {QString(), 0},
                                    }};

const CalendarMenuLayout kCell{CalendarMenuKind::Cell, kMenuWine, 3,
                             {
                                 {nouveauRdv, G::today},
                                 {nonDispo, G::doNotDisturb},
                                 {ouvertureFermeture, G::timer},
                                 {vacances, G::sun},
                                 {jourConge, G::thumbUp},
                                 {MenuLabel::pause, G::freeBreakfast},
                                 {diner, G::fastFood},
                                 {horaire, G::today},
                                 {noteDuJour, G::addNote},
                                 {listeAttente, G::list},
                                 {recalculDispos, G::eventAvailable},
                                 {coller, G::paste},
                             }};

} // namespace

QStringList CalendarMenuLayout::labels() const
{
    QStringList result;
    for (const CalendarMenuItemLayout &item : items)
        result.append(item.label);
    return result;
}

const CalendarMenuLayout &calendarMenuLayout(CalendarMenuKind kind)
{
    switch (kind) {
    case CalendarMenuKind::Appointment:
        return kAppointment;
    case CalendarMenuKind::Reminder:
        return kReminder;
    case CalendarMenuKind::OfferedSlot:
        return kOfferedSlot;
    case CalendarMenuKind::Unavailability:
        return kUnavailability;
    case CalendarMenuKind::Group:
        return kGroup;
    case CalendarMenuKind::ClientGroup:
        return kClientGroup;
    case CalendarMenuKind::Cell:
        break;
    }
    return kCell;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<CalendarMenuKind> singleEntryMenuKind(const QString &typeCase)
{
    const std::optional<int> code = wholeNumber(typeCase);
    if (!code || *code == 0)
        return std::nullopt;
    if (*code >= 1)
        return CalendarMenuKind::Appointment;
    if (*code == -98)
        return CalendarMenuKind::Reminder;
    if (*code == -100)
        return CalendarMenuKind::OfferedSlot;
    return CalendarMenuKind::Unavailability;
}

// ---- The main screen's menus ---------------------------------------------

GridPopupMenu *MainCalendar::openCalendarMenu() const
{
    return GridPopupMenu::openMenu(this);
}

void MainCalendar::showCalendarMenu(CalendarMenuKind kind)
{
    const CalendarMenuLayout &menu = calendarMenuLayout(kind);
    QList<GridPopupMenuItem> items;
    items.reserve(menu.items.size());
    for (const CalendarMenuItemLayout &item : menu.items)
        items.append({item.label, item.glyph ? glyphIcon(item.glyph, Qt::white, GridPopupMenu::kIconSize) : QIcon()});
    // A rectangle of 1 by 1 at the last pointer-down.
    const QRect anchor(*m_state.lastPointerPosition, QSize(1, 1));
    const QPointer<MainCalendar> self(this);
    GridPopupMenu::showMenu(
        this, items, menu.background, menu.maxColumns, anchor,
        [self, kind](const GridPopupMenuItem &item) {
            if (!self)
                return;
            switch (kind) {
            case CalendarMenuKind::Appointment:
            case CalendarMenuKind::Reminder:
            case CalendarMenuKind::OfferedSlot:
                self->onClickMenuCaseHoraire(item);
                break;
            case CalendarMenuKind::Unavailability:
                self->onClickMenuCaseNA(item);
                break;
            case CalendarMenuKind::Group:
            case CalendarMenuKind::ClientGroup:
                self->onClickMenuCaseHoraireGroup(item);
                break;
            case CalendarMenuKind::Cell:
                self->onClickMenuCellule(item);
                break;
            }
        },
        [self] {
            if (self)
                self->onPopupMenuDismiss();
        },
        [self](bool shown) {
            if (self)
                self->stateChanged(shown);
        });
}

void MainCalendar::onPopupMenuDismiss()
{
}

void MainCalendar::stateChanged(bool)
{
}

void MainCalendar::showMenuCaseHoraire(const CalendarCaseHoraire &entry)
{
    m_state.menuRecord = entry.caseHoraire ? std::optional<CaseHoraire>(*entry.caseHoraire) : std::nullopt;
    if (!m_state.lastPointerPosition)
        return;
    // A record of no readable kind, or a money line, has no menu.
    const std::optional<CalendarMenuKind> kind =
        singleEntryMenuKind(m_state.menuRecord ? m_state.menuRecord->typeCase.value_or(QString()) : QString());
    if (!kind)
        return;
    m_state.menuEntryId = entry.idCaseHoraire;
    showCalendarMenu(*kind);
}

void MainCalendar::showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry)
{
    showGroupMenu(entry, CalendarMenuKind::Group);
}

void MainCalendar::showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry)
{
    showGroupMenu(entry, CalendarMenuKind::ClientGroup);
}

void MainCalendar::showGroupMenu(const CalendarCaseHoraire &entry, CalendarMenuKind kind)
{
    m_state.menuRecord = entry.caseHoraire ? std::optional<CaseHoraire>(*entry.caseHoraire) : std::nullopt;
    if (!m_state.lastPointerPosition)
        return;
    const std::optional<int> code =
        wholeNumber(m_state.menuRecord ? m_state.menuRecord->typeCase.value_or(QString()) : QString());
    if (!code || *code < 1)
        return;
    m_state.menuEntryId = entry.idCaseHoraire;
    showCalendarMenu(kind);
}

void MainCalendar::showMenuCellule(const QDateTime &dateTime, const QString &employeeId)
{
    m_state.cellEmployeeId = employeeId;
    if (!m_state.lastPointerPosition)
        return;
    m_state.menuCellDate = dateTime;
    showCalendarMenu(CalendarMenuKind::Cell);
}
