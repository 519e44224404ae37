#pragma once

// The two editors that hold the booking part, as the booking part's tests
// drive them alike: the lists each answers its opening with, its stored
// record and the script that reads it, its opening on that record (with the
// save road beside it), its load again ("RECHARGER"), and its save.

#include "../clients/attenteData.h"
#include "appointmentData.h"
#include "modelSaveRoad.h"
#include "scriptedResponder.h"

#include "appointments/caseHoraireModel.h"
#include "clients/attenteModel.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>

// The lists of the booking part, alike in both editors: the breeds, the
// clients, the client's animals, the care services.
inline void answerTheBookingLists(ScriptedResponder &responder)
{
    using namespace AppointmentData;
    responder.answer(QStringLiteral("getRace.php"), CannedAnswer::json(races()));
    responder.answer(QStringLiteral("searchClient.php"), CannedAnswer::json(clients()));
    responder.answer(QStringLiteral("getAnimalFromClientV1.php"), CannedAnswer::json(animals()));
    responder.answer(QStringLiteral("getSoinsByRaceToiletteur.php"), CannedAnswer::json(soins()));
}

template<class Model>
struct BookingEditor;

template<>
struct BookingEditor<CaseHoraireModel>
{
    static constexpr auto kRead = "getCaseHoraireByIdV1.php";
    static constexpr auto kSave = "updateFicheRDV_V4b.php";
    static constexpr auto kSaved = "succes~0~2024-03-05~501~2";
    // The field the user edits to modify the form without its booking part.
    static constexpr auto kOwnNote = CaseHoraireModel::Field::NoteRdv;

    static void answerTheLists(ScriptedResponder &responder)
    {
        using namespace AppointmentData;
        answerTheBookingLists(responder);
        responder.answer(QStringLiteral("getSoinsExtra.php"), CannedAnswer::json("[]"));
        responder.answer(QStringLiteral("getClientById.php"), CannedAnswer::json(json({client12()})));
        responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(json({appointment501()})));
        // The groomer's day a creation is looked for in, read before it is first sent.
        responder.answer(QStringLiteral("getCaseHoraireByToiletteurV9.php"), CannedAnswer::json("[]"));
    }
    static QJsonObject stored() { return AppointmentData::appointment501(); }
    // The stored appointment 501, for the groomer `groomerId` until its load says.
    static std::unique_ptr<CaseHoraireModel> openStored(std::unique_ptr<ModelSaveRoad<CaseHoraireModel>> &road,
                                                        const QStringList &groomerNames = {},
                                                        const QStringList &groomerIds = {},
                                                        const QString &groomerId = QStringLiteral("1"))
    {
        CaseHoraireArguments a = AppointmentData::arguments(QStringLiteral("501"));
        if (!groomerNames.isEmpty()) {
            a.groomerNames = groomerNames;
            a.groomerIds = groomerIds;
        }
        a.idToiletteur = groomerId;
        auto model = std::make_unique<CaseHoraireModel>(a);
        road = std::make_unique<ModelSaveRoad<CaseHoraireModel>>(*model);
        model->initState();
        return model;
    }
    static void loadAgain(CaseHoraireModel &model) { model.loadAppointment(); }
};

template<>
struct BookingEditor<AttenteModel>
{
    static constexpr auto kRead = "getAttenteById.php";
    static constexpr auto kSave = "updateAttente.php";
    static constexpr auto kSaved = "succes";
    static constexpr auto kOwnNote = AttenteModel::Field::NoteDispo;

    static void answerTheLists(ScriptedResponder &responder)
    {
        using namespace AttenteData;
        answerTheBookingLists(responder);
        responder.answer(QString::fromLatin1(kRead), CannedAnswer::json(json({attente7()})));
        // The waiting list a creation is looked for in, read before it is first sent.
        responder.answer(QStringLiteral("searchAttente.php"), CannedAnswer::json("[]"));
    }
    static QJsonObject stored() { return AttenteData::attente7(); }
    // The stored entry 7, for the groomer `groomerId` until its load says.
    static std::unique_ptr<AttenteModel> openStored(std::unique_ptr<ModelSaveRoad<AttenteModel>> &road,
                                                    const QStringList &groomerNames = {},
                                                    const QStringList &groomerIds = {},
                                                    const QString &groomerId = QStringLiteral("1"))
    {
        const bool own = !groomerNames.isEmpty();
        auto model = std::make_unique<AttenteModel>(
            QStringLiteral("7"), QList<ClientInfo>{}, own ? groomerNames : AttenteData::groomerNames(),
            own ? groomerIds : AttenteData::groomerIds(), groomerId, QStringLiteral("1"), QStringLiteral("cle-salon"),
            AttenteData::attenteParameters());
        road = std::make_unique<ModelSaveRoad<AttenteModel>>(*model);
        model->initState();
        return model;
    }
    static void loadAgain(AttenteModel &model) { model.loadAttente(); }
};
