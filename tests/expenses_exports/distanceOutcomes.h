#pragma once

// The outcomes of distanceMatrixRequest as the mileage tests give them.

#include "expenses_exports/distanceMatrixRequest.h"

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
