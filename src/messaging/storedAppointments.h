#pragma once

// Appointments read again before an action changes them. Another desk or phone
// of the salon may have cancelled, removed or moved an appointment since this
// screen read it: a status change, a text about it or a paste acts only on what
// the service holds now, and says what it left alone.

#include "records/casehoraire.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The records the service holds now of the ids asked, by id.
using StoredAppointments = QHash<QString, CaseHoraire>;

// "getCaseHoraireByIds.php" with "license" and "ids" (each id followed by ";").
// `then` gets the records stored now, or none when the read failed (no answer,
// a status other than 200, an answer that cannot be read). Nothing runs once
// `context` is gone.
void readAppointmentsAgain(QObject *context, const QString &accountKey, const QStringList &ids,
                           std::function<void(const std::optional<StoredAppointments> &)> then);

// The ids of the "ids" field: "501;502;" or "501" alike.
QStringList appointmentIdsOf(const QString &idsText);

// The appointment as the user knows it: "Pépite (Hélène Bouchard)", the animal
// alone, the client alone, or "" when the record names neither.
QString appointmentName(const CaseHoraire &record);

// An appointment cancelled (status 99): no action changes it any more.
bool isCancelledRecord(const CaseHoraire &record);

// What the user is told of an appointment left alone, `left` saying what was not
// done ("son statut n'a pas été changé."): "Le rendez-vous de Pépite (Hélène
// Bouchard) a été annulé ailleurs : …", "Ce rendez-vous a été supprimé
// ailleurs : …"; and of a read that failed: "Le rendez-vous n'a pas pu être relu : …".
QString appointmentCancelledElsewhereText(const CaseHoraire &record, const QString &left);
QString appointmentRemovedElsewhereText(const std::optional<CaseHoraire> &known, const QString &left);
QString appointmentNotReadAgainText(const QString &left);

// What an action does not do to an appointment left alone.
inline constexpr auto kStatusLeftAsStored = "son statut n'a pas été changé.";
inline constexpr auto kNoTextSent = "aucun message n'a été envoyé.";

// Reads `ids` again, then runs `act` with those still stored and not cancelled
// elsewhere (in the order asked) and every record read: one that `known` (the
// records as the desk shows them) shows cancelled already is acted on. Each id left alone is said once,
// all in one `failure` text (`readFailed` false); a read that fails says so
// (`readFailed` true) and runs nothing.
void actOnStoredAppointments(QObject *context, const QString &accountKey, const QStringList &ids,
                             const QString &left, std::function<void(const QString &text, bool readFailed)> failure,
                             std::function<void(const QStringList &live, const StoredAppointments &stored)> act,
                             const QList<CaseHoraire> &known = {});
