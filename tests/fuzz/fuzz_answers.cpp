// Fuzz target of the tilde and status answers: the fields of a tilde answer
// joined again give its text, and the status tests keep their order
// ("succes" before "doublon").
#include "fuzzAnswer.h"

// For each status check, the fields of a tilde answer joined with '~' must give back the decoded
// text; answerFailure and plainTextAnswer run only so that crashes surface. The rules on the save
// status are then checked against the text itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ServiceAnswer answer = FuzzAnswer::answerOf(data, size);
    for (StatusCheck check : {StatusCheck::Any, StatusCheck::Require200}) {
        const std::optional<QStringList> fields = tildeAnswer(answer, check);
        if (fields && answer.text && fields->join(QLatin1Char('~')) != *answer.text)
            FuzzAnswer::fail("fuzz_answers", "a tilde answer that does not give its text back");
        (void)answerFailure(answer, check);
        (void)plainTextAnswer(answer, check);
    }
    if (!answer.text)
        return 0;
    const QString &text = *answer.text;
    // Success requires "succes", so a text holding both "succes" and "doublon" must read as a
    // success and never as a duplicate.
    const SaveStatus status = saveStatus(text);
    if ((status == SaveStatus::Success) != text.contains(QLatin1String("succes")))
        FuzzAnswer::fail("fuzz_answers", "a success read otherwise than by \"succes\"");
    if (status == SaveStatus::Duplicate && !text.contains(QLatin1String("doublon")))
        FuzzAnswer::fail("fuzz_answers", "a duplicate without \"doublon\"");
    // The toast must end with the whole answer, so the user sees what the service sent.
    if (!saveFailureToast(text).endsWith(text))
        FuzzAnswer::fail("fuzz_answers", "a failure toast without the answer");
    if (actionAnswerFailed(text) != text.contains(QLatin1String("error")))
        FuzzAnswer::fail("fuzz_answers", "an action's failure read otherwise than by \"error\"");
    if (pasteAnswerSucceeded(text) != text.contains(QLatin1String("succes")))
        FuzzAnswer::fail("fuzz_answers", "a paste read otherwise than by \"succes\"");
    return 0;
}
