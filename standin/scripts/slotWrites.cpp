/*
 * Writes to the slot table caseHoraire: it parses hours, id lists and groomer ids from forms,
 * copies or moves slots to a new day, start and groomer in one transaction, inserts a slot of a
 * kind with its look, deletes a groomer's slots by kind, and reads the salon's hours. placeValues,
 * kPlaceAssignments and insertSlot's place columns share one order, and column lists are read from
 * the table itself.
 */
#include "slotWrites.h"

#include "salonRecords.h"
#include "standinDemo.h"

#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QTime>

namespace SlotWrites {

namespace {

// The columns of the slots' table, in their order.
QStringList slotColumns(const StandinStore &store)
{
    QStringList columns;
    const QJsonArray rows = store.select(QStringLiteral("PRAGMA table_info(caseHoraire)"));
    for (const QJsonValue &row : rows)
        columns.append(row.toObject().value(QStringLiteral("name")).toString());
    return columns;
}

QString twoDigits(int value)
{
    // Pads to width 2 with '0': 7 gives "07", and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// The ten placeholders follow the order of placeValues' list, so its values bind directly,
// followed by the WHERE values.
const QString kPlaceAssignments = QStringLiteral(
    "dateJour = ?, dateJourYear = ?, dateJourMonth = ?, dateJourDay = ?, hreDebut = ?, hreFin = ?,"
    " idToiletteur = ?, prenomToiletteur = ?, nomToiletteur = ?, codeToiletteur = ?");

namespace {

StandinResponse failure(StandinStore &store, const QString &why)
{
    // Undoes every write since store.transaction(); pasteSlots calls this only after the
    // transaction has begun.
    store.database().rollback();
    return StandinResponse::text(why);
}

} // namespace

std::optional<double> hoursField(const QString &text)
{
    // Digits, at most one point, a digit before it; nothing else.
    if (text.isEmpty() || !text.at(0).isDigit())
        return std::nullopt;
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    }
    if (points > 1 || text.endsWith(QLatin1Char('.')))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString hoursText(double hours)
{
    // The shortest text that reads back exactly: 9.0 gives "9" and 13.5 gives "13.5".
    return QString::number(hours, 'g', QLocale::FloatingPointShortest);
}

std::optional<Groomer> groomerOf(const StandinStore &store, qint64 account, const QString &id)
{
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    // The same strict check as positiveId, made before any query.
    if (!ok || number <= 0 || id != QString::number(number))
        return std::nullopt;
    const auto row = store.selectOne(QStringLiteral("SELECT idToiletteur, prenomToiletteur, nomToiletteur,"
                                                    " codeToiletteur FROM toiletteur"
                                                    " WHERE accountId = ? AND idToiletteur = ?"),
                                     {account, number});
    if (!row)
        return std::nullopt;
    // id keeps the request text, which the check above made equal to the canonical number.
    return Groomer{id, row->value(QStringLiteral("prenomToiletteur")).toString(),
                   row->value(QStringLiteral("nomToiletteur")).toString(),
                   row->value(QStringLiteral("codeToiletteur")).toString()};
}

std::optional<QList<qint64>> idList(const QString &text)
{
    QList<qint64> ids;
    QSet<qint64> seen;
    // Empty pieces are skipped and each piece is trimmed, so "3; 5;;3" gives [3, 5]; one bad piece
    // rejects the whole list, and a text with no ids, such as ";;", gives nothing.
    for (const QString &piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        bool ok = false;
        const qint64 id = trimmed.toLongLong(&ok);
        if (!ok || id <= 0 || trimmed != QString::number(id))
            return std::nullopt;
        // A duplicate keeps its first position, so a slot is never pasted twice.
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// Places each listed slot at dateJour and hreDebut for idToiletteur, keeping its length. With move
// the slots themselves are rewritten; otherwise each one is first duplicated.
StandinResponse pasteSlots(const StandinRequest &request, StandinStore &store, const QList<qint64> &ids,
                           bool appointments, bool move)
{
    const qint64 account = *request.accountId;
    const std::optional<QDate> day = serviceDate(request.field(QStringLiteral("dateJour")));
    if (!day)
        return StandinResponse::text(QStringLiteral("erreur: date invalide"));
    const std::optional<double> start = hoursField(request.field(QStringLiteral("hreDebut")));
    if (!start || *start >= 24)
        return StandinResponse::text(QStringLiteral("erreur: heure invalide"));
    const std::optional<Groomer> groomer = groomerOf(store, account, request.field(QStringLiteral("idToiletteur")));
    if (!groomer)
        return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));

    // Every slot is checked before anything is written.
    struct Source
    {
        qint64 id;
        // hreFin minus hreDebut of the source: 10.5 to 12 gives 1.5, and this length is added to
        // the new start.
        double length;
    };
    QList<Source> sources;
    for (qint64 id : ids) {
        const auto row = store.selectOne(QStringLiteral("SELECT typeCase, hreDebut, hreFin FROM caseHoraire"
                                                        " WHERE accountId = ? AND idCaseHoraire = ?"),
                                         {account, id});
        if (!row)
            return StandinResponse::text(QStringLiteral("erreur: plage introuvable"));
        // Only typeCase "1" counts as an appointment; one slot of the other kind fails the
        // request, so appointments and other slots are never pasted together.
        const bool isAppointment = row->value(QStringLiteral("typeCase")).toString() == QLatin1String("1");
        if (isAppointment != appointments)
            return StandinResponse::text(appointments ? QStringLiteral("erreur: ce n'est pas un RDV")
                                                      : QStringLiteral("erreur: c'est un RDV"));
        bool okStart = false;
        bool okEnd = false;
        const double from = row->value(QStringLiteral("hreDebut")).toString().toDouble(&okStart);
        const double to = row->value(QStringLiteral("hreFin")).toString().toDouble(&okEnd);
        // to < from is refused, so a length is never negative; equal hours give a zero-length
        // slot.
        if (!okStart || !okEnd || to < from)
            return StandinResponse::text(QStringLiteral("erreur: heures de la plage illisibles"));
        sources.append({id, to - from});
    }

    // Every column except the id is copied, so the INSERT ... SELECT lets the table assign a new
    // id, and the UPDATE then overwrites the place.
    const QStringList columns = slotColumns(store);
    QStringList copied;
    for (const QString &column : columns) {
        if (column != QLatin1String("idCaseHoraire"))
            copied.append(column);
    }
    const QString copiedList = copied.join(QStringLiteral(", "));
    std::optional<QJsonObject> booked;
    // The status with idStatut '1' is read once, and only for copied appointments; without it,
    // copies keep the source's colours.
    if (appointments && !move)
        booked = store.selectOne(QStringLiteral("SELECT couleur, descCouleur FROM statut"
                                                " WHERE accountId = ? AND idStatut = '1'"),
                                 {account});

    // Writes start only here; each failure below goes through failure, which rolls this
    // transaction back.
    store.transaction();
    for (const Source &source : sources) {
        qint64 target = source.id;
        if (!move) {
            if (!store.exec(QStringLiteral("INSERT INTO caseHoraire (%1) SELECT %1 FROM caseHoraire"
                                           " WHERE accountId = ? AND idCaseHoraire = ?")
                                .arg(copiedList),
                            {account, source.id}))
                return failure(store, QStringLiteral("erreur: copie impossible"));
            // The copy's new id is the target of the updates that follow; a move updates the
            // source id itself.
            target = store.lastInsertId();
        }
        QVariantList values = placeValues(*day, *start, *start + source.length, *groomer);
        // The account and target follow the ten place values, matching the WHERE placeholders
        // after kPlaceAssignments.
        values << account << target;
        if (!store.exec(QStringLiteral("UPDATE caseHoraire SET ") + kPlaceAssignments
                            + QStringLiteral(" WHERE accountId = ? AND idCaseHoraire = ?"),
                        values))
            return failure(store, QStringLiteral("erreur: enregistrement impossible"));
        if (appointments && !move) {
            // A copy is a new booking of the same care: registered, no receipt yet.
            QString booking = QStringLiteral("UPDATE caseHoraire SET idStatut = '1', idRecu = NULL");
            QVariantList bookingValues;
            if (booked) {
                booking += QStringLiteral(", couleur = ?, descCouleur = ?");
                bookingValues << booked->value(QStringLiteral("couleur")).toString()
                              << booked->value(QStringLiteral("descCouleur")).toString();
            }
            booking += QStringLiteral(" WHERE accountId = ? AND idCaseHoraire = ?");
            bookingValues << account << target;
            // The source slot's soinsExtra lines are duplicated onto the copy; both ids are bound
            // as text.
            if (!store.exec(booking, bookingValues)
                || !store.exec(QStringLiteral("INSERT INTO soinsExtra (accountId, idCaseHoraire, descSoinsExtra,"
                                              " codeSoinsExtra, montantSoinsExtra, dureeSoinsExtra)"
                                              " SELECT accountId, ?, descSoinsExtra, codeSoinsExtra,"
                                              " montantSoinsExtra, dureeSoinsExtra FROM soinsExtra"
                                              " WHERE accountId = ? AND idCaseHoraire = ?"),
                               {QString::number(target), account, QString::number(source.id)}))
                return failure(store, QStringLiteral("erreur: copie impossible"));
        }
    }
    // Commit only after every slot has succeeded; the single "succes" covers the whole batch.
    store.commit();
    return StandinResponse::text(QStringLiteral("succes"));
}

SlotLook slotLook(const StandinStore &store, qint64 account, const QString &kind)
{
    // The name comes from the built-in look for the kind, or is empty for an unknown kind, unless
    // the account's typeCase row holds a non-empty name, which wins.
    const DemoSalon::SlotKindLook *look = DemoSalon::slotKindLook(kind);
    SlotLook result;
    result.name = look ? QString::fromUtf8(look->name) : QString();
    if (const auto row = store.selectOne(QStringLiteral("SELECT typeCase FROM typeCase"
                                                        " WHERE accountId = ? AND idTypeCase = ?"),
                                         {account, kind})) {
        const QString stored = row->value(QStringLiteral("typeCase")).toString();
        if (!stored.isEmpty())
            result.name = stored;
    }
    // Colours come only from the built-in look, or from the grey default for an unknown kind; the
    // account's table is never consulted for them.
    result.colour = look ? QString::fromUtf8(look->colour) : QStringLiteral("#BDBDBD");
    result.colourName = look ? QString::fromUtf8(look->colourName) : QStringLiteral("Gris");
    return result;
}

QVariantList placeValues(const QDate &day, double start, double end, const Groomer &groomer)
{
    // The date text, the year, the zero-padded month and day, the start, the end, then the
    // groomer's four fields; insertSlot's placeColumns and kPlaceAssignments rely on this order.
    return {serviceDateText(day), QString::number(day.year()), twoDigits(day.month()), twoDigits(day.day()),
            hoursText(start), hoursText(end), groomer.id, groomer.prenom, groomer.nom, groomer.code};
}

// Returns the new slot's id, or 0 when the insert fails.
qint64 insertSlot(StandinStore &store, qint64 account, const QString &kind, const QDate &day,
                  const Groomer &groomer, double start, double end, const QString &note)
{
    const SlotLook look = slotLook(store, account, kind);
    // Every column but the id and the receipt number holds a text, empty when unused.
    QStringList names;
    QVariantList values;
    const QHash<QString, QVariant> set{
        {QStringLiteral("accountId"), account},
        {QStringLiteral("typeCase"), kind},
        {QStringLiteral("descFr"), look.name},
        {QStringLiteral("couleur"), look.colour},
        {QStringLiteral("descCouleur"), look.colourName},
        {QStringLiteral("noteRDV"), note},
        {QStringLiteral("proprioPresent"), QStringLiteral("0")},
    };
    const QVariantList place = placeValues(day, start, end, groomer);
    static const QStringList placeColumns{
        QStringLiteral("dateJour"),      QStringLiteral("dateJourYear"),     QStringLiteral("dateJourMonth"),
        QStringLiteral("dateJourDay"),   QStringLiteral("hreDebut"),         QStringLiteral("hreFin"),
        QStringLiteral("idToiletteur"),  QStringLiteral("prenomToiletteur"), QStringLiteral("nomToiletteur"),
        QStringLiteral("codeToiletteur")};
    // idCaseHoraire and idRecu are left out of the INSERT. A place column takes the matching
    // placeValues entry, a column in set takes its value, and any other column takes the empty
    // text.
    for (const QString &column : slotColumns(store)) {
        if (column == QLatin1String("idCaseHoraire") || column == QLatin1String("idRecu"))
            continue;
        names.append(column);
        const qsizetype placeIndex = placeColumns.indexOf(column);
        if (placeIndex >= 0)
            values.append(place.at(placeIndex));
        else
            values.append(set.value(column, QStringLiteral("")));
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    if (!store.exec(QStringLiteral("INSERT INTO caseHoraire (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values))
        return 0;
    return store.lastInsertId();
}

bool deleteSlots(StandinStore &store, qint64 account, const QString &groomerId, const QDate &day,
                 const QStringList &kinds)
{
    // One DELETE per kind; it stops at the first failing statement and returns false, and the
    // kinds already deleted stay deleted unless the caller rolls back.
    for (const QString &kind : kinds) {
        if (!store.exec(QStringLiteral("DELETE FROM caseHoraire WHERE accountId = ? AND idToiletteur = ?"
                                       " AND dateJour = ? AND typeCase = ?"),
                        {account, groomerId, serviceDateText(day), kind}))
            return false;
    }
    return true;
}

std::pair<double, double> salonHours(const StandinStore &store, qint64 account)
{
    // 9 and 18 stay when there is no paramApp row, when either time is not "HH:mm", or when
    // opening is not before closing; otherwise 08:30 gives 8.5.
    double opening = 9;
    double closing = 18;
    if (const auto row = store.selectOne(QStringLiteral("SELECT hreOuverture, hreFermeture FROM paramApp"
                                                        " WHERE accountId = ? ORDER BY rowKey LIMIT 1"),
                                         {account})) {
        const QTime open = QTime::fromString(row->value(QStringLiteral("hreOuverture")).toString(),
                                             QStringLiteral("HH:mm"));
        const QTime close = QTime::fromString(row->value(QStringLiteral("hreFermeture")).toString(),
                                              QStringLiteral("HH:mm"));
        if (open.isValid() && close.isValid() && open < close) {
            opening = open.hour() + open.minute() / 60.0;
            closing = close.hour() + close.minute() / 60.0;
        }
    }
    return {opening, closing};
}

} // namespace SlotWrites
