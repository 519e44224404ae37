#pragma once

// What the tests of the calendar's taps, long presses and menus share: a main
// screen opened against the scripted responder at a fixed time, the editors it
// asks for, the loads it starts, and entries to tap.

#include "calendar/calendarTaps.h"
#include "records/calendarCaseHoraire.h"
#include "records/casehoraire.h"
#include "appointmentsReadAgain.h"
#include "mainScreenFixture.h"
#include "platform/clock.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace Gestures {

using namespace MainScreenFixture;

inline const QString kStatus = QStringLiteral("updateCaseStatut.php");

// Wednesday 13 March 2024, 10:00 (Toronto).
inline QDateTime now()
{
    return QDateTime(QDate(2024, 3, 13), QTime(10, 0));
}

inline void answerStartup(ScriptedResponder &responder, const QString &typeCompte)
{
    StartupAnswers answers;
    answers.session = ("valide~1~x~2~" + typeCompte + "~KEY").toUtf8();
    answers.param = R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00"}])";
    answers.groomers = kTwoGroomersJson;
    answers.reminders = "[]";
    MainScreenFixture::answerStartup(responder, answers);
    responder.answer(kStatus, CannedAnswer::text("succes"));
    responder.answer(QStringLiteral("getCaseHoraireByIds.php"), CannedAnswer::json("[]"));
}

// Read again before an action, the appointments are stored as `records` hold them.
inline void storeAppointments(ScriptedResponder &responder, const QList<CaseHoraire> &records)
{
    responder.forget(kAppointmentsByIds);
    answerAppointmentsReadAgain(responder, records);
    answerAnimalsReadAgain(responder);
}

// The main screen with its loads and editor requests counted.
struct Screen
{
    MainCalendar *screen = nullptr;
    QStringList loadDates;                       // service dates of the full loads asked
    QList<EditorRequest> editors;        // editors asked for
};

inline bool open(Navigator *nav, Screen &s)
{
    s.screen = pushMainCalendar(nav, QStringLiteral("KEY"), [&s](MainCalendar *screen) {
        QObject::connect(screen, &MainCalendar::calendarLoadRequested, screen,
                         [&s](const QString &date, const QString &) { s.loadDates.append(date); });
        QObject::connect(screen, &MainCalendar::editorRequested, screen,
                         [&s](const EditorRequest &request) { s.editors.append(request); });
    });
    return waitUntil(s.screen, [](const MainCalendarState &state) {
        return state.typeCompte.has_value() && !state.employeeLists.ids.isEmpty() && state.paramApp.has_value()
            && state.calendarControl;
    });
}

// Waits for the first load of the calendar, then forgets it and what was asked
// so far: a clean slate for the test.
inline bool waitForFirstLoad(ScriptedResponder &responder, Screen &s)
{
    if (!QTest::qWaitFor([&] { return !s.loadDates.isEmpty() || !responder.requestsFor(kLoad).isEmpty(); }, 5000)
        || !serviceRequestsSettle())
        return false;
    s.loadDates.clear();
    s.editors.clear();
    responder.clear();
    return true;
}

inline CaseHoraire appointmentRecord(const QString &id = QStringLiteral("501"))
{
    CaseHoraire r;
    r.typeCase = QStringLiteral("1");
    r.idCaseHoraire = id;
    r.idClient = QStringLiteral("40");
    r.prenomClient = QStringLiteral("Éloïse");
    r.nomClient = QStringLiteral("Côté");
    r.idAnimal = QStringLiteral("77");
    r.nomAnimal = QStringLiteral("Médor");
    r.nomFr = QStringLiteral("Caniche");
    r.dateJour = QStringLiteral("2024-03-13");
    r.hreDebut = QStringLiteral("14.5");
    r.hreFin = QStringLiteral("15.75");
    r.tel = QStringLiteral("5145551234");
    r.telCell = QStringLiteral("5145551234");
    r.courriel = QStringLiteral("eloise.cote@exemple.ca");
    r.adresseDep = QStringLiteral("12 rue Sainte-Anne, Québec");
    r.codeSoins = QStringLiteral("TC");
    r.codeSoinsExtras = QStringLiteral("GR;");
    r.prixFinal = QStringLiteral("85");
    r.noteClient = QStringLiteral("  Préfère le matin ");
    r.noteAnimal = QStringLiteral("Mord parfois");
    r.noteRDV = QString();
    r.idToiletteur = QStringLiteral("1");
    r.idStatut = QStringLiteral("1");
    r.couleur = QStringLiteral("#2196F3");
    return r;
}

// An entry of `typeCase` made from `record` (whose own kind is kept), at 14:30.
inline CalendarCaseHoraire entry(const QString &typeCase, const QString &id, const CaseHoraire &record)
{
    CalendarCaseHoraire e;
    e.eventName = QStringLiteral("Médor (Côté)");
    e.from = QDateTime(QDate(2024, 3, 13), QTime(14, 30));
    e.to = QDateTime(QDate(2024, 3, 13), QTime(15, 45));
    e.background = QColor(0x21, 0x96, 0xF3);
    e.idCaseHoraire = id;
    e.typeCase = typeCase;
    e.caseHoraire = std::make_shared<const CaseHoraire>(record);
    return e;
}

// An entry of that kind whose record has the same kind (groups keep an appointment record).
inline CalendarCaseHoraire entryOfKind(const QString &typeCase, const QString &id = QStringLiteral("501"))
{
    CaseHoraire record = appointmentRecord(id);
    const bool group = typeCase == QLatin1String("-2000") || typeCase == QLatin1String("-2001")
        || typeCase == QLatin1String("-1000");
    if (!group)
        record.typeCase = typeCase;
    CalendarCaseHoraire e = entry(typeCase, id, record);
    if (group)
        e.eventName = QStringLiteral("GROUPE\n14:30\n15:45\n2[TC]\n");
    return e;
}

} // namespace Gestures
