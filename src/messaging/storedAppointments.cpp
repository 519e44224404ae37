// Appointments read again before an action changes them.
#include "messaging/storedAppointments.h"

#include "messaging/smsRules.h"
#include "service/serviceClient.h"

#include <QPointer>

namespace {

// The script that returns the stored appointments of a list of ids.
const QString kByIds = QStringLiteral("getCaseHoraireByIds.php");

// Trimmed, so the ids of the answer and of the desk's records match despite blanks.
QString idOf(const CaseHoraire &record)
{
    return shownText(record.idCaseHoraire).trimmed();
}

// "Le rendez-vous de Pépite (Hélène Bouchard)", or "Ce rendez-vous" without a name.
QString thatAppointment(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Ce rendez-vous") : QStringLiteral("Le rendez-vous de ") + name;
}

} // namespace

// Example: "12; 13;;12;" gives ["12", "13"]: pieces are trimmed, empty ones dropped and a repeated
// id kept at its first place.
QStringList appointmentIdsOf(const QString &idsText)
{
    QStringList ids;
    for (const QString &piece : idsText.split(QLatin1Char(';'))) {
        const QString id = piece.trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void readAppointmentsAgain(QObject *context, const QString &accountKey, const QStringList &ids,
                           std::function<void(const std::optional<StoredAppointments> &)> then)
{
    // Each id is followed by ";", as in "12;13;"; an empty list sends "".
    QString idsField;
    for (const QString &id : ids)
        idsField += id + QLatin1Char(';');
    // The answer is dropped once the context is destroyed, so `then` never runs for a closed
    // screen.
    const QPointer<QObject> guard(context);
    ServiceClient::instance().post(kByIds, {{QStringLiteral("license"), accountKey}, {QStringLiteral("ids"), idsField}},
                                   context, [guard, then = std::move(then)](const ServiceAnswer &answer) {
                                       if (!guard)
                                           return;
                                       // Any answer other than status 200 with a readable list
                                       // gives nothing, and `then` learns the read failed.
                                       const std::optional<QList<CaseHoraire>> records =
                                           recordListAnswer<CaseHoraire>(answer, StatusCheck::Require200);
                                       if (!records) {
                                           then(std::nullopt);
                                           return;
                                       }
                                       StoredAppointments stored;
                                       // Records without an id are dropped; of two records with
                                       // one id the first is kept.
                                       for (const CaseHoraire &record : *records) {
                                           const QString id = idOf(record);
                                           if (!id.isEmpty() && !stored.contains(id))
                                               stored.insert(id, record);
                                       }
                                       then(stored);
                                   });
}

QString appointmentName(const CaseHoraire &record)
{
    const QString animal = shownText(record.nomAnimal).simplified();
    const QString client =
        QString(shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient)).simplified();
    // Both names give "animal (first last)"; otherwise whichever is not empty, or "" when both
    // are.
    if (!animal.isEmpty() && !client.isEmpty())
        return animal + QStringLiteral(" (") + client + QLatin1Char(')');
    return animal.isEmpty() ? client : animal;
}

bool isCancelledRecord(const CaseHoraire &record)
{
    // The status text is trimmed before it is compared with "99".
    return shownText(record.idStatut).trimmed() == AppointmentStatus::cancelled;
}

QString appointmentCancelledElsewhereText(const CaseHoraire &record, const QString &left)
{
    return thatAppointment(appointmentName(record)) + QString::fromUtf8(" a été annulé ailleurs : ") + left;
}

QString appointmentRemovedElsewhereText(const std::optional<CaseHoraire> &known, const QString &left)
{
    // A removed appointment can be named only from the desk's known record; without one the text
    // says "Ce rendez-vous".
    return thatAppointment(known ? appointmentName(*known) : QString()) + QString::fromUtf8(" a été supprimé ailleurs : ")
           + left;
}

QString appointmentNotReadAgainText(const QString &left)
{
    return QString::fromUtf8("Le rendez-vous n'a pas pu être relu : ") + left;
}

void actOnStoredAppointments(QObject *context, const QString &accountKey, const QStringList &ids,
                             const QString &left, std::function<void(const QString &text, bool readFailed)> failure,
                             std::function<void(const QStringList &live, const StoredAppointments &stored)> act,
                             const QList<CaseHoraire> &known)
{
    readAppointmentsAgain(
        context, accountKey, ids,
        [ids, left, known, failure = std::move(failure), act = std::move(act)](
            const std::optional<StoredAppointments> &stored) {
            // The read failed: failure is told so with readFailed true, and act does not run.
            if (!stored) {
                failure(appointmentNotReadAgainText(left), true);
                return;
            }
            QStringList live;
            QStringList told;
            for (const QString &id : ids) {
                std::optional<CaseHoraire> knownRecord;
                // A linear scan of the desk's records; when two share the id, the last one wins.
                for (const CaseHoraire &record : known) {
                    if (idOf(record) == id)
                        knownRecord = record;
                }
                const auto found = stored->constFind(id);
                // An id missing from the stored answer was removed elsewhere.
                if (found == stored->cend()) {
                    told.append(appointmentRemovedElsewhereText(knownRecord, left));
                } else if (isCancelledRecord(*found) && !(knownRecord && isCancelledRecord(*knownRecord))) {
                    // Cancelled elsewhere; one the desk showed cancelled (a row of the
                    // day's cancellations) is acted on as the desk saw it.
                    told.append(appointmentCancelledElsewhereText(*found, left));
                } else {
                    live.append(id);
                }
            }
            // All refusals go out in one failure call, joined by line breaks and before act, so
            // one call may both refuse some ids and act on the others.
            if (!told.isEmpty())
                failure(told.join(QLatin1Char('\n')), false);
            if (!live.isEmpty())
                act(live, *stored);
        });
}
