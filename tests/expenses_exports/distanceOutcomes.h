#pragma once

// The outcomes of distanceMatrixRequest as the mileage tests give them.

#include "expenses_exports/distanceMatrixRequest.h"

#include <QByteArray>

inline DistanceMatrixOutcome distanceOutcome(const DistanceMatrixInfo &info, double km)
{
    DistanceMatrixOutcome outcome;
    outcome.kind = DistanceMatrixOutcome::Kind::Distance;
    outcome.failure = DistanceMatrixOutcome::Failure::None;
    outcome.answer = info;
    outcome.kilometres = km;
    return outcome;
}

// A rejection; the test sets the flags of the addresses it names.
inline DistanceMatrixOutcome rejectedOutcome()
{
    DistanceMatrixOutcome outcome;
    outcome.kind = DistanceMatrixOutcome::Kind::AddressRejected;
    outcome.failure = DistanceMatrixOutcome::Failure::None;
    return outcome;
}

// The service's indented answers that reject an address: "NOT_FOUND" with an
// empty address in the lists named, "INVALID_REQUEST" with the lists named empty.
inline QByteArray notFound(bool destination, bool origin)
{
    return QByteArray("{\n   \"destination_addresses\" : [ ") + (destination ? "\"\"" : "\"Magog, QC, Canada\"")
        + " ],\n   \"origin_addresses\" : [ " + (origin ? "\"\"" : "\"Sherbrooke, QC, Canada\"")
        + " ],\n   \"rows\" : [ { \"elements\" : [ { \"status\" : \"NOT_FOUND\" } ] } ],\n   \"status\" : \"OK\"\n}";
}

inline QByteArray invalid(bool destination, bool origin)
{
    return QByteArray("{\n   \"destination_addresses\" : ") + (destination ? "[]" : "[ \"Magog, QC, Canada\" ]")
        + ",\n   \"origin_addresses\" : " + (origin ? "[]" : "[ \"Sherbrooke, QC, Canada\" ]")
        + ",\n   \"rows\" : [],\n   \"status\" : \"INVALID_REQUEST\"\n}";
}
