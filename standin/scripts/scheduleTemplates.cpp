/*
 * Lists an account's schedule templates and one template's items through salonRecords, parses
 * positive ids strictly, and turns a groomer id into one or all of the account's groomers by way
 * of SlotWrites::groomerOf.
 */
#include "scheduleTemplates.h"

#include "salonRecords.h"

namespace ScheduleTemplates {

// A SQL condition that callers add to their own WHERE clause: typeCase read as an integer must be
// negative, and the three listed codes are excluded.
const QString kGreySlotCondition = QStringLiteral(
    "CAST(typeCase AS INTEGER) < 0 AND typeCase NOT IN ('-98', '-99', '-100')");

QJsonArray templateRows(const StandinStore &store, qint64 account)
{
    return salonRecords(store,
                        QStringLiteral("SELECT * FROM modeleHoraire WHERE accountId = ?"
                                       " ORDER BY nomModele, idModeleHoraire"),
                        {account});
}

QJsonArray itemRows(const StandinStore &store, qint64 account, qint64 idModeleHoraire)
{
    return salonRecords(store,
                        QStringLiteral("SELECT * FROM modeleHoraireItem WHERE accountId = ? AND idModeleHoraire = ?"
                                       " ORDER BY idModeleHoraireItem"),
                        {account, QString::number(idModeleHoraire)});
}

std::optional<qint64> positiveId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // The round trip refuses forms that toLongLong accepts but that are not canonical: "+5" and
    // "007" give nothing, as do 0 and negatives.
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

std::optional<QList<SlotWrites::Groomer>> groomersOf(const StandinStore &store, qint64 account, const QString &id)
{
    QList<SlotWrites::Groomer> groomers;
    // For "1001" each groomer row of the account goes through groomerOf in id order; a row that
    // groomerOf refuses is skipped and does not fail the list.
    if (id == QLatin1String("1001")) {
        const QJsonArray rows = store.select(QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ?"
                                                            " ORDER BY idToiletteur"),
                                             {account});
        for (const QJsonValue &row : rows) {
            if (auto groomer = SlotWrites::groomerOf(store, account,
                                                     row.toObject().value(QStringLiteral("idToiletteur")).toString()))
                groomers.append(*groomer);
        }
    } else if (auto groomer = SlotWrites::groomerOf(store, account, id)) {
        groomers.append(*groomer);
    }
    // An empty list, from an unknown id or from an account without groomers, is reported as
    // nothing, so callers need only one check.
    if (groomers.isEmpty())
        return std::nullopt;
    return groomers;
}

} // namespace ScheduleTemplates
