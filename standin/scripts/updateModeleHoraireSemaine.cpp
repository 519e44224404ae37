// "updateModeleHoraireSemaine.php": creates ("idModeleHoraire" "0" or "") or
// changes one weekly schedule template: its name "nomModele", its groomer
// "idToiletteur" ("-1" for every groomer), and per weekday, Sunday first, the
// opening hours "heuresOuv" and closing hours "heuresFerm" (decimal hours
// joined by "; ") and the days off "conges" ("1" or "0" joined by ";"). Each
// day's closed time becomes the template's slots of that day: "-1" from
// midnight to the opening and "-2" from the closing to midnight, or one "-5"
// for a day off; its other slots (lunches, pauses) stay as they were, but on a
// day off. Another template of the same name is a "doublon".
#include "salonRecords.h"
#include "scheduleTemplates.h"

#include <tuple>

namespace {

// Index 0 is Sunday ("Dim"). The suffixes build the column names hreDebutDim to hreFinSam, and the
// index is also stored as jourSemaine.
constexpr int kDays = 7;
const char *const kDayColumns[kDays] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};

// Seven decimal hours of 0 to 24 joined by "; ", or nothing.
std::optional<QList<double>> weekHours(const QString &text)
{
    // The separator is a semicolon followed by a space. "8;8;9;9;9;9;0" yields a single piece and
    // is refused, while "8; 8; 9; 9; 9; 9; 0" gives seven hours.
    const QStringList pieces = text.split(QStringLiteral("; "));
    if (pieces.size() != kDays)
        return std::nullopt;
    QList<double> hours;
    for (const QString &piece : pieces) {
        const auto value = SlotWrites::hoursField(piece);
        // 24 itself is accepted, so a closing time of 24 leaves no evening closed slot.
        if (!value || *value > 24)
            return std::nullopt;
        hours.append(*value);
    }
    return hours;
}

std::optional<QList<bool>> weekDaysOff(const QString &text)
{
    // The pieces are joined by ";" without a space, and "1" marks a day off. For example,
    // "1;0;0;0;0;0;1" sets Sunday and Saturday off.
    const QStringList pieces = text.split(QLatin1Char(';'));
    if (pieces.size() != kDays)
        return std::nullopt;
    QList<bool> off;
    for (const QString &piece : pieces) {
        if (piece != QLatin1String("0") && piece != QLatin1String("1"))
            return std::nullopt;
        off.append(piece == QLatin1String("1"));
    }
    return off;
}

StandinResponse failed(StandinStore &store)
{
    // Every write failure rolls back the template row and its items and answers with the same
    // text.
    store.database().rollback();
    return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
}

} // namespace

