#pragma once

// A request to open an editor over the main screen: which opener (by its name)
// and every value that opener takes, chosen where the request is made (a tap, a
// menu item, a dialog row, a side-list tile, the add button, the drawer). The
// screen hands it to the opener of that name, which builds the editor with them.

#include "calendar/mainCalendarState.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The names of the twelve openers.
namespace EditorOpener {
inline const QString caseHoraire = QStringLiteral("openCaseHorairePage");
inline const QString caseNa = QStringLiteral("openCaseNaPage");
inline const QString horaire = QStringLiteral("openHorairePage");
inline const QString animal = QStringLiteral("openAnimalPage");
inline const QString client = QStringLiteral("openClientPage");
inline const QString attente = QStringLiteral("openAttentePage");
inline const QString modeleHoraire = QStringLiteral("openModeleHorairePage");
inline const QString depense = QStringLiteral("openDepensePage");
inline const QString race = QStringLiteral("openRacePage");
inline const QString soins = QStringLiteral("openSoinsPage");
inline const QString paramApp = QStringLiteral("openParamAppPage");
inline const QString exportCsv = QStringLiteral("openExportPage");
} // namespace EditorOpener

struct EditorRequest
{
    QString opener;
    // The record: idCaseHoraire, idAnimal, idClient, idAttente, idModeleHoraire,
    // idDepense, idRace or idSoins ("0" for a new one; empty for the openers
    // that take none).
    QString id;
    QList<ClientInfo> clients;      // the starting client list (appointment, waiting list)
    QStringList groomerNames;       // employeeLists' labels, "Tous" included
    QStringList groomerIds;
    QString employeeId;             // the groomer of a new record; the template editor's preselected one
    QString sessionEmployeeId;      // the session groomer (appointment, slot, waiting list)
    QString employeeName;           // the template editor's preselected groomer
    QDateTime dateTime;             // the appointment, slot and template-application date-time
    ParamAppInfo paramApp;
    QString idAttente;              // the waiting-list entry of a new appointment ("0": none)
    QString idClient;               // the animal's owner, or the client chosen for the next appointment
    QString nomAnimal;              // the animal chosen for the next appointment
    QString idAnimal;               // its id: two animals of the client may share its name
    QString codeSoins;              // the care service's code and species
    QString nomEspece;
    QString accountKey;             // the key the parameters and export openers take
};
Q_DECLARE_METATYPE(EditorRequest)

// The requests of each opener, the values the state gives filled in: the
// groomer lists of employeeLists, paramApp (empty while not loaded) and, for
// the appointment editor, the client chosen for the next appointment.
EditorRequest caseHoraireRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                                 const QList<ClientInfo> &clients, const QString &employeeId,
                                 const QString &sessionEmployeeId, const QDateTime &dateTime,
                                 const QString &idAttente = QStringLiteral("0"));
// The appointment editor as the calendar opens it: mainClientList and the session groomer.
EditorRequest calendarAppointmentRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                                         const QString &employeeId, const QDateTime &dateTime);
EditorRequest caseNaRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                            const QString &employeeId, const QDateTime &dateTime);
EditorRequest horaireRequest(const MainCalendarState &state, const QDateTime &dateTime);
EditorRequest animalRequest(const MainCalendarState &state, const QString &idAnimal, const QString &idClient);
EditorRequest clientRequest(const MainCalendarState &state, const QString &idClient);
// The waiting list's groomer is the one shown.
EditorRequest attenteRequest(const MainCalendarState &state, const QString &idAttente);
EditorRequest modeleHoraireRequest(const MainCalendarState &state, const QString &idModeleHoraire);
EditorRequest depenseRequest(const MainCalendarState &state, const QString &idDepense);
EditorRequest raceRequest(const QString &idRace);
EditorRequest soinsRequest(const QString &idSoins, const QString &codeSoins, const QString &nomEspece);
EditorRequest paramAppRequest(const QString &accountKey);
// The export takes the state's account key.
EditorRequest exportRequest(const MainCalendarState &state);
