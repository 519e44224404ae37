/*
 * Helpers for the appointment editor's scripts. Every query and write here is limited to one
 * account by its accountId. Ids from requests pass through positiveId before they are used.
 * updateRow and insertRow build SQL from the column names given in Assignments and bind only the
 * values. refused expects an open transaction on the store, so the save scripts begin one before
 * these writes. After an animal or client changes, refreshClientAnimals and refreshAnimalEstimate
 * recompute the columns derived from other rows.
 */
#include "appointmentEditorRecords.h"

#include "salonRecords.h"
#include "slotWrites.h"

#include <QJsonArray>
#include <QJsonObject>

namespace AppointmentEditorRecords {

std::optional<qint64> positiveId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // The round-trip check refuses texts that parse to the same number in another form, such as
    // "007" or "+5". id <= 0 refuses "0" and "-3".
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

StandinResponse recordById(const StandinRequest &request, const StandinStore &store, const QString &table,
                           const QString &idColumn)
{
    // The request's field has the same name as the column. The request must carry an account,
    // because accountId is dereferenced below.
    const std::optional<qint64> id = positiveId(request.field(idColumn));
    if (!id)
        return StandinResponse::records(QJsonArray());
    // The table and column are spliced into the SQL text; only the account and the id are bound.
    return salonRecordList(store,
                           QStringLiteral("SELECT * FROM %1 WHERE accountId = ? AND %2 = ?").arg(table, idColumn),
                           {*request.accountId, *id});
}

std::optional<QJsonObject> soinsOf(const StandinStore &store, qint64 account, const QString &idSoins)
{
    const std::optional<qint64> id = positiveId(idSoins);
    if (!id)
        return std::nullopt;
    return store.selectOne(QStringLiteral("SELECT * FROM soins WHERE accountId = ? AND idSoins = ?"), {account, *id});
}

bool isClientOf(const StandinStore &store, qint64 account, const std::optional<qint64> &client)
{
    // When the id is nothing, the result is false without a query.
    return client
           && store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? AND idClient = ?"),
                              {account, *client});
}

bool isAnimalOf(const StandinStore &store, qint64 account, const std::optional<qint64> &animal, qint64 client)
{
    // The client is bound as its decimal text, the form in which saveAnimal stores idClient.
    return animal
           && store.selectOne(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ? AND idAnimal = ?"
                                             " AND idClient = ?"),
                              {account, *animal, QString::number(client)});
}

std::optional<SavedBreed> breedOf(const StandinStore &store, qint64 account, const QString &idRace,
                                  const QString &idEspece)
{
    const std::optional<qint64> race = positiveId(idRace);
    // An empty, zero or malformed id is not a failure: it saves "-1" with the caller's species.
    if (!race)
        return SavedBreed{QStringLiteral("-1"), QString(), idEspece};
    const auto row = store.selectOne(QStringLiteral("SELECT nomRaceFr, idEspece FROM race"
                                                    " WHERE accountId = ? AND idRace = ?"),
                                     {account, *race});
    // A positive id that matches no breed of the account yields nothing, so the caller can refuse
    // the save.
    if (!row)
        return std::nullopt;
    return SavedBreed{QString::number(*race), row->value(QStringLiteral("nomRaceFr")).toString(),
                      row->value(QStringLiteral("idEspece")).toString()};
}

