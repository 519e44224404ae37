// The calendar's menus: their tables, and the main screen's operations that
// choose and show them after a long press.
#include "calendar/calendarMenus.h"


namespace {

using namespace MenuLabel;
namespace G = MenuGlyph;

// The background shared by the appointment, offered-slot, unavailability and cell menus. The
// reminder, group and client-group menus each give their own colour.
const QColor kMenuWine = QColor(0xFF94004A);

// A status or receipt item, as the one table gives it.
CalendarMenuItemLayout item(const StatusMenuItem &status)
{
    // Takes the label and glyph from the status table as they stand. The label is also the
    // action's key, so a status item here matches the text its dispatcher compares with.
    return {status.label, status.glyph};
}

// Twenty items in at most four columns, so five rows in this order. The status changes sit between
// "Nouveau RDV" and the contact actions.
const CalendarMenuLayout kAppointment{CalendarMenuKind::Appointment, kMenuWine, 4,
                                    {
                                        {nouveauRdv, G::add},
                                        item(StatusMenu::annuler),
                                        item(StatusMenu::confirmer),
                                        item(StatusMenu::smsConfirmation),
                                        item(StatusMenu::clientArrive),
                                        item(StatusMenu::noShow),
                                        item(StatusMenu::inscrit),
                                        item(StatusMenu::msgLaisse),
                                        item(StatusMenu::soinsTermines),
                                        {appeler, G::androidPhone},
                                        {sms, G::sms},
                                        {courriel, G::email},
                                        {itineraire, G::navigation},
                                        {ficheClient, G::contacts},
                                        {ficheAnimal, G::animal},
                                        item(StatusMenu::recu),
                                        {listeAttente, G::list},
                                        {copier, G::copy},
                                        {couper, G::cut},
                                        {coller, G::paste},
                                    }};

// Three items in three columns: one row.
const CalendarMenuLayout kReminder{CalendarMenuKind::Reminder, QColor(0xFF993299), 3,
                                 {
                                     {ficheAnimal, G::animal},
                                     {envoyerRappel, G::schedule},
                                     {annulerRappel, G::deleteForever},
                                 }};

// Four items in four columns: one row.
const CalendarMenuLayout kOfferedSlot{CalendarMenuKind::OfferedSlot, kMenuWine, 4,
                                    {
                                        {nouveauRdv, G::add},
                                        {modifier, G::openFolder},
                                        {supprimer, G::deleteForever},
                                        {listeAttente, G::list},
                                    }};

// The empty place (no label, glyph 0) pads the first row after the two actions. With three
// columns, copy, cut and paste then fill the second row together.
const CalendarMenuLayout kUnavailability{CalendarMenuKind::Unavailability, kMenuWine, 3,
                                       {
                                           {ouvrir, G::openFolder},
                                           {annuler, G::deleteForever},
                                           {QString(), 0},
                                           {copier, G::copy},
                                           {couper, G::cut},
                                           {coller, G::paste},
                                       }};

// Eight items in four columns: two rows, the status changes first and the clipboard actions last.
const CalendarMenuLayout kGroup{CalendarMenuKind::Group, QColor(0xFF536DFE), 4,
                              {
                                  {nouveauRdv, G::add},
                                  item(StatusMenu::annuler),
                                  item(StatusMenu::confirmer),
                                  item(StatusMenu::clientArrive),
                                  item(StatusMenu::inscrit),
                                  {copier, G::copy},
                                  {couper, G::cut},
                                  {coller, G::paste},
                              }};

// Seventeen items and three empty places, twenty in all. With four columns, the empty places fill
// the fifth row after "Itinéraire".
const CalendarMenuLayout kClientGroup{CalendarMenuKind::ClientGroup, QColor(0xFF3F51B5), 4,
                                    {
                                        {nouveauRdv, G::add},
                                        item(StatusMenu::annuler),
                                        item(StatusMenu::confirmer),
                                        item(StatusMenu::smsConfirmation),
                                        item(StatusMenu::clientArrive),
                                        item(StatusMenu::noShow),
                                        item(StatusMenu::inscrit),
                                        item(StatusMenu::msgLaisse),
                                        item(StatusMenu::soinsTermines),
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

// Twelve items in three columns: four rows. "Nouveau RDV" and "Horaire" share the same glyph.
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

// Gives one label per item, in item order, with empty places as empty strings. An index in this
// list is therefore the same index in items.
QStringList CalendarMenuLayout::labels() const
{
    QStringList result;
    for (const CalendarMenuItemLayout &item : items)
        result.append(item.label);
    return result;
}

// Returns a reference to one of the tables above, which live as long as the program. Cell, and any
// value the switch does not name, falls through to the cell menu after the switch.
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

// Trims the text before reading it. For example, " -98 " gives -98, while "", "12a" and a number
// too large for an int give nothing, since toInt then reports failure.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Only the record kind decides the menu. For example, "3" gives the appointment menu, "-98" the
// reminder, "-100" the offered slot, and "-5" the unavailability menu; "0" and "abc" give nothing.
std::optional<CalendarMenuKind> singleEntryMenuKind(const QString &typeCase)
{
    const std::optional<int> code = wholeNumber(typeCase);
    // Zero is ruled out first, so the test for 1 or more below and the negative cases never see
    // it.
    if (!code || *code == 0)
        return std::nullopt;
    if (*code >= 1)
        return CalendarMenuKind::Appointment;
    if (*code == -98)
        return CalendarMenuKind::Reminder;
    if (*code == -100)
        return CalendarMenuKind::OfferedSlot;
    // Every negative code not named above ends here, -2000 and -2001 included. The group menus are
    // therefore never returned by this function.
    return CalendarMenuKind::Unavailability;
}
