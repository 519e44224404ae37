#pragma once

// The read that an action on appointments makes before it changes them
// ("getCaseHoraireByIds.php"), answered from a test's own records.

#include "records/casehoraire.h"
#include "scriptedResponder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>

#include <functional>
#include <optional>

inline const QString kAppointmentsByIds = QStringLiteral("getCaseHoraireByIds.php");

// Each id asked, in order, gets `stored(id)`; none: the service holds no such record.
inline void answerAppointmentsReadAgain(ScriptedResponder &responder,
                                        std::function<std::optional<CaseHoraire>(const QString &id)> stored)
{
    responder.answerWith(kAppointmentsByIds, [stored = std::move(stored)](const RecordedRequest &request) {
        QJsonArray rows;
        for (const QString &piece : request.field(QStringLiteral("ids")).split(QLatin1Char(';'))) {
            const QString id = piece.trimmed();
            if (id.isEmpty())
                continue;
            if (const std::optional<CaseHoraire> record = stored(id))
                rows.append(record->toJson());
        }
        return CannedAnswer::json(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    });
}

// The records given, those asked among them.
inline void answerAppointmentsReadAgain(ScriptedResponder &responder, const QList<CaseHoraire> &records)
{
    answerAppointmentsReadAgain(responder, [records](const QString &id) -> std::optional<CaseHoraire> {
        for (const CaseHoraire &record : records) {
            if (record.idCaseHoraire.value_or(QString()) == id)
                return record;
        }
        return std::nullopt;
    });
}

// The records of a JSON array of appointments, those asked among them.
inline void answerAppointmentsReadAgain(ScriptedResponder &responder, const QByteArray &recordsJson)
{
    QList<CaseHoraire> records;
    for (const QJsonValue &value : QJsonDocument::fromJson(recordsJson).array()) {
        if (const std::optional<CaseHoraire> record = CaseHoraire::fromJson(value.toObject()))
            records.append(*record);
    }
    answerAppointmentsReadAgain(responder, records);
}

inline const QString kAnimalById = QStringLiteral("getAnimalById.php");

// The read of an animal before its reminder's text ("getAnimalById.php"): the
// animal asked, its reminder still to send unless `sentIds` holds its id; an
// animal of `goneIds` is not stored.
inline void answerAnimalsReadAgain(ScriptedResponder &responder, const QStringList &sentIds = {},
                                   const QStringList &goneIds = {})
{
    responder.answerWith(kAnimalById, [sentIds, goneIds](const RecordedRequest &request) {
        const QString id = request.field(QStringLiteral("idAnimal"));
        QJsonArray rows;
        if (!goneIds.contains(id)) {
            QJsonObject animal{{QStringLiteral("idAnimal"), id},
                               {QStringLiteral("rappelAEnvoyer"), sentIds.contains(id) ? QStringLiteral("0")
                                                                                       : QStringLiteral("1")}};
            rows.append(animal);
        }
        return CannedAnswer::json(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    });
}
