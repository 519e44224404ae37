#pragma once

// What the tests of the main screen's appointment actions share: a main screen
// opened against the scripted responder with a chosen account type, the toasts it
// shows, and the open in-window dialog.

#include "foundation/casehoraire.h"
#include "foundation/dialogs.h"
#include "foundation/navigation.h"
#include "main_screen/mainCalendar.h"
#include "platform/appSettings.h"
#include "scriptedResponder.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Every toast shown, in order, with its text as shown.
class ToastRecorder : public QObject
{
public:
    ToastRecorder() { qApp->installEventFilter(this); }
    ~ToastRecorder() override { qApp->removeEventFilter(this); }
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

namespace ActionsFixture {

inline const QString kSession = QStringLiteral("validateLicenseKeyAndOptions.php");
inline const QString kStatus = QStringLiteral("updateCaseStatut.php");
inline const QString kSms = QStringLiteral("insertSendSms.php");
inline const QString kRappel = QStringLiteral("updateAnimalRappel.php");
inline const QString kLoad = QStringLiteral("getCaseHoraireByToiletteurV9.php");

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

// The start-up answers of a session of that account type; every action answers "succes".
inline void answerStartup(ScriptedResponder &responder, const QString &typeCompte)
{
    responder.answer(kSession, CannedAnswer::text(("valide~1~x~2~" + typeCompte + "~KEY").toUtf8()));
    responder.answer(QStringLiteral("getParam_V4.php"), CannedAnswer::json(paramJson()));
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
    responder.answer(kSms, CannedAnswer::text("succes"));
    responder.answer(kRappel, CannedAnswer::text("succes"));
}

// Opens the main screen in `nav` and waits until it knows its account and parameters.
inline MainCalendar *openScreen(Navigator *nav)
{
    auto *screen = new MainCalendar(QStringLiteral("KEY"));
    nav->push(screen);
    const bool ready = QTest::qWaitFor([screen] {
        return screen->state().paramApp.has_value() && screen->state().typeCompte.has_value()
               && !screen->state().employeeLists.ids.isEmpty();
    }, 5000);
    return ready ? screen : nullptr;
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

// The newest open in-window dialog of the screen's window, or nullptr.
inline OverlayDialog *openDialog(QWidget *screen)
{
    const QList<OverlayDialog *> dialogs = OverlayDialog::openDialogs(screen->window());
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

inline QStringList buttonTexts(OverlayDialog *dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog->buttons())
        texts.append(button->text());
    return texts;
}

inline QString labelText(OverlayDialog *dialog, const QString &name)
{
    auto *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QString();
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

} // namespace ActionsFixture
