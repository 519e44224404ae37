#pragma once

#include <QList>
#include <QStringList>

// One step of the store's schema. Steps are applied in order, once each; a new
// table or column is a new step at the end, never an edit of an applied one.
struct StandinMigration
{
    QStringList statements;
};

const QList<StandinMigration> &standinMigrations();