void registerUpdateModeleHoraireSemaine(StandinServer &server)
{
    server.addScript(
        QStringLiteral("updateModeleHoraireSemaine.php"), KeyPolicy::Required,
        [](const StandinRequest &request, StandinStore &store) {
            const qint64 account = *request.accountId;
            const QString idText = request.field(QStringLiteral("idModeleHoraire"));
            // "" or "0" creates a template, and id stays 0 until the insert. Any other text must
            // be a positive id of one of the account's templates.
            const bool creating = idText.isEmpty() || idText == QLatin1String("0");
            qint64 id = 0;
            if (!creating) {
                const auto known = ScheduleTemplates::positiveId(idText);
                if (!known
                    || !store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire"
                                                       " WHERE accountId = ? AND idModeleHoraire = ?"),
                                        {account, *known}))
                    return StandinResponse::text(QStringLiteral("erreur: horaire introuvable"));
                id = *known;
            }
            const QString groomerId = request.field(QStringLiteral("idToiletteur"));
            // "-1" stands for every groomer and stores the name "Tous" with no groomer lookup.
            SlotWrites::Groomer groomer{QStringLiteral("-1"), QStringLiteral("Tous"), QString(), QString()};
            if (groomerId != QLatin1String("-1")) {
                const auto found = SlotWrites::groomerOf(store, account, groomerId);
                if (!found)
                    return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
                groomer = *found;
            }
            const QString name = request.field(QStringLiteral("nomModele"));
            const auto opening = weekHours(request.field(QStringLiteral("heuresOuv")));
            const auto closing = weekHours(request.field(QStringLiteral("heuresFerm")));
            const auto daysOff = weekDaysOff(request.field(QStringLiteral("conges")));
            // Opening and closing hours are not compared, so a closing time before the opening
            // time is accepted.
            if (!opening || !closing)
                return StandinResponse::text(QStringLiteral("erreur: heures invalides"));
            if (!daysOff)
                return StandinResponse::text(QStringLiteral("erreur: congés invalides"));
            // When a template is changed, its own id is excluded, so keeping its name is not a
            // doublon.
            if (store.selectOne(QStringLiteral("SELECT idModeleHoraire FROM modeleHoraire WHERE accountId = ?"
                                               " AND nomModele = ? AND idModeleHoraire <> ?"),
                                {account, name, id}))
                return StandinResponse::text(QStringLiteral("doublon: un horaire porte déjà ce nom"));

            // The five fixed columns and two per day make 19 columns, matched one to one by
            // values. typeModele is always "1" here.
            QStringList columns{QStringLiteral("nomModele"), QStringLiteral("idToiletteur"),
                                QStringLiteral("prenomToiletteur"), QStringLiteral("nomToiletteur"),
                                QStringLiteral("typeModele")};
            QVariantList values{name, groomer.id, groomer.prenom, groomer.nom, QStringLiteral("1")};
            for (int day = 0; day < kDays; ++day) {
                columns << QStringLiteral("hreDebut") + QLatin1String(kDayColumns[day])
                        << QStringLiteral("hreFin") + QLatin1String(kDayColumns[day]);
                values << SlotWrites::hoursText(opening->at(day)) << SlotWrites::hoursText(closing->at(day));
            }
            // The template row and all of its items are written in one transaction, and any
            // failure goes through failed.
            store.transaction();
            if (creating) {
                QStringList marks;
                for (qsizetype i = 0; i < columns.size(); ++i)
                    marks.append(QStringLiteral("?"));
                // The account is put first to match the leading accountId column and its "?",
                // which gives 20 placeholders in all.
                values.prepend(account);
                if (!store.exec(QStringLiteral("INSERT INTO modeleHoraire (accountId, %1) VALUES (?, %2)")
                                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                values))
                    return failed(store);
                // The new template's id is needed for its items below and for the answer.
                id = store.lastInsertId();
            } else {
                values << account << id;
                // Joining with " = ?, " produces "nomModele = ?, idToiletteur = ?, … hreFinSam",
                // and the " = ?" after %1 closes the last column. The account and id fill the
                // WHERE clause.
                if (!store.exec(QStringLiteral("UPDATE modeleHoraire SET %1 = ? WHERE accountId = ?"
                                               " AND idModeleHoraire = ?")
                                    .arg(columns.join(QStringLiteral(" = ?, "))),
                                values))
                    return failed(store);
            }
            const QString templateId = QString::number(id);
            for (int day = 0; day < kDays; ++day) {
                const QString weekday = QString::number(day);
                const bool off = daysOff->at(day);
                // On a day off, every item of that day is removed, lunches and pauses included. On
                // a working day, only the generated kinds "-1", "-2" and "-5" are removed and
                // rebuilt.
                QString removal = QStringLiteral("DELETE FROM modeleHoraireItem WHERE accountId = ?"
                                                 " AND idModeleHoraire = ? AND jourSemaine = ?");
                if (!off)
                    removal += QStringLiteral(" AND typeCase IN ('-1', '-2', '-5')");
                if (!store.exec(removal, {account, templateId, weekday}))
                    return failed(store);
                QList<std::tuple<QString, double, double>> items;
                if (off) {
                    // A day off's single item spans that day's opening to closing hours, as sent.
                    items.append({QStringLiteral("-5"), opening->at(day), closing->at(day)});
                } else {
                    // For example, opening 8 and closing 17 give "-1" from 0 to 8 and "-2" from 17
                    // to 24. An opening of 0 or a closing of 24 skips that piece.
                    if (opening->at(day) > 0)
                        items.append({QStringLiteral("-1"), 0.0, opening->at(day)});
                    if (closing->at(day) < 24)
                        items.append({QStringLiteral("-2"), closing->at(day), 24.0});
                }
                for (const auto &[kind, start, end] : items) {
                    if (!store.exec(QStringLiteral("INSERT INTO modeleHoraireItem (accountId, idModeleHoraire,"
                                                   " typeCase, hreDebut, hreFin, jourSemaine)"
                                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                                    {account, templateId, kind, SlotWrites::hoursText(start),
                                     SlotWrites::hoursText(end), weekday}))
                        return failed(store);
                }
            }
            // The template's id is answered, for example "succes~42".
            store.commit();
            return StandinResponse::text(QStringLiteral("succes~") + templateId);
        });
}
