// The maps services played by the stand-in, so that the demo measures distances
// and finds addresses without a key of the real services. Both are GETs on the
// loopback; the key is not checked.
//
// "/maps/api/distancematrix/json" (units, origins, destinations, key): answers in
// the real service's indented JSON. A known place is one of the demo addresses
// or any address naming a town of the region; each has a fixed position (its
// town's centre moved by a few kilometres drawn from its text), and the driving
// distance is 1.3 times the straight line, in whole metres, 0 between two equal
// texts. An empty address is an invalid request ("..._addresses" : []); an
// unknown one is not found ("..._addresses" : [ "" ], element "NOT_FOUND").
//
// "/maps/api/place/autocomplete/json" (input, language, components, key): the
// demo addresses in which every word of the input is found, letter case and
// accents aside, as "predictions" with their "description"; "ZERO_RESULTS" when
// none, "INVALID_REQUEST" with an "error_message" when the input is empty.
#include "searchText.h"
#include "standinDemo.h"
#include "standinServer.h"

#include "utils/utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

struct Town
{
    const char *name;
    double latitude;
    double longitude;
};

constexpr Town kTowns[] = {
    {"sherbrooke", 45.4042, -71.8929},
    {"magog", 45.2668, -72.1476},
    {"granby", 45.4000, -72.7333},
    {"montreal", 45.5019, -73.5674},
};

QString folded(const QString &text)
{
    return removeAccent(text).toLower();
}

// FNV-1a of the text's UTF-8 bytes: the same on every machine and every run.
quint64 textHash(const QString &text)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Position
{
    double latitude;
    double longitude;
};

std::optional<Position> positionOf(const QString &address)
{
    const QString key = folded(address.simplified());
    const Town *town = nullptr;
    for (const Town &candidate : kTowns) {
        if (key.contains(QLatin1String(candidate.name))) {
            town = &candidate;
            break;
        }
    }
    if (!town) {
        // A demo address is known even when it names no town of the table.
        bool demo = false;
        for (const QString &known : DemoSalon::demoAddresses())
            demo = demo || folded(known.simplified()) == key;
        if (!demo)
            return std::nullopt;
        town = &kTowns[0];
    }
    const quint64 hash = textHash(key);
    const double north = (double(hash & 0xFFFF) / 65535.0 - 0.5) * 0.08;        // about +/- 4.4 km
    const double east = (double((hash >> 16) & 0xFFFF) / 65535.0 - 0.5) * 0.12;  // about +/- 4.7 km
    return Position{town->latitude + north, town->longitude + east};
}

qint64 drivingMetres(const Position &a, const Position &b)
{
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRoadFactor = 1.3;
    const double rad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * rad;
    const double dLon = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return qRound64(kRoadFactor * 2 * kEarthRadius * std::asin(std::sqrt(h)));
}

// A JSON string literal.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// "[ \"...\" ]" for an address, "[ \"\" ]" for one not found, "[]" for none.
QString addressList(const std::optional<QString> &address)
{
    if (!address)
        return QStringLiteral("[]");
    return QStringLiteral("[ ") + jsonString(*address) + QStringLiteral(" ]");
}

StandinResponse jsonResponse(const QString &json)
{
    StandinResponse response;
    response.contentType = "application/json; charset=UTF-8";
    response.body = json.toUtf8();
    return response;
}

