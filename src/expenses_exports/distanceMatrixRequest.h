#pragma once

// The one request to the maps distance-matrix service: the driving distance
// between one origin and one destination address, in kilometres, or which of
// the two addresses the service could not use.
//
//     distanceMatrixRequest(from, to, this, [this](const DistanceMatrixOutcome &outcome) {
//         switch (outcome.kind) { ... }
//     });
//
// The raw answer text is classified before any JSON decoding, "NOT_FOUND" first:
//
//   destination not found  "NOT_FOUND" and  "destination_addresses" : [ "" ]
//   origin not found       "NOT_FOUND" and  "origin_addresses" : [ "" ]
//   destination invalid    no "NOT_FOUND", "INVALID_REQUEST" and "destination_addresses" : []
//   origin invalid         no "NOT_FOUND", "INVALID_REQUEST" and "origin_addresses" : []
//   distance               neither marker: the answer decoded as DistanceMatrixInfo
//
// The probes are those of the service's indented JSON. The two not-found flags
// may both hold, so may the two invalid ones. A rejection whose text holds none
// of its probes names no address. An answer with neither marker and without a
// readable distance (a refused key, an exceeded quota, no route, an empty row
// list), an answer that is no distance matrix (a page of the network's, a text
// that is not JSON), a distance outside 0 to 10,000 km, or no answer at all,
// is a failed request.

#include "service/distanceMatrixInfo.h"
#include "service/serviceClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The path of the service under the maps base address.
inline constexpr auto kDistanceMatrixPath = "/maps/api/distancematrix/json";

// The longest road distance taken from the service, in metres: more than any
// trip of a salon's, far less than a number that breaks the totals.
inline constexpr qint64 kLongestDistanceMetres = 10'000'000;

// What the user is told of an answer that cannot be used.
inline constexpr auto kDistanceNotAMatrixText =
    "La réponse du service de distances n'a pas pu être utilisée : elle ne donne aucune distance.";
inline constexpr auto kDistanceOutOfRangeText =
    "La réponse du service de distances n'a pas pu être utilisée : sa distance est hors des limites (0 à 10 000 km).";

struct DistanceMatrixOutcome
{
    enum class Kind {
        Distance,        // kilometres (and the answer, with the addresses as the service wrote them)
        AddressRejected, // "NOT_FOUND" or "INVALID_REQUEST": the flags say which address
        Failed,          // no usable answer: see failure
    };
    enum class Failure {
        None,
        NoAnswer,   // nothing came back (refused, cut, unreachable, address not allowed)
        TimedOut,   // nothing came back within the transfer time-out
        NoDistance, // a distance matrix came, but without a distance (no route, a refusal)
        NotAMatrix, // an answer came that is no distance matrix
        OutOfRange, // a distance outside 0 to kLongestDistanceMetres
    };

    Kind kind = Kind::Failed;
    Failure failure = Failure::NoAnswer;
    // Failed: what the user is told, in full (nothing was sent because the maps
    // key was not read; the answer held no distance under a status other than 200,
    // said with its code).
    QString problem;

    // AddressRejected: "INVALID_REQUEST" without "NOT_FOUND" (else the rejection is "NOT_FOUND").
    bool invalidRequest = false;
    // AddressRejected: which probes matched ("NOT_FOUND" ones, else "INVALID_REQUEST" ones).
    bool destinationNotFound = false;
    bool originNotFound = false;
    bool destinationInvalid = false;
    bool originInvalid = false;

    // Distance: the decoded answer and the first element's metres / 1000, all decimals kept.
    std::optional<DistanceMatrixInfo> answer;
    double kilometres = 0.0;

    // True for a rejection that names neither address.
    bool namesNoAddress() const
    {
        return !destinationNotFound && !originNotFound && !destinationInvalid && !originInvalid;
    }
};

// An address as a query value: every blank "+", every byte outside
// A-Z a-z 0-9 - _ . ~ percent-encoded in UTF-8 ("&" %26, "#" %23, "+" %2B).
QByteArray distanceMatrixQueryValue(const QString &text);

// <base>/maps/api/distancematrix/json?units=metric&origins=...&destinations=...&key=...
// A trailing "/" of the base is dropped.
QUrl distanceMatrixUrl(const QString &baseUrl, const QString &origin, const QString &destination,
                       const QString &apiKey);

// The message of an answer that came but cannot be used (NotAMatrix,
// OutOfRange); empty for the other outcomes.
QString unusableDistanceText(const DistanceMatrixOutcome &outcome);

// The classification of an answer's text (already decoded by its charset).
DistanceMatrixOutcome classifyDistanceMatrixAnswer(const QString &text);
// The outcome of one exchange: no answer, a time-out or an undecodable body
// fail; a readable answer is classified whatever its status, and one without a
// distance under a status other than 200 fails with that code in `problem`.
DistanceMatrixOutcome distanceMatrixOutcome(const ServiceAnswer &answer);

// Sends one GET to the maps service of the settings (mapsBaseUrl, mapsApiKey)
// and hands its outcome to `done` on the interface thread, unless `context` is
// given and gone. The key travels in the query: the address must be https (http
// only on the loopback, for the stand-in), else the request is not sent and
// fails as no answer. A hung request ends by the transfer time-out.
void distanceMatrixRequest(const QString &origin, const QString &destination, QObject *context,
                           std::function<void(const DistanceMatrixOutcome &)> done);
