#include "standinSchema.h"

const QList<StandinMigration> &standinMigrations()
{
    static const QList<StandinMigration> migrations = {
        // 1: accounts. The salon's account is chosen by its key alone.
        {{
            QStringLiteral("CREATE TABLE account ("
                           " id INTEGER PRIMARY KEY,"
                           " courriel TEXT NOT NULL UNIQUE,"
                           " salt TEXT NOT NULL,"
                           " passwordHash TEXT NOT NULL,"
                           " licenseKey TEXT NOT NULL UNIQUE,"
                           " typeCompte TEXT NOT NULL DEFAULT 'admin',"
                           " idToiletteurSession TEXT NOT NULL DEFAULT '0')"),
        }},
    };
    return migrations;
}
