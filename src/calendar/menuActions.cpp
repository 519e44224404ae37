// What the items of the calendar's menus do: one dispatcher per menu family,
// each comparing the chosen item's label with the labels it knows.
#include "calendar/calendarEntries.h"
#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "calendar/menuActions.h"
#include "messaging/receiptSending.h"
#include "messaging/smsRules.h"
#include "messaging/statusLabels.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"

namespace {

using namespace MenuLabel;

// The standard text form of a date-time, as the slot actions read it.
QString dateTimeText(const QDateTime &dateTime)
{
    // The text form has milliseconds, "yyyy-MM-dd HH:mm:ss.zzz", so a cell at half past twelve
    // reads as its day followed by "12:30:00.000"; the pause and lunch actions below send both
    // ends in this form.
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// ---- The menus of a long press ----------------------------------------

GridPopupMenu *MenuActions::openCalendarMenu() const
{
    return GridPopupMenu::openMenu(m_ctx.host());
}

void MenuActions::showCalendarMenu(CalendarMenuKind kind)
{
    // Every caller has already checked lastPointerPosition, which is dereferenced for the anchor
    // without a check. Items without a glyph get an empty icon; the rest are drawn white at the
    // menu's icon size.
    const CalendarMenuLayout &menu = calendarMenuLayout(kind);
    QList<GridPopupMenuItem> items;
    items.reserve(menu.items.size());
    for (const CalendarMenuItemLayout &item : menu.items)
        items.append({item.label, item.glyph ? glyphIcon(item.glyph, Qt::white, GridPopupMenu::kIconSize) : QIcon()});
    // A rectangle of 1 by 1 at the last pointer-down.
    const QRect anchor(*m_ctx.state().lastPointerPosition, QSize(1, 1));
    // The menu may call back after this object is gone, so each callback holds a QPointer and does
    // nothing once it has become null.
    const QPointer<MenuActions> self(this);
    GridPopupMenu::showMenu(
        m_ctx.host(), items, menu.background, menu.maxColumns, anchor,
        [self, kind](const GridPopupMenuItem &item) {
            if (!self)
                return;
            // Appointment, reminder and offered-slot menus share one dispatcher, and so do the two
            // group menus; the kind is captured when the menu opens, not read from state at click
            // time.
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

// Does nothing; menuRecord, menuEntryId and menuCellDate stay set after the menu closes, until the
// next long press overwrites them.
void MenuActions::onPopupMenuDismiss()
{
}

void MenuActions::stateChanged(bool)
{
}

void MenuActions::showMenuCaseHoraire(const CalendarCaseHoraire &entry)
{
    // The record is copied into state before the pointer check, so a press without a pointer
    // position still replaces menuRecord but shows no menu.
    m_ctx.state().menuRecord = entry.caseHoraire ? std::optional<CaseHoraire>(*entry.caseHoraire) : std::nullopt;
    if (!m_ctx.state().lastPointerPosition)
        return;
    // A record of no readable kind, or a money line, has no menu.
    const std::optional<CalendarMenuKind> kind =
        singleEntryMenuKind(m_ctx.state().menuRecord ? m_ctx.state().menuRecord->typeCase.value_or(QString()) : QString());
    if (!kind)
        return;
    // menuEntryId is written only when a menu will show; a rejected press leaves the previous id
    // in place.
    m_ctx.state().menuEntryId = entry.idCaseHoraire;
    showCalendarMenu(*kind);
}

void MenuActions::showMenuCaseHoraireGroup(const CalendarCaseHoraire &entry)
{
    showGroupMenu(entry, CalendarMenuKind::Group);
}

void MenuActions::showMenuCaseHoraireGroupClient(const CalendarCaseHoraire &entry)
{
    showGroupMenu(entry, CalendarMenuKind::ClientGroup);
}

void MenuActions::showGroupMenu(const CalendarCaseHoraire &entry, CalendarMenuKind kind)
{
    m_ctx.state().menuRecord = entry.caseHoraire ? std::optional<CaseHoraire>(*entry.caseHoraire) : std::nullopt;
    if (!m_ctx.state().lastPointerPosition)
        return;
    // The group menus need typeCase to read as a whole number of at least 1: "3" opens the menu,
    // while "0", an empty string or a non-number returns without one.
    const std::optional<int> code =
        wholeNumber(m_ctx.state().menuRecord ? m_ctx.state().menuRecord->typeCase.value_or(QString()) : QString());
    if (!code || *code < 1)
        return;
    m_ctx.state().menuEntryId = entry.idCaseHoraire;
    showCalendarMenu(kind);
}

void MenuActions::showMenuCellule(const QDateTime &dateTime, const QString &employeeId)
{
    // The long press that opens the menu has set cellEmployeeId to employeeId.
    Q_UNUSED(employeeId);
    // Without a pointer position no menu shows, and menuCellDate keeps its earlier value.
    if (!m_ctx.state().lastPointerPosition)
        return;
    m_ctx.state().menuCellDate = dateTime;
    showCalendarMenu(CalendarMenuKind::Cell);
}

// ---- Shared steps --------------------------------------------------------

void MenuActions::newAppointmentAt(const QDateTime &dateTime, const QString &employeeId)
{
    // The groomer comes from the caller, whereas openCaseNaAt always takes cellEmployeeId from
    // state.
    m_ctx.requestEditor(calendarAppointmentRequest(m_ctx.state(), QStringLiteral("0"), employeeId, dateTime));
}

void MenuActions::openCaseNaAt(const QString &idCaseHoraire, const QDateTime &dateTime)
{
    m_ctx.requestEditor(caseNaRequest(m_ctx.state(), idCaseHoraire, m_ctx.state().cellEmployeeId, dateTime));
}

QDateTime MenuActions::menuRecordStart() const
{
    if (m_ctx.state().menuRecord) {
        try {
            // The record's day and start hour are parsed together; a ConversionError falls through
            // to the fallback below.
            return getDateTimeFromStrings(m_ctx.state().menuRecord->dateJour, m_ctx.state().menuRecord->hreDebut);
        } catch (const ConversionError &) {
        }
    }
    // A record without a readable start: the pressed entry's own start.
    return m_ctx.state().pressedEntry ? m_ctx.state().pressedEntry->from : m_ctx.state().lastTappedDate;
}

void MenuActions::confirmDeletion(const QString &idCaseHoraire)
{
    const QPointer<MenuActions> self(this);
    // Only the "SUPPRIMER" button acts: it sets the entry's status to "99" through the context.
    // The self guard covers a dialog answered after this object is gone.
    showConfirmDialog(m_ctx.host(), QString::fromUtf8(kDeleteAppointmentTitle),
                      QString::fromUtf8(kDeleteAppointmentQuestion), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [self, idCaseHoraire] {
                          if (self)
                              self->context().updateStatutCaseHoraire(idCaseHoraire, QStringLiteral("99"));
                      });
}

bool MenuActions::contactItem(const QString &label, const CaseHoraire &record)
{
    // Returns true for any of the four contact labels, even when only a toast is shown, so callers
    // stop there; false lets them keep matching. The phone number is passed on without an
    // emptiness check, unlike the cell number and e-mail below.
    if (label == appeler) {
        callIntent(shownText(record.tel));
        return true;
    }
    if (label == sms) {
        const QString cell = shownText(record.telCell);
        if (cell.isEmpty())
            textToast(m_ctx.host(), kNoCellNumber);
        else
            smsIntent(cell, QStringLiteral("Bonjour") + QLatin1Char(' ') + shownText(record.prenomClient));
        return true;
    }
    if (label == courriel) {
        const QString address = shownText(record.courriel);
        if (address.isEmpty())
            textToast(m_ctx.host(), kReceiptNoEmail);
        else
            mailtoMultiPlatform(QString(),
                                QStringLiteral("Bonjour") + QLatin1Char(' ') + shownText(record.prenomClient), address);
        return true;
    }
    if (label == itineraire) {
        showDirection(shownText(record.adresseDep), m_ctx.state().mapApp);
        return true;
    }
    return false;
}

// ---- Appointment, reminder and offered-slot menus ------------------------

void MenuActions::onClickMenuCaseHoraire(const GridPopupMenuItem &item)
{
    // Without a recorded menu record nothing happens; the record copy below keeps later steps
    // independent of further state changes.
    if (!m_ctx.state().menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_ctx.state().menuRecord;
    // An absent id becomes an empty string, which is passed on as it is.
    const QString entryId = m_ctx.state().menuEntryId.value_or(QString());

    // The status labels are matched first and end the dispatch, so the same label never reaches
    // the chain below.
    static const QList<QPair<QString, QString>> statusItems{
        {confirmer, AppointmentStatus::confirmed},     {clientArrive, AppointmentStatus::clientArrived},
        {msgLaisse, AppointmentStatus::messageLeft},   {noShow, AppointmentStatus::noShow},
        {inscrit, AppointmentStatus::registered},
    };
    for (const auto &[statusLabel, status] : statusItems) {
        if (label == statusLabel) {
            m_ctx.updateStatutCaseHoraire(entryId, status);
            return;
        }
    }
    if (contactItem(label, record))
        return;

    // A new appointment starts at the pressed record's start, or at the fallback that
    // menuRecordStart gives.
    if (label == nouveauRdv) {
        newAppointmentAt(menuRecordStart(), m_ctx.state().cellEmployeeId);
    } else if (label == annuler || label == supprimer) {
        confirmDeletion(entryId);
    } else if (label == smsConf) {
        m_ctx.smsConfirmationItem(record, entryId);
    } else if (label == soinsTermines) {
        m_ctx.smsSoinsTerminesItem(record, entryId);
    } else if (label == ficheClient) {
        m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(record.idClient)));
    } else if (label == ficheAnimal) {
        m_ctx.requestEditor(animalRequest(m_ctx.state(), shownText(record.idAnimal), shownText(record.idClient)));
    } else if (label == MenuLabel::envoyerRecu) {
        m_ctx.envoyerRecu(record);
    } else if (label == listeAttente) {
        m_ctx.fillListAttenteDialog(menuRecordStart());
    } else if (label == modifier) {
        // The unavailability editor is opened at the pressed entry's start when there is one;
        // otherwise at the record's start.
        openCaseNaAt(shownText(record.idCaseHoraire),
                     m_ctx.state().pressedEntry ? m_ctx.state().pressedEntry->from : menuRecordStart());
    } else if (label == envoyerRappel) {
        // Sending and cancelling a reminder differ only in the code handed to rappelItem.
        m_ctx.rappelItem(record, 888);
    } else if (label == annulerRappel) {
        m_ctx.rappelItem(record, 777);
    } else if (label == copier || label == couper) {
        // Copy and cut share one call; the flag is true only for couper.
        m_ctx.copyToClipboard(CalendarMenuKind::Appointment, label == couper);
    } else if (label == coller) {
        m_ctx.pasteClipboard(CalendarMenuKind::Appointment);
    }
}

// ---- Unavailability menu -------------------------------------------------

void MenuActions::onClickMenuCaseNA(const GridPopupMenuItem &item)
{
    // Opening uses the record's own idCaseHoraire, while deleting uses menuEntryId from state.
    if (!m_ctx.state().menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_ctx.state().menuRecord;
    if (label == ouvrir) {
        openCaseNaAt(shownText(record.idCaseHoraire),
                     m_ctx.state().pressedEntry ? m_ctx.state().pressedEntry->from : menuRecordStart());
    } else if (label == annuler) {
        confirmDeletion(m_ctx.state().menuEntryId.value_or(QString()));
    } else if (label == copier || label == couper) {
        m_ctx.copyToClipboard(CalendarMenuKind::Unavailability, label == couper);
    } else if (label == coller) {
        m_ctx.pasteClipboard(CalendarMenuKind::Unavailability);
    }
}

// ---- Empty-cell menu -----------------------------------------------------

void MenuActions::onClickMenuCellule(const GridPopupMenuItem &item)
{
    // menuCellDate is set only by showMenuCellule; without it no cell action runs.
    if (!m_ctx.state().menuCellDate)
        return;
    const QString &label = item.label;
    const QDateTime cell = *m_ctx.state().menuCellDate;
    // The salon's hours; nothing while the parameters are not loaded.
    const std::optional<QString> opening = m_ctx.state().paramApp ? m_ctx.state().paramApp->hreOuverture : std::nullopt;
    const std::optional<QString> closing = m_ctx.state().paramApp ? m_ctx.state().paramApp->hreFermeture : std::nullopt;
    if (label == nouveauRdv) {
        newAppointmentAt(cell, m_ctx.state().cellEmployeeId);
    } else if (label == nonDispo) {
        // The id "0" is passed as the slot id for the unavailability editor at this cell.
        openCaseNaAt(QStringLiteral("0"), cell);
    } else if (label == horaire) {
        m_ctx.requestEditor(horaireRequest(m_ctx.state(), cell));
    } else if (label == ouvertureFermeture) {
        m_ctx.addOuvertureFermeture(cell, opening, closing);
    } else if (label == vacances) {
        // Holidays and day off call the same action and differ only in the type code passed.
        m_ctx.addJourConge(cell, opening, closing, QStringLiteral("-4"));
    } else if (label == jourConge) {
        m_ctx.addJourConge(cell, opening, closing, QStringLiteral("-5"));
    } else if (label == MenuLabel::pause) {
        // A pause runs 30 minutes from the cell and a lunch 60. A pause at 23:45 ends at 00:15 the
        // next day, which updateCaseNA_v2 sends as an end hour past 24 on the cell's day.
        m_ctx.updateCaseNA_v2(m_ctx.globalLicenceKey(), dateTimeText(cell), dateTimeText(cell.addSecs(30 * 60)),
                        QStringLiteral("-7"), m_ctx.state().cellEmployeeId);
    } else if (label == diner) {
        m_ctx.updateCaseNA_v2(m_ctx.globalLicenceKey(), dateTimeText(cell), dateTimeText(cell.addSecs(60 * 60)),
                        QStringLiteral("-3"), m_ctx.state().cellEmployeeId);
    } else if (label == noteDuJour) {
        m_ctx.addNoteJour(cell, m_ctx.state().cellEmployeeId);
    } else if (label == recalculDispos) {
        // Only the date part of the cell is sent, so the whole day is recalculated for the cell's
        // groomer.
        m_ctx.calculateDispo(m_ctx.state().cellEmployeeId, getDatePart(cell));
    } else if (label == listeAttente) {
        m_ctx.fillListAttenteDialog(cell);
    } else if (label == coller) {
        m_ctx.pasteClipboard(CalendarMenuKind::Cell);
    }
}

// ---- Group menus ---------------------------------------------------------

void MenuActions::onClickMenuCaseHoraireGroup(const GridPopupMenuItem &item)
{
    if (!m_ctx.state().menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_ctx.state().menuRecord;
    const QString entryIds = m_ctx.state().menuEntryId.value_or(QString());
    // An empty label is ignored before any matching.
    if (label.isEmpty())
        return;
    if (label == nouveauRdv) {
        newAppointmentAt(menuRecordStart(), m_ctx.state().cellEmployeeId);
    } else if (label == annuler || label == confirmer || label == clientArrive || label == inscrit
               || label == smsConf || label == msgLaisse || label == noShow || label == soinsTermines) {
        m_ctx.groupStatusItem(label, record, entryIds);
    } else if (contactItem(label, record)) {
        return;
    } else if (label == ficheClient) {
        m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(record.idClient)));
    } else if (label == copier || label == couper) {
        // The copy is tagged ClientGroup only when the pressed entry is a client group; paste
        // always uses Group.
        m_ctx.copyToClipboard(m_ctx.state().pressedEntry && m_ctx.state().pressedEntry->typeCase == CalendarEntryKind::clientGroup
                            ? CalendarMenuKind::ClientGroup
                            : CalendarMenuKind::Group,
                        label == couper);
    } else if (label == coller) {
        m_ctx.pasteClipboard(CalendarMenuKind::Group);
    }
}

