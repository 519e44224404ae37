#pragma once

// The answer of the maps distance-matrix service. The callers ask for one origin
// and one destination, so only the first row is read; they take the distance of
// its first element, in metres.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A distance: its "value" in metres ("text" must be a text and is not kept).
struct Distance
{
    std::optional<qint64> value; // absent when "value" is missing or null

    // Nothing when "value" is not a whole number or "text" not a text.
    static std::optional<Distance> fromJson(const QJsonObject &object);
    bool operator==(const Distance &) const = default;
};

// A duration: read to check its form; no caller keeps it.
struct Duration
{
    std::optional<qint64> value;

    static std::optional<Duration> fromJson(const QJsonObject &object);
    bool operator==(const Duration &) const = default;
};

// One element of a row: its distance. Its "duration" object and "status" text
// are checked but not kept.
struct Element
{
    Distance distance;

    // Nothing when "distance" or "duration" is not an object, or "status" not a text.
    static std::optional<Element> fromJson(const QJsonObject &object);
    bool operator==(const Element &) const = default;
};

struct DistanceMatrixInfo
{
    QStringList destinationAddresses; // "destination_addresses"
    QStringList originAddresses;      // "origin_addresses"
    QList<Element> elements;          // "elements" of the first item of "rows"

    // Nothing when the answer does not have the service's form: the two address
    // lists missing or holding a non-text, "rows" missing, empty or not a list,
    // its first item without a list "elements", an element that does not decode,
    // or a top-level "status" that is not a text.
    static std::optional<DistanceMatrixInfo> fromJson(const QJsonObject &object);
    // The answer's text: a JSON object decoded as above; anything else gives nothing.
    static std::optional<DistanceMatrixInfo> fromJsonText(const QString &text);

    bool operator==(const DistanceMatrixInfo &) const = default;
};