namespace {

// "column = ?, ..." of our own column names, and their values.
QString setList(const Assignments &assignments, QVariantList &values)
{
    QStringList parts;
    for (const auto &[column, value] : assignments) {
        // The values are appended in the same order as the placeholders, so
        // {{"nom","Rex"},{"age","3"}} gives "nom = ?, age = ?" with the values Rex and 3.
        parts.append(column + QStringLiteral(" = ?"));
        values.append(value);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

bool updateRow(StandinStore &store, const QString &table, const QString &idColumn, qint64 account, qint64 id,
               const Assignments &assignments)
{
    QVariantList values;
    const QString sets = setList(assignments, values);
    // The account and the id go after the SET values because their placeholders follow those in
    // the SQL.
    values << account << id;
    return store.exec(QStringLiteral("UPDATE %1 SET %2 WHERE accountId = ? AND %3 = ?").arg(table, sets, idColumn),
                      values);
}

qint64 insertRow(StandinStore &store, const QString &table, qint64 account, const Assignments &assignments)
{
    QStringList columns{QStringLiteral("accountId")};
    QStringList marks{QStringLiteral("?")};
    // accountId is always the first column, so the values line up as (account, then each
    // assignment in order).
    QVariantList values{account};
    for (const auto &[column, value] : assignments) {
        columns.append(column);
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    if (!store.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values))
        return 0;
    // A failed insert returns 0 above; a real row id is never 0 here.
    return store.lastInsertId();
}

bool hasPhoneOfAClient(const StandinStore &store, qint64 account, const QStringList &phones)
{
    for (const QString &phone : phones) {
        // Blank phones are skipped so that an empty field cannot match clients whose phone columns
        // are empty.
        if (phone.trimmed().isEmpty())
            continue;
        if (store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ?"
                                           " AND (telMaison = ? OR telCell = ?)"),
                            {account, phone, phone}))
            return true;
    }
    return false;
}

StandinResponse refused(StandinStore &store, const QString &why)
{
    // The caller must have begun a transaction on this database; every write since then is undone.
    store.database().rollback();
    return StandinResponse::text(why);
}

std::optional<qint64> saveClient(StandinStore &store, qint64 account, std::optional<qint64> client,
                                 const Assignments &texts, const QString &createdBy)
{
    if (client) {
        if (!updateRow(store, QStringLiteral("client"), QStringLiteral("idClient"), account, *client, texts))
            return std::nullopt;
        return client;
    }
    QString cell;
    // When telCell appears more than once, the last value wins. Its emptiness sets codeSMS to "0"
    // or "1" below.
    for (const auto &[column, value] : texts) {
        if (column == QLatin1String("telCell"))
            cell = value;
    }
    Assignments created = texts;
    // "animaux" starts empty; refreshClientAnimals fills it once animals exist.
    created << std::pair(QStringLiteral("codeSMS"), cell.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"))
            << std::pair(QStringLiteral("actif"), QStringLiteral("1"))
            << std::pair(QStringLiteral("creePar"), createdBy)
            << std::pair(QStringLiteral("dateCreation"), serviceDateText(QDate::currentDate()))
            << std::pair(QStringLiteral("rappelAutorise"), QStringLiteral("1"))
            << std::pair(QStringLiteral("animaux"), QString())
            << std::pair(QStringLiteral("disableWeb"), QStringLiteral("0"))
            << std::pair(QStringLiteral("balance"), QStringLiteral("0.00"));
    const qint64 id = insertRow(store, QStringLiteral("client"), account, created);
    // insertRow's 0 for failure becomes nothing.
    return id ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> saveAnimal(StandinStore &store, qint64 account, qint64 client, std::optional<qint64> animal,
                                 const Assignments &texts, const Assignments &created)
{
    if (animal) {
        if (!updateRow(store, QStringLiteral("animal"), QStringLiteral("idAnimal"), account, *animal, texts))
            return std::nullopt;
        return animal;
    }
    Assignments all = texts;
    // `created` goes after `texts`, then the owner as decimal text and the defaults of a new
    // animal.
    all << created << std::pair(QStringLiteral("idClient"), QString::number(client))
        << std::pair(QStringLiteral("rappelAutorise"), QStringLiteral("1"))
        << std::pair(QStringLiteral("rappelAEnvoyer"), QStringLiteral("0"))
        << std::pair(QStringLiteral("actif"), QStringLiteral("1"));
    const qint64 id = insertRow(store, QStringLiteral("animal"), account, all);
    return id ? std::optional<qint64>(id) : std::nullopt;
}

void refreshClientAnimals(StandinStore &store, qint64 account, qint64 client)
{
    const QString clientId = QString::number(client);
    QStringList names;
    // The names are joined in idAnimal order, for example "Rex, Milo". The result of the update is
    // not checked.
    for (const QJsonValue &row : store.select(QStringLiteral("SELECT nomAnimal FROM animal WHERE accountId = ?"
                                                             " AND idClient = ? ORDER BY idAnimal"),
                                              {account, clientId}))
        names.append(row.toObject().value(QStringLiteral("nomAnimal")).toString());
    updateRow(store, QStringLiteral("client"), QStringLiteral("idClient"), account, client,
              {{QStringLiteral("animaux"), names.join(QStringLiteral(", "))}});
}

namespace {

double numberOf(const QJsonObject &row, const char *key)
{
    // Columns come back as text. An empty or unreadable value counts as 0.
    return row.value(QLatin1String(key)).toString().toDouble();
}

} // namespace

void refreshAnimalEstimate(StandinStore &store, qint64 account, qint64 animal)
{
    const auto row = store.selectOne(QStringLiteral("SELECT idRace, toiletteurPref FROM animal"
                                                    " WHERE accountId = ? AND idAnimal = ?"),
                                     {account, animal});
    if (!row)
        return;
    double price = 0;
    double hours = 0;
    // Without a readable breed id, or with no such breed, price and hours stay 0.
    const std::optional<qint64> race = positiveId(row->value(QStringLiteral("idRace")).toString());
    const auto breed = race ? store.selectOne(QStringLiteral("SELECT soins, tarifExtra, tempsExtra FROM race"
                                                             " WHERE accountId = ? AND idRace = ?"),
                                              {account, *race})
                            : std::nullopt;
    if (breed) {
        price = numberOf(*breed, "tarifExtra");
        hours = numberOf(*breed, "tempsExtra");
        const QString codes = breed->value(QStringLiteral("soins")).toString();
        // The groomer is found by first name; on a tie the lowest id is used. With no match
        // groomerId is empty, and any service qualifies.
        const auto groomer = store.selectOne(QStringLiteral("SELECT idToiletteur FROM toiletteur WHERE accountId = ?"
                                                            " AND prenomToiletteur = ? ORDER BY idToiletteur LIMIT 1"),
                                             {account, row->value(QStringLiteral("toiletteurPref")).toString()});
        const QString groomerId = groomer ? groomer->value(QStringLiteral("idToiletteur")).toString() : QString();
        std::optional<QJsonObject> chosen;
        for (const QJsonValue &value : store.select(QStringLiteral("SELECT * FROM soins WHERE accountId = ?"
                                                                   " ORDER BY idSoins"),
                                                    {account})) {
            const QJsonObject soins = value.toObject();
            auto flag = [&](const char *key) { return soins.value(QLatin1String(key)).toString() == QLatin1String("1"); };
            const QString code = soins.value(QStringLiteral("codeSoins")).toString();
            // A service counts only when its code appears in brackets in the breed's list: code
            // "A1" qualifies with the list "[A1][B2]" but not with "A1".
            if (flag("nonUtilise") || flag("isExtra") || flag("tarifAbsolu") || flag("tempsAbsolu") || code.isEmpty()
                || !codes.contains(QLatin1Char('[') + code + QLatin1Char(']')))
                continue;
            // "toiletteurs" holds the ids of groomers separated by semicolons; an exact id must be
            // one of them.
            if (!groomerId.isEmpty()
                && !soins.value(QStringLiteral("toiletteurs")).toString().split(QLatin1Char(';')).contains(groomerId))
                continue;
            // Strictly greater, so among equally priced services the lowest idSoins is kept.
            if (!chosen || numberOf(soins, "tarifExtra") > numberOf(*chosen, "tarifExtra"))
                chosen = soins;
        }
        if (chosen) {
            // With breed extras of 5 and 0.25 and a chosen service of 40 and 1.5, the price
            // becomes 45.00 and the hours 1.75.
            price += numberOf(*chosen, "tarifExtra");
            hours += numberOf(*chosen, "soinsTempsExtra");
        }
    }
    // The price is written with two decimals; SlotWrites::hoursText formats the hours.
    store.exec(QStringLiteral("UPDATE animal SET tarifEstime = ?, tempsEstime = ? WHERE accountId = ? AND idAnimal = ?"),
               {QString::number(price, 'f', 2), SlotWrites::hoursText(hours), account, animal});
}

void refreshAnimalEstimates(StandinStore &store, qint64 account)
{
    // Each animal is recomputed on its own, with one set of queries per animal.
    for (const QJsonValue &row :
         store.select(QStringLiteral("SELECT idAnimal FROM animal WHERE accountId = ?"), {account}))
        refreshAnimalEstimate(store, account, row.toObject().value(QStringLiteral("idAnimal")).toString().toLongLong());
}

} // namespace AppointmentEditorRecords