StandinResponse distanceMatrix(const FormFields &query)
{
    const QString origin = formValue(query, QStringLiteral("origins")).value_or(QString()).trimmed();
    const QString destination = formValue(query, QStringLiteral("destinations")).value_or(QString()).trimmed();
    if (origin.isEmpty() || destination.isEmpty()) {
        return jsonResponse(QStringLiteral("{\n   \"destination_addresses\" : %1,\n"
                                           "   \"error_message\" : \"Adresse manquante\",\n"
                                           "   \"origin_addresses\" : %2,\n"
                                           "   \"rows\" : [],\n"
                                           "   \"status\" : \"INVALID_REQUEST\"\n}\n")
                                .arg(addressList(destination.isEmpty() ? std::nullopt : std::optional(destination)),
                                     addressList(origin.isEmpty() ? std::nullopt : std::optional(origin))));
    }
    const std::optional<Position> from = positionOf(origin);
    const std::optional<Position> to = positionOf(destination);
    QString element;
    if (!from || !to) {
        element = QStringLiteral("            {\n               \"status\" : \"NOT_FOUND\"\n            }\n");
    } else {
        const qint64 metres = folded(origin.simplified()) == folded(destination.simplified())
            ? 0
            : drivingMetres(*from, *to);
        const qint64 seconds = qRound64(double(metres) / (50000.0 / 3600.0)); // 50 km/h
        element = QStringLiteral("            {\n"
                                 "               \"distance\" : {\n"
                                 "                  \"text\" : %1,\n"
                                 "                  \"value\" : %2\n"
                                 "               },\n"
                                 "               \"duration\" : {\n"
                                 "                  \"text\" : %3,\n"
                                 "                  \"value\" : %4\n"
                                 "               },\n"
                                 "               \"status\" : \"OK\"\n"
                                 "            }\n")
                      .arg(jsonString(QString::number(double(metres) / 1000.0, 'f', 1).replace(u'.', u',')
                                      + QStringLiteral(" km")))
                      .arg(metres)
                      .arg(jsonString(QString::number(qMax<qint64>(1, (seconds + 30) / 60)) + QStringLiteral(" min")))
                      .arg(seconds);
    }
    return jsonResponse(QStringLiteral("{\n   \"destination_addresses\" : %1,\n"
                                       "   \"origin_addresses\" : %2,\n"
                                       "   \"rows\" : [\n      {\n         \"elements\" : [\n%3"
                                       "         ]\n      }\n   ],\n"
                                       "   \"status\" : \"OK\"\n}\n")
                            .arg(addressList(to ? std::optional(destination) : std::optional(QString())),
                                 addressList(from ? std::optional(origin) : std::optional(QString())), element));
}

StandinResponse placesAutocomplete(const FormFields &query)
{
    const QString input = formValue(query, QStringLiteral("input")).value_or(QString());
    QJsonObject answer;
    if (input.trimmed().isEmpty()) {
        answer.insert(QStringLiteral("error_message"), QStringLiteral("Le paramètre input est manquant."));
        answer.insert(QStringLiteral("predictions"), QJsonArray());
        answer.insert(QStringLiteral("status"), QStringLiteral("INVALID_REQUEST"));
        return jsonResponse(QString::fromUtf8(QJsonDocument(answer).toJson()));
    }
    QJsonArray places;
    for (const QString &address : DemoSalon::demoAddresses())
        places.append(QJsonObject{{QStringLiteral("description"), address}});
    const QList<QJsonObject> found = SearchText(input).matchingRows(places, {QStringLiteral("description")});
    QJsonArray predictions;
    for (const QJsonObject &place : found) {
        QJsonObject prediction = place;
        prediction.insert(QStringLiteral("place_id"),
                          QStringLiteral("demo-%1").arg(textHash(place.value(u"description").toString()), 16, 16,
                                                        QLatin1Char('0')));
        predictions.append(prediction);
    }
    answer.insert(QStringLiteral("predictions"), predictions);
    answer.insert(QStringLiteral("status"), predictions.isEmpty() ? QStringLiteral("ZERO_RESULTS") : QStringLiteral("OK"));
    return jsonResponse(QString::fromUtf8(QJsonDocument(answer).toJson()));
}

} // namespace

void registerMapsServices(StandinServer &server)
{
    server.addGetEndpoint(QStringLiteral("/maps/api/distancematrix/json"), distanceMatrix);
    server.addGetEndpoint(QStringLiteral("/maps/api/place/autocomplete/json"), placesAutocomplete);
}
