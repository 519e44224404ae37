/*
 * Builds the EditorRequest for each opener. Each function starts from named(), which sets the
 * opener name and the record id, then copies from MainCalendarState only the values that opener
 * takes, leaving the other fields at their defaults. withGroomers and paramsOf gather two pieces
 * that several requests share: the groomer label and id lists, and the app parameters.
 * calendarAppointmentRequest forwards to caseHoraireRequest with the state's client list and
 * session groomer, so both paths fill the appointment editor the same way. None of the functions
 * changes the state.
 */
#include "calendar/editorRequest.h"

#include "records/recordFields.h"

namespace {

// The id defaults to an empty QString, which the openers that take no record (horaire, paramApp,
// exportCsv) keep.
EditorRequest named(const QString &opener, const QString &id = QString())
{
    EditorRequest request;
    request.opener = opener;
    request.id = id;
    return request;
}

// Labels and ids are copied as two parallel lists in employeeLists order, so groomerNames[i] names
// groomerIds[i].
void withGroomers(EditorRequest &request, const MainCalendarState &state)
{
    request.groomerNames = state.employeeLists.labels;
    request.groomerIds = state.employeeLists.ids;
}

// While paramApp is not loaded, the request gets a default-constructed ParamAppInfo, so it always
// carries a value.
ParamAppInfo paramsOf(const MainCalendarState &state)
{
    return state.paramApp.value_or(ParamAppInfo());
}

} // namespace

EditorRequest caseHoraireRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                                 const QList<ClientInfo> &clients, const QString &employeeId,
                                 const QString &sessionEmployeeId, const QDateTime &dateTime,
                                 const QString &idAttente)
{
    EditorRequest request = named(EditorOpener::caseHoraire, idCaseHoraire);
    request.clients = clients;
    withGroomers(request, state);
    request.employeeId = employeeId;
    request.sessionEmployeeId = sessionEmployeeId;
    request.dateTime = dateTime;
    request.paramApp = paramsOf(state);
    request.idAttente = idAttente;
    // The client, animal name and animal id are filled only when a client has been chosen for the
    // next appointment; otherwise all three stay empty.
    if (state.nextAppointmentClient) {
        request.idClient = shownText(state.nextAppointmentClient->idClient);
        request.nomAnimal = shownText(state.nextAppointmentClient->nomAnimal);
        request.idAnimal = shownText(state.nextAppointmentClient->idAnimal);
    }
    return request;
}

EditorRequest calendarAppointmentRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                                         const QString &employeeId, const QDateTime &dateTime)
{
    // No idAttente is passed, so the header default "0" applies.
    return caseHoraireRequest(state, idCaseHoraire, state.mainClientList, employeeId, state.sessionEmployeeId,
                              dateTime);
}

EditorRequest caseNaRequest(const MainCalendarState &state, const QString &idCaseHoraire,
                            const QString &employeeId, const QDateTime &dateTime)
{
    // Unlike the appointment request, this one takes no client list, paramApp or waiting-list id.
    EditorRequest request = named(EditorOpener::caseNa, idCaseHoraire);
    withGroomers(request, state);
    request.employeeId = employeeId;
    request.sessionEmployeeId = state.sessionEmployeeId;
    request.dateTime = dateTime;
    return request;
}

EditorRequest horaireRequest(const MainCalendarState &state, const QDateTime &dateTime)
{
    EditorRequest request = named(EditorOpener::horaire);
    request.dateTime = dateTime;
    request.paramApp = paramsOf(state);
    return request;
}

EditorRequest animalRequest(const MainCalendarState &state, const QString &idAnimal, const QString &idClient)
{
    EditorRequest request = named(EditorOpener::animal, idAnimal);
    request.idClient = idClient;
    // Only the groomer names are passed, not their ids.
    request.groomerNames = state.employeeLists.labels;
    return request;
}

EditorRequest clientRequest(const MainCalendarState &state, const QString &idClient)
{
    EditorRequest request = named(EditorOpener::client, idClient);
    request.paramApp = paramsOf(state);
    return request;
}

EditorRequest attenteRequest(const MainCalendarState &state, const QString &idAttente)
{
    EditorRequest request = named(EditorOpener::attente, idAttente);
    request.clients = state.mainClientList;
    withGroomers(request, state);
    // The groomer is the selected one shown on screen, not cellEmployeeId.
    request.employeeId = state.selectedEmployee.id;
    request.sessionEmployeeId = state.sessionEmployeeId;
    request.paramApp = paramsOf(state);
    return request;
}

EditorRequest modeleHoraireRequest(const MainCalendarState &state, const QString &idModeleHoraire)
{
    EditorRequest request = named(EditorOpener::modeleHoraire, idModeleHoraire);
    withGroomers(request, state);
    request.employeeName = state.selectedEmployee.name;
    request.employeeId = state.selectedEmployee.id;
    return request;
}

EditorRequest depenseRequest(const MainCalendarState &state, const QString &idDepense)
{
    EditorRequest request = named(EditorOpener::depense, idDepense);
    request.paramApp = paramsOf(state);
    return request;
}

EditorRequest raceRequest(const QString &idRace)
{
    // Takes no state: only the opener name and the id.
    return named(EditorOpener::race, idRace);
}

EditorRequest soinsRequest(const QString &idSoins, const QString &codeSoins, const QString &nomEspece)
{
    EditorRequest request = named(EditorOpener::soins, idSoins);
    request.codeSoins = codeSoins;
    request.nomEspece = nomEspece;
    return request;
}

EditorRequest paramAppRequest(const QString &accountKey)
{
    EditorRequest request = named(EditorOpener::paramApp);
    request.accountKey = accountKey;
    return request;
}

EditorRequest exportRequest(const MainCalendarState &state)
{
    EditorRequest request = named(EditorOpener::exportCsv);
    request.paramApp = paramsOf(state);
    request.accountKey = state.accountKey;
    withGroomers(request, state);
    return request;
}
