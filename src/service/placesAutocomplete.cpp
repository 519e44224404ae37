/*
 * Asks the places-autocomplete service for address suggestions and turns its JSON into a
 * PlacesAnswer. The request URL is built from the settings' base URL and key, checked against the
 * allowed service URLs, and sent through ServiceClient. readPlacesAnswer then sorts the answer
 * into predictions, zero results, a service error or no answer. A request that cannot be sent
 * answers Refused through the event loop instead. placesAutocomplete() hands out the test double
 * when one is set, and otherwise one client that lasts for the whole run.
 */
#include "service/placesAutocomplete.h"

#include "platform/appSettings.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QTimer>

PlacesAnswer PlacesAnswer::predictions(const QStringList &descriptions)
{
    PlacesAnswer answer;
    answer.outcome = Outcome::Predictions;
    answer.descriptions = descriptions;
    return answer;
}

PlacesAnswer PlacesAnswer::zeroResults()
{
    PlacesAnswer answer;
    answer.outcome = Outcome::ZeroResults;
    return answer;
}

PlacesAnswer PlacesAnswer::serviceError(const QString &errorMessage)
{
    PlacesAnswer answer;
    answer.outcome = Outcome::ServiceError;
    answer.errorMessage = errorMessage;
    return answer;
}

// Returns a default-built answer; every other factory sets its own outcome on one.
PlacesAnswer PlacesAnswer::noAnswer()
{
    return PlacesAnswer();
}

PlacesAnswer PlacesAnswer::refused()
{
    PlacesAnswer answer;
    answer.outcome = Outcome::Refused;
    return answer;
}

std::optional<QUrl> placesRequestUrl(const QString &baseUrl, const QString &apiKey, const QString &text)
{
    // The base URL and path are checked against the allowed service URLs before the query, and
    // with it the key, is added.
    QUrl url(baseUrl + QLatin1String(kPlacesAutocompletePath), QUrl::StrictMode);
    if (!AppSettings::isAllowedServiceUrl(url))
        return std::nullopt;
    const FormFields fields = {
        {QStringLiteral("input"), text},
        {QStringLiteral("language"), QString::fromLatin1(kPlacesLanguage)},
        {QStringLiteral("components"), QString::fromLatin1(kPlacesComponents)},
        {QStringLiteral("key"), apiKey},
    };
    // Our own encoding: QUrlQuery would leave "+", which the service reads as a blank.
    url.setQuery(QString::fromLatin1(encodeForm(fields)), QUrl::StrictMode);
    // A query that makes the URL invalid gives nothing, rather than a half-built request.
    if (!url.isValid())
        return std::nullopt;
    return url;
}

PlacesAnswer readPlacesAnswer(const ServiceAnswer &answer)
{
    // The service answers its errors with a status inside a 200 answer; any other
    // HTTP status comes from something else on the way, and is said as such.
    if (answer.answered && answer.status != 200) {
        // Such an answer keeps the no-answer outcome, but it carries a message naming the address
        // search and the status.
        PlacesAnswer failed = PlacesAnswer::noAnswer();
        failed.errorMessage = unexpectedStatusText(QStringLiteral("la recherche d'adresse"), answer);
        return failed;
    }
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Require200);
    if (!text)
        return PlacesAnswer::noAnswer();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // A body that is not a JSON object, or a status that is not a text, counts as no answer.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return PlacesAnswer::noAnswer();
    const QJsonObject object = document.object();
    const QJsonValue status = object.value(QLatin1String("status"));
    if (!status.isString())
        return PlacesAnswer::noAnswer();
    if (status.toString() == QLatin1String("ZERO_RESULTS"))
        return PlacesAnswer::zeroResults();
    // Any status other than OK and ZERO_RESULTS is a service error. It is told by its
    // error_message when that is a non-empty text, and by the status itself otherwise.
    if (status.toString() != QLatin1String("OK")) {
        const QJsonValue message = object.value(QLatin1String("error_message"));
        if (message.isString() && !message.toString().isEmpty())
            return PlacesAnswer::serviceError(message.toString());
        return PlacesAnswer::serviceError(status.toString());
    }
    const QJsonValue predictions = object.value(QLatin1String("predictions"));
    if (!predictions.isArray())
        return PlacesAnswer::noAnswer();
    QStringList descriptions;
    for (const QJsonValue &prediction : predictions.toArray()) {
        const QJsonValue description = prediction.toObject().value(QLatin1String("description"));
        // One prediction that is not an object with a text description spoils the whole answer.
        if (!prediction.isObject() || !description.isString())
            return PlacesAnswer::noAnswer();
        // What a real service sends: a few addresses, each of a line.
        const QString text = description.toString();
        // Over-long descriptions are dropped. Once kMostPlacePredictions descriptions are kept,
        // later ones are still checked for form but not kept.
        if (text.size() > kLongestPlaceDescription)
            continue;
        if (descriptions.size() < kMostPlacePredictions)
            descriptions.append(text);
    }
    // When every description was dropped for length, the caller gets the same answer as for no
    // results.
    if (descriptions.isEmpty())
        return PlacesAnswer::zeroResults();
    return PlacesAnswer::predictions(descriptions);
}

PlacesAutocomplete::~PlacesAutocomplete() = default;

void PlacesServiceClient::predictions(const QString &text, QObject *context,
                                      std::function<void(const PlacesAnswer &)> done)
{
    const AppSettings &settings = AppSettings::instance();
    const std::optional<QUrl> url = placesRequestUrl(settings.placesBaseUrl, settings.mapsApiKey, text);
    // A refused key stops the request even when the URL is acceptable.
    const bool keyRefused = settings.isSecretRefused(QStringLiteral("mapsApiKey"));
    if (!url || keyRefused) {
        // Nothing is sent, and the key goes nowhere; the answer still comes later,
        // as every answer does.
        PlacesAnswer refused = PlacesAnswer::refused();
        if (keyRefused)
            refused.errorMessage = QStringLiteral("La recherche d'adresse est impossible : ")
                + settings.secretRefusedText(QStringLiteral("mapsApiKey"));
        const QPointer<QObject> guard(context);
        // hasContext tells two cases apart: a call given no context is always answered, while a
        // call whose context was destroyed before the timer fired is not.
        const bool hasContext = context != nullptr;
        // The zero-delay timer makes done run only after this call has returned.
        QTimer::singleShot(0, &ServiceClient::instance(), [guard, hasContext, refused, done = std::move(done)] {
            if (hasContext && !guard)
                return;
            done(refused);
        });
        return;
    }
    // Every answer that arrives, whatever its HTTP status, goes through readPlacesAnswer.
    ServiceClient::instance().get(*url, context, [done = std::move(done)](const ServiceAnswer &answer) {
        done(readPlacesAnswer(answer));
    });
}

namespace {
PlacesAutocomplete *g_forTests = nullptr;
}

// A test double, when set, replaces the real client. Otherwise one client is made on first use and
// kept.
PlacesAutocomplete &placesAutocomplete()
{
    if (g_forTests)
        return *g_forTests;
    static PlacesServiceClient service;
    return service;
}

// Passing nullptr goes back to the real client.
void setPlacesAutocompleteForTests(PlacesAutocomplete *places)
{
    g_forTests = places;
}
