#pragma once

// What the tests of the calendar's taps, long presses and menus share: a main
// screen opened against the scripted responder at a fixed time, the toasts it
// shows, the editors it asks for, the loads it starts, and entries to tap.

#include "calendar/calendarTaps.h"
#include "foundation/calendarCaseHoraire.h"
#include "foundation/casehoraire.h"
#include "foundation/dialogs.h"
#include "foundation/navigation.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "scriptedResponder.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

// Every toast shown, in order.
class GestureToasts : public QObject
{
public:
    GestureToasts() { qApp->installEventFilter(this); }
    ~GestureToasts() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("toast")) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                texts.append(label->text());
        }
        return QObject::eventFilter(watched, event);
    }
};

namespace Gestures {

inline const QString kLoad = QStringLiteral("getCaseHoraireByToiletteurV9.php");
inline const QString kStatus = QStringLiteral("updateCaseStatut.php");

// Wednesday 13 March 2024, 10:00 (Toronto).
inline QDateTime now()
{
    return QDateTime(QDate(2024, 3, 13), QTime(10, 0));
}

inline void answerStartup(ScriptedResponder &responder, const QString &typeCompte)
{
    responder.answer(QStringLiteral("validateLicenseKeyAndOptions.php"),
                     CannedAnswer::text(("valide~1~x~2~" + typeCompte + "~KEY").toUtf8()));
    responder.answer(QStringLiteral("getParam_V4.php"),
                     CannedAnswer::json(R"([{"nomSalon":"Salon Éden","hreOuverture":"09:00","hreFermeture":"18:00"}])"));
    responder.answer(QStringLiteral("getStatut.php"),
                     CannedAnswer::json(R"([{"idStatut":"1","statut":"Inscrit","couleur":"#2196F3"}])"));
    responder.answer(QStringLiteral("getToiletteurBySessionV2.php"),
                     CannedAnswer::json(R"([{"idToiletteur":"1","prenomToiletteur":"Sophie"},)"
                                        R"({"idToiletteur":"2","prenomToiletteur":"Julien"}])"));
    responder.answer(QStringLiteral("getFactureNonPaye.php"), CannedAnswer::text("0"));
    responder.answer(QStringLiteral("getLatestVersion.php"), CannedAnswer::text("3.2.9"));
    responder.answer(QStringLiteral("getRappel.php"), CannedAnswer::json("[]"));
    responder.answer(kLoad, CannedAnswer::json("[]"));
    responder.answer(kStatus, CannedAnswer::text("succes"));
    responder.answer(QStringLiteral("getCaseHoraireByIds.php"), CannedAnswer::json("[]"));
}

// The main screen with its loads and editor requests counted.
struct Screen
{
    MainCalendar *screen = nullptr;
    QStringList loadDates;                       // service dates of the full loads asked
    QList<CalendarEditorRequest> editors;        // editors asked for
};

inline bool open(Navigator *nav, Screen &s)
{
    s.screen = new MainCalendar(QStringLiteral("KEY"));
    QObject::connect(s.screen, &MainCalendar::calendarLoadRequested, s.screen,
                     [&s](const QString &date, const QString &) { s.loadDates.append(date); });
    QObject::connect(s.screen, &MainCalendar::editorRequested, s.screen,
                     [&s](const CalendarEditorRequest &request) { s.editors.append(request); });
    nav->push(s.screen);
    MainCalendar *screen = s.screen;
    return QTest::qWaitFor([screen] {
        return screen->state().typeCompte.has_value() && !screen->state().employeeLists.ids.isEmpty()
            && screen->state().paramApp.has_value() && screen->state().calendarControl;
    }, 5000);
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

inline OverlayDialog *openDialog(QWidget *screen)
{
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

inline bool clickButton(OverlayDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->buttons()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

inline QString labelText(OverlayDialog *dialog, const QString &name)
{
    auto *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace Gestures
