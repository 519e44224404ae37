#include "standinStore.h"

#include "standinSchema.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

StandinStore::StandinStore()
    : m_connection(QStringLiteral("standin-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

// The QSqlDatabase handle lives in its own block so that it is released before removeDatabase
// runs.
StandinStore::~StandinStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool StandinStore::open(const QString &path, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    return migrate(error);
}

int StandinStore::schemaVersion() const
{
    const auto row = selectOne(QStringLiteral("SELECT version FROM schema_version"));
    return row ? row->value(QStringLiteral("version")).toString().toInt() : 0;
}

bool StandinStore::migrate(QString *error)
{
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"),
              {}, error))
        return false;
    if (!selectOne(QStringLiteral("SELECT version FROM schema_version")))
        exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
    const QList<StandinMigration> &migrations = standinMigrations();
    // The loop starts at the stored version, so a store at version 2 with five migrations runs
    // steps 2, 3 and 4. Each step runs in its own transaction, which also records version + 1. A
    // failing statement rolls back only that step, so the stored version stays at the last
    // completed step.
    for (int version = schemaVersion(); version < migrations.size(); ++version) {
        transaction();
        for (const QString &statement : migrations.at(version).statements) {
            if (!exec(statement, {}, error)) {
                database().rollback();
                return false;
            }
        }
        exec(QStringLiteral("UPDATE schema_version SET version = ?"), {version + 1});
        commit();
    }
    return true;
}

bool StandinStore::exec(const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(database());
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (const QVariant &value : values) {
        // Only a null QString is replaced. An empty but non-null string, and values of any other
        // type, are bound unchanged.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

QJsonArray StandinStore::select(const QString &sql, const QVariantList &values, NullColumns nulls) const
{
    QJsonArray rows;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // A failed prepare or exec returns an empty array, which callers cannot tell apart from a
    // query that matched no rows.
    if (!query.prepare(sql))
        return rows;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QJsonObject row;
        for (int i = 0; i < record.count(); ++i) {
            // With LeftOut, a NULL column is simply absent from the object, so callers see a
            // missing key rather than an empty text.
            if (!query.isNull(i))
                row.insert(record.fieldName(i), query.value(i).toString());
            else if (nulls == NullColumns::EmptyText)
                row.insert(record.fieldName(i), QStringLiteral(""));
        }
        rows.append(row);
    }
    return rows;
}

std::optional<QJsonObject> StandinStore::selectOne(const QString &sql, const QVariantList &values) const
{
    const QJsonArray rows = select(sql, values);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().toObject();
}

qint64 StandinStore::lastInsertId() const
{
    // This runs on the store's own connection, because last_insert_rowid() is tracked per
    // connection. The id arrives as text and is parsed back into a number.
    const auto row = selectOne(QStringLiteral("SELECT last_insert_rowid() AS id"));
    return row ? row->value(QStringLiteral("id")).toString().toLongLong() : 0;
}

bool StandinStore::transaction()
{
    return database().transaction();
}

bool StandinStore::commit()
{
    return database().commit();
}

std::optional<qint64> StandinStore::accountForKey(const QString &licenseKey) const
{
    const auto row = selectOne(QStringLiteral("SELECT id FROM account WHERE licenseKey = ?"), {licenseKey});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("id")).toString().toLongLong();
}

// Hashes the UTF-8 bytes of the salt, a colon and the password. For example, salt "ab" with
// password "x" hashes "ab:x", giving 64 lowercase hex characters.
QString standinPasswordHash(const QString &salt, const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + QLatin1Char(':') + password).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}
