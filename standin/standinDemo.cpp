#include "standinStore.h"

#include <QUuid>

namespace {

QString randomToken()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool seedAccount(StandinStore &store, QString *error)
{
    const QString salt = randomToken();
    return store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey,"
                                     " typeCompte, idToiletteurSession) VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("demo@vostrel.test"), salt,
                       standinPasswordHash(salt, QStringLiteral("demo")), randomToken(),
                       QStringLiteral("admin"), QStringLiteral("1")},
                      error);
}

} // namespace

// The demo salon. Each area of the service adds its rows here, after the account.
bool seedDemoData(StandinStore &store, QString *error)
{
    if (store.selectOne(QStringLiteral("SELECT id FROM account WHERE courriel = ?"),
                        {QStringLiteral("demo@vostrel.test")}))
        return true; // already seeded
    store.transaction();
    const bool ok = seedAccount(store, error);
    if (!ok) {
        store.database().rollback();
        return false;
    }
    return store.commit();
}
