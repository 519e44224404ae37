// "insertCaseNaFromModele.php": applies the account's template
// "idModeleHoraire" to the groomer "idToiletteur" ("1001" for every groomer)
// on each day of "dates" (service dates, each followed by ";"): each day gets
// the template's slots of its weekday, in place of the day's earlier slots of
// those kinds, so applying a template twice writes its slots once.
#include "salonRecords.h"
#include "scheduleTemplates.h"

#include <QJsonObject>
#include <QSet>

void registerInsertCaseNaFromModele(StandinServer &server)
{
    server.addScript(
        QStringLiteral("insertCaseNaFromModele.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            // The template must exist for this account before any date or groomer is looked at; if
            // it does not, the error text is returned and nothing is written.
            const auto id = ScheduleTemplates::positiveId(request.field(QStringLiteral("idModeleHoraire")));
            if (!id
                || !store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire"
                                                   " WHERE accountId = ? AND idModeleHoraire = ?"),
                                    {account, *id}))
                return StandinResponse::text(QStringLiteral("erreur: horaire introuvable"));
            QList<QDate> days;
            // Qt::SkipEmptyParts drops the empty piece after the trailing ";", so "A;B;" yields A
            // and B. Any non-empty piece that serviceDate rejects stops the whole request before
            // anything is written.
            for (const QString &piece : request.field(QStringLiteral("dates")).split(QLatin1Char(';'),
                                                                                      Qt::SkipEmptyParts)) {
                const std::optional<QDate> day = serviceDate(piece);
                if (!day)
                    return StandinResponse::text(QStringLiteral("erreur: date invalide"));
                days.append(*day);
            }
            // A "dates" field holding only separators, such as ";" alone, leaves no day to fill.
            if (days.isEmpty())
                return StandinResponse::text(QStringLiteral("erreur: aucune date"));
            // groomersOf yields no value for a groomer it cannot resolve; the request then fails
            // with "toiletteur inconnu".
            const auto groomers =
                ScheduleTemplates::groomersOf(store, account, request.field(QStringLiteral("idToiletteur")));
            if (!groomers)
                return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));

            // The template's slots by weekday ("0" Sunday).
            struct Item
            {
                QString kind;
                double start;
                double end;
            };
            // Seven lists indexed by jourSemaine, 0 Sunday to 6 Saturday.
            QList<Item> byDay[7];
            for (const QJsonValue &value : ScheduleTemplates::itemRows(store, account, *id)) {
                const QJsonObject item = value.toObject();
                bool ok = false;
                const int weekday = item.value(QStringLiteral("jourSemaine")).toString().toInt(&ok);
                const auto start = SlotWrites::hoursField(item.value(QStringLiteral("hreDebut")).toString());
                const auto end = SlotWrites::hoursField(item.value(QStringLiteral("hreFin")).toString());
                // Template rows with a weekday outside 0 to 6, an unreadable start or end, or an
                // end not after the start are skipped silently rather than failing the request.
                if (!ok || weekday < 0 || weekday > 6 || !start || !end || *end <= *start)
                    continue;
                byDay[weekday].append({item.value(QStringLiteral("typeCase")).toString(), *start, *end});
            }

            // Every day and groomer is written in one transaction, so a failure part way through
            // leaves none of this call's changes.
            store.transaction();
            for (const QDate &day : days) {
                // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday. % 7 turns Sunday into
                // 0 and leaves Monday 1 through Saturday 6, which matches jourSemaine.
                const QList<Item> &items = byDay[day.dayOfWeek() % 7];
                // Each kind is listed once. Only the day's earlier slots of the kinds this
                // weekday's template uses are replaced, so slots of other kinds stay.
                QStringList kinds;
                for (const Item &item : items) {
                    if (!kinds.contains(item.kind))
                        kinds.append(item.kind);
                }
                for (const SlotWrites::Groomer &groomer : *groomers) {
                    // Deleting before inserting is what makes a second application replace the
                    // slots instead of doubling them.
                    bool ok = SlotWrites::deleteSlots(store, account, groomer.id, day, kinds);
                    for (const Item &item : items) {
                        // ok carries the first failure forward: once a delete or insert fails,
                        // later inserts are skipped. An insertSlot result of 0 counts as a
                        // failure.
                        if (ok)
                            ok = SlotWrites::insertSlot(store, account, item.kind, day, groomer, item.start,
                                                        item.end, QString()) != 0;
                    }
                    if (!ok) {
                        // The rollback undoes every day and groomer already written in this call
                        // before the error is returned.
                        store.database().rollback();
                        return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
                    }
                }
            }
            // The commit is reached only when every day and every groomer succeeded.
            store.commit();
            return StandinResponse::text(QStringLiteral("succes"));
        });
}
