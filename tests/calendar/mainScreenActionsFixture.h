#pragma once

// What the tests of the main screen's appointment actions share: a main screen
// opened against the scripted responder with a chosen account type, and a
// record to act on.

#include "appointmentsReadAgain.h"
#include "records/casehoraire.h"
#include "mainScreenFixture.h"
#include "platform/appSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace ActionsFixture {

using namespace MainScreenFixture;

inline const QString kStatus = QStringLiteral("updateCaseStatut.php");
inline const QString kSms = QStringLiteral("insertSendSms.php");
inline const QString kRappel = QStringLiteral("updateAnimalRappel.php");

inline QByteArray paramJson()
{
    return QStringLiteral(
               R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00",)"
               R"("msgConfirmation":"vNomSalon : RDV de vNomAnimal le vRDV. Merci!",)"
               R"("msgTermine":"vNomAnimal est prêt(e).","msgRappel":"Il est temps de revoir vNomAnimal.",)"
               R"("noTPS":"812345678 RT0001","noTVQ":"1234567890 TQ0001","urlLogo":"https://salon.test/logo.png",)"
               R"("htmlReceipt":"<html><body><h1>vNomSalon</h1><p>vPrenomClient vNomClient</p><p>vNoteRdv</p>)"
               R"(<p>Total vGrandTotal</p></body></html>"}])")
        .toUtf8();
}

inline CaseHoraire appointment(const QString &id = QStringLiteral("501"))
{
    CaseHoraire r;
    r.typeCase = QStringLiteral("1");
    r.idCaseHoraire = id;
    r.idClient = QStringLiteral("40");
    r.prenomClient = QStringLiteral("Éloïse");
    r.nomClient = QStringLiteral("Côté");
    r.idAnimal = QStringLiteral("77");
    r.nomAnimal = QStringLiteral("Médor");
    r.dateJour = QStringLiteral("2024-03-05");
    r.hreDebut = QStringLiteral("14.5");
    r.hreFin = QStringLiteral("15.5");
    r.telCell = QStringLiteral("5145551234");
    r.tel = QStringLiteral("5145550000");
    r.courriel = QStringLiteral("eloise.cote@exemple.ca");
    r.idToiletteur = QStringLiteral("2");
    r.descSoins = QStringLiteral("Toilettage complet");
    r.prixFinal = QStringLiteral("100.00");
    r.prixAvTx = QStringLiteral("114.98");
    r.tauxTPS = QStringLiteral("0.05");
    r.tauxTVQ = QStringLiteral("0.09975");
    r.idRecu = QStringLiteral("1007");
    return r;
}

// The start-up answers of a session of that account type; every action answers "succes".
inline void answerStartup(ScriptedResponder &responder, const QString &typeCompte)
{
    StartupAnswers answers;
    answers.session = ("valide~1~x~2~" + typeCompte + "~KEY").toUtf8();
    answers.param = paramJson();
    answers.groomers = kTwoGroomersJson;
    answers.reminders = "[]";
    MainScreenFixture::answerStartup(responder, answers);
    responder.answer(kStatus, CannedAnswer::text("succes"));
    responder.answer(kSms, CannedAnswer::text("succes"));
    responder.answer(kRappel, CannedAnswer::text("succes"));
    // Read again before an action, every appointment is stored as the calendar has it.
    answerAppointmentsReadAgain(responder, [](const QString &id) -> std::optional<CaseHoraire> { return appointment(id); });
    // Read again before its reminder, every animal's reminder is still to send.
    answerAnimalsReadAgain(responder);
}

// Opens the main screen in `nav` and waits until it knows its account and parameters.
inline MainCalendar *openScreen(Navigator *nav)
{
    return openMainCalendar(nav, QStringLiteral("KEY"), [](const MainCalendarState &s) {
        return s.paramApp.has_value() && s.typeCompte.has_value() && !s.employeeLists.ids.isEmpty();
    });
}

} // namespace ActionsFixture
