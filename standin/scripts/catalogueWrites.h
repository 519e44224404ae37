#pragma once

// What the scripts of the care-service, breed and parameters editors share:
// reading the ids, amounts and flags they are sent. Every statement binds its
// values.

#include <QString>

#include <optional>

namespace CatalogueWrites {

// A record id: a positive whole number written without sign or leading zero.
std::optional<qint64> recordId(const QString &text);
// An amount or a duration: a number with a point (a comma is not the service's).
std::optional<double> amount(const QString &text);
// A flag: "0" or "1".
bool isFlag(const QString &text);

} // namespace CatalogueWrites
