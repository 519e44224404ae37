// Fuzz target of the places reader: whatever the answer, it keeps what a real
// service sends (a few predictions, each an address of a line).
#include "fuzzAnswer.h"
#include "service/placesAutocomplete.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ServiceAnswer answer = FuzzAnswer::answerOf(data, size);
    for (int status : {200, 500}) {
        answer.status = status;
        const PlacesAnswer read = readPlacesAnswer(answer);
        if (read.descriptions.size() > kMostPlacePredictions)
            FuzzAnswer::fail("fuzz_places", "more predictions than a real service sends");
        for (const QString &description : read.descriptions) {
            if (description.size() > kLongestPlaceDescription)
                FuzzAnswer::fail("fuzz_places", "a description longer than an address");
        }
        if ((read.outcome == PlacesAnswer::Outcome::Predictions) == read.descriptions.isEmpty())
            FuzzAnswer::fail("fuzz_places", "predictions without descriptions, or descriptions without predictions");
    }
    return 0;
}
