#pragma once

// What the scripts of the care-service, breed and parameters editors share:
// reading the ids, amounts and flags they are sent. Every statement binds its
// values.

#include "standinServer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace CatalogueWrites {

// "error: " + why, the answer of a refused save.
StandinResponse refused(const QString &why);

// What a save writes: a record to create ("0"), or the record of that id.
struct SaveTarget
{
    bool isNew = true;
    qint64 id = 0;
};
std::optional<SaveTarget> saveTarget(const QString &text);

// The first of the request's `amounts` that is no number with a point, or of its
// `flags` that is neither "0" nor "1", as "<field> invalide"; "" when none is.
QString invalidField(const StandinRequest &request, const QStringList &amounts, const QStringList &flags);

// A record id: a positive whole number written without sign or leading zero.
std::optional<qint64> recordId(const QString &text);
// An amount or a duration: a number with a point (a comma is not the service's).
std::optional<double> amount(const QString &text);
// A flag: "0" or "1".
bool isFlag(const QString &text);

} // namespace CatalogueWrites
