#pragma once

// The places-autocomplete service behind the address fields: the predictions of
// an outside maps places service for a text, in French, restricted to Canada.
//
//     placesAutocomplete().predictions(text, this, [this](const PlacesAnswer &answer) { ... });
//
// The request is a GET of `placesBaseUrl` + "autocomplete/json" with the fields
// "input", "language" ("fr"), "components" ("country:ca") and "key" (the
// `mapsApiKey` setting). The key is never logged or shown.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

struct ServiceAnswer;

// What one request for predictions gave.
struct PlacesAnswer
{
    enum class Outcome {
        Predictions,  // status "OK": the predictions' descriptions, in order
        ZeroResults,  // status "ZERO_RESULTS"
        ServiceError, // any other status: `errorMessage` says why
        NoAnswer,     // nothing usable came back (no answer, time-out, an unreadable answer; another
                      // status than 200, which `errorMessage` then says)
        Refused,      // the base address is not allowed (not https, not the loopback), or the key
                      // was not read (`errorMessage` then says how to fix it): nothing sent
    };

    Outcome outcome = Outcome::NoAnswer;
    QStringList descriptions;
    QString errorMessage; // "error_message" of the answer, else its status

    static PlacesAnswer predictions(const QStringList &descriptions);
    static PlacesAnswer zeroResults();
    static PlacesAnswer serviceError(const QString &errorMessage);
    static PlacesAnswer noAnswer();
    static PlacesAnswer refused();
};

// The fixed parts of every request.
inline constexpr auto kPlacesLanguage = "fr";
inline constexpr auto kPlacesComponents = "country:ca";
inline constexpr auto kPlacesAutocompletePath = "autocomplete/json";

// The address of one request, fields encoded as the web-service forms are (every
// byte outside A-Z a-z 0-9 - _ . ~ percent-encoded, so "+" stays a plus); none when
// the base address is not an allowed service address.
std::optional<QUrl> placesRequestUrl(const QString &baseUrl, const QString &apiKey, const QString &text);

// What the reader keeps of an answer: the service sends five predictions at
// most, each an address of a line; a longer description is no address.
inline constexpr qsizetype kMostPlacePredictions = 5;
inline constexpr qsizetype kLongestPlaceDescription = 300;

// Reads the service's answer: an HTTP answer whose body is a JSON object with
// "status" and, for "OK", "predictions" each holding a text "description". It
// keeps the first kMostPlacePredictions descriptions of at most
// kLongestPlaceDescription characters; an answer whose predictions are all
// longer has none (zero results).
PlacesAnswer readPlacesAnswer(const ServiceAnswer &answer);

// The service behind the places search, swappable in tests.
class PlacesAutocomplete
{
public:
    virtual ~PlacesAutocomplete();
    // Asks the predictions for `text`; `done` runs once on the interface thread,
    // unless `context` is given and gone by then.
    virtual void predictions(const QString &text, QObject *context,
                             std::function<void(const PlacesAnswer &)> done) = 0;
};

// The outside service, through ServiceClient::get with the settings in force
// (`placesBaseUrl`, `mapsApiKey`, the transfer time-out).
class PlacesServiceClient : public PlacesAutocomplete
{
public:
    void predictions(const QString &text, QObject *context,
                     std::function<void(const PlacesAnswer &)> done) override;
};

PlacesAutocomplete &placesAutocomplete();                 // the process-wide one
void setPlacesAutocompleteForTests(PlacesAutocomplete *); // nullptr restores the real one
