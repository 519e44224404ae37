// What the items of the calendar's menus do: one dispatcher per menu family,
// each comparing the chosen item's label with the labels it knows.
#include "calendar/calendarEntries.h"
#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "calendar/smsRules.h"
#include "foundation/dialogs.h"
#include "foundation/launchers.h"
#include "foundation/utils.h"
#include "main_screen/mainCalendar.h"

namespace {

using namespace MenuLabel;

// The standard text form of a date-time, as the slot actions read it.
QString dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// ---- Shared steps --------------------------------------------------------

void MainCalendar::requestEditor(const QString &opener, const QString &id, const QDateTime &dateTime,
                                 const QString &employeeId)
{
    CalendarEditorRequest request;
    request.opener = opener;
    request.id = id;
    request.dateTime = dateTime;
    request.employeeId = employeeId;
    if (m_state.nextAppointmentClient) {
        request.idClient = shownText(m_state.nextAppointmentClient->idClient);
        request.nomAnimal = shownText(m_state.nextAppointmentClient->nomAnimal);
    }
    Q_EMIT editorRequested(request);
}

void MainCalendar::newAppointmentAt(const QDateTime &dateTime, const QString &employeeId)
{
    requestEditor(QStringLiteral("openCaseHorairePage"), QStringLiteral("0"), dateTime, employeeId);
}

QDateTime MainCalendar::menuRecordStart() const
{
    if (m_state.menuRecord) {
        try {
            return getDateTimeFromStrings(m_state.menuRecord->dateJour, m_state.menuRecord->hreDebut);
        } catch (const ConversionError &) {
        }
    }
    // A record without a readable start: the pressed entry's own start.
    return m_state.pressedEntry ? m_state.pressedEntry->from : m_state.lastTappedDate;
}

void MainCalendar::confirmDeletion(const QString &idCaseHoraire)
{
    const QPointer<MainCalendar> self(this);
    showConfirmDialog(this, QStringLiteral("Suppression du RDV"),
                      QStringLiteral("Êtes-vous sûr(e) de vouloir supprimer ce RDV?"), kDialogBlue,
                      QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [self, idCaseHoraire] {
                          if (self)
                              self->updateStatutCaseHoraire(idCaseHoraire, QStringLiteral("99"));
                      });
}

bool MainCalendar::contactItem(const QString &label, const CaseHoraire &record)
{
    if (label == appeler) {
        callIntent(shownText(record.tel));
        return true;
    }
    if (label == sms) {
        const QString cell = shownText(record.telCell);
        if (cell.isEmpty())
            textToast(this, QStringLiteral("Cellulaire non spécifié"));
        else
            smsIntent(cell, QStringLiteral("Bonjour") + QLatin1Char(' ') + shownText(record.prenomClient));
        return true;
    }
    if (label == courriel) {
        const QString address = shownText(record.courriel);
        if (address.isEmpty())
            textToast(this, QStringLiteral("Courriel non défini"));
        else
            mailtoMultiPlatform(QString(),
                                QStringLiteral("Bonjour") + QLatin1Char(' ') + shownText(record.prenomClient), address);
        return true;
    }
    if (label == itineraire) {
        showDirection(shownText(record.adresseDep), m_state.mapApp);
        return true;
    }
    return false;
}

// ---- Appointment, reminder and offered-slot menus ------------------------

void MainCalendar::onClickMenuCaseHoraire(const GridPopupMenuItem &item)
{
    if (!m_state.menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_state.menuRecord;
    const QString entryId = m_state.menuEntryId.value_or(QString());

    static const QList<QPair<QString, QString>> statusItems{
        {confirmer, AppointmentStatus::confirmed},     {clientArrive, AppointmentStatus::clientArrived},
        {msgLaisse, AppointmentStatus::messageLeft},   {noShow, AppointmentStatus::noShow},
        {inscrit, AppointmentStatus::registered},
    };
    for (const auto &[statusLabel, status] : statusItems) {
        if (label == statusLabel) {
            updateStatutCaseHoraire(entryId, status);
            return;
        }
    }
    if (contactItem(label, record))
        return;

    if (label == nouveauRdv) {
        newAppointmentAt(menuRecordStart(), m_state.cellEmployeeId);
    } else if (label == annuler || label == supprimer) {
        confirmDeletion(entryId);
    } else if (label == smsConf) {
        smsConfirmationItem(record, entryId);
    } else if (label == soinsTermines) {
        smsSoinsTerminesItem(record, entryId);
    } else if (label == ficheClient) {
        CalendarEditorRequest request;
        request.opener = QStringLiteral("openClientPage");
        request.id = shownText(record.idClient);
        Q_EMIT editorRequested(request);
    } else if (label == ficheAnimal) {
        CalendarEditorRequest request;
        request.opener = QStringLiteral("openAnimalPage");
        request.id = shownText(record.idAnimal);
        request.idClient = shownText(record.idClient);
        Q_EMIT editorRequested(request);
    } else if (label == MenuLabel::envoyerRecu) {
        envoyerRecu(record);
    } else if (label == listeAttente) {
        fillListAttenteDialog(menuRecordStart());
    } else if (label == modifier) {
        requestEditor(QStringLiteral("openCaseNaPage"), shownText(record.idCaseHoraire),
                      m_state.pressedEntry ? m_state.pressedEntry->from : menuRecordStart(), m_state.cellEmployeeId);
    } else if (label == envoyerRappel) {
        rappelItem(record, 888);
    } else if (label == annulerRappel) {
        rappelItem(record, 777);
    } else if (label == copier || label == couper) {
        copyToClipboard(CalendarMenuKind::Appointment, label == couper);
    } else if (label == coller) {
        pasteClipboard(CalendarMenuKind::Appointment);
    }
}

// ---- Unavailability menu -------------------------------------------------

void MainCalendar::onClickMenuCaseNA(const GridPopupMenuItem &item)
{
    if (!m_state.menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_state.menuRecord;
    if (label == ouvrir) {
        requestEditor(QStringLiteral("openCaseNaPage"), shownText(record.idCaseHoraire),
                      m_state.pressedEntry ? m_state.pressedEntry->from : menuRecordStart(), m_state.cellEmployeeId);
    } else if (label == annuler) {
        confirmDeletion(m_state.menuEntryId.value_or(QString()));
    } else if (label == copier || label == couper) {
        copyToClipboard(CalendarMenuKind::Unavailability, label == couper);
    } else if (label == coller) {
        pasteClipboard(CalendarMenuKind::Unavailability);
    }
}

// ---- Empty-cell menu -----------------------------------------------------

void MainCalendar::onClickMenuCellule(const GridPopupMenuItem &item)
{
    if (!m_state.menuCellDate)
        return;
    const QString &label = item.label;
    const QDateTime cell = *m_state.menuCellDate;
    // The salon's hours; nothing while the parameters are not loaded.
    const std::optional<QString> opening = m_state.paramApp ? m_state.paramApp->hreOuverture : std::nullopt;
    const std::optional<QString> closing = m_state.paramApp ? m_state.paramApp->hreFermeture : std::nullopt;
    if (label == nouveauRdv) {
        newAppointmentAt(cell, m_state.cellEmployeeId);
    } else if (label == nonDispo) {
        requestEditor(QStringLiteral("openCaseNaPage"), QStringLiteral("0"), cell, m_state.cellEmployeeId);
    } else if (label == horaire) {
        requestEditor(QStringLiteral("openHorairePage"), QString(), cell, m_state.cellEmployeeId);
    } else if (label == ouvertureFermeture) {
        addOuvertureFermeture(cell, opening, closing);
    } else if (label == vacances) {
        addJourConge(cell, opening, closing, QStringLiteral("-4"));
    } else if (label == jourConge) {
        addJourConge(cell, opening, closing, QStringLiteral("-5"));
    } else if (label == MenuLabel::pause) {
        updateCaseNA_v2(globalLicenceKey(), dateTimeText(cell), dateTimeText(cell.addSecs(30 * 60)),
                        QStringLiteral("-7"), m_state.cellEmployeeId);
    } else if (label == diner) {
        updateCaseNA_v2(globalLicenceKey(), dateTimeText(cell), dateTimeText(cell.addSecs(60 * 60)),
                        QStringLiteral("-3"), m_state.cellEmployeeId);
    } else if (label == noteDuJour) {
        addNoteJour(cell, m_state.cellEmployeeId);
    } else if (label == recalculDispos) {
        calculateDispo(m_state.cellEmployeeId, getDatePart(cell));
    } else if (label == listeAttente) {
        fillListAttenteDialog(cell);
    } else if (label == coller) {
        pasteClipboard(CalendarMenuKind::Cell);
    }
}

// ---- Group menus ---------------------------------------------------------

void MainCalendar::onClickMenuCaseHoraireGroup(const GridPopupMenuItem &item)
{
    if (!m_state.menuRecord)
        return;
    const QString &label = item.label;
    const CaseHoraire record = *m_state.menuRecord;
    const QString entryIds = m_state.menuEntryId.value_or(QString());
    if (label.isEmpty())
        return;
    if (label == nouveauRdv) {
        newAppointmentAt(menuRecordStart(), m_state.cellEmployeeId);
    } else if (label == annuler || label == confirmer || label == clientArrive || label == inscrit
               || label == smsConf || label == msgLaisse || label == noShow || label == soinsTermines) {
        groupStatusItem(label, record, entryIds);
    } else if (contactItem(label, record)) {
        return;
    } else if (label == ficheClient) {
        CalendarEditorRequest request;
        request.opener = QStringLiteral("openClientPage");
        request.id = shownText(record.idClient);
        Q_EMIT editorRequested(request);
    } else if (label == copier || label == couper) {
        copyToClipboard(m_state.pressedEntry && m_state.pressedEntry->typeCase == CalendarEntryKind::clientGroup
                            ? CalendarMenuKind::ClientGroup
                            : CalendarMenuKind::Group,
                        label == couper);
    } else if (label == coller) {
        pasteClipboard(CalendarMenuKind::Group);
    }
}
