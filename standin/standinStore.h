#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// The stand-in's SQLite store. Every statement binds its values; nothing from a
// request is ever pasted into SQL text.
class StandinStore
{
public:
    StandinStore();
    ~StandinStore();

    bool open(const QString &path, QString *error = nullptr);
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection); }
    int schemaVersion() const;

    // Runs a statement with bound values; false on failure. A null text is bound
    // as the empty text, so a record column written with "nothing" reads back as
    // "" and never as NULL.
    bool exec(const QString &sql, const QVariantList &values = {}, QString *error = nullptr);
    // What a row read as JSON makes of a NULL column.
    enum class NullColumns { LeftOut, EmptyText };
    // Rows as JSON objects whose values are all texts.
    QJsonArray select(const QString &sql, const QVariantList &values = {},
                      NullColumns nulls = NullColumns::LeftOut) const;
    std::optional<QJsonObject> selectOne(const QString &sql, const QVariantList &values = {}) const;
    // The last inserted row id of this connection.
    qint64 lastInsertId() const;

    bool transaction();
    bool commit();

    // The account whose key this is, or nothing.
    std::optional<qint64> accountForKey(const QString &licenseKey) const;

private:
    bool migrate(QString *error);
    QString m_connection;
};

// Fills a fresh store with the demo salon.
bool seedDemoData(StandinStore &store, QString *error = nullptr);

// Hash of a password for the accounts table (salted SHA-256).
QString standinPasswordHash(const QString &salt, const QString &password);
