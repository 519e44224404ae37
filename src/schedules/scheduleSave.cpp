/*
 * Turns a schedule save's service answer into what the screen does next. A readable status text
 * picks success, the caller's duplicate message or a failure message. An answer without text gets
 * the no-answer message and may be flagged as possibly saved.
 */
#include "schedules/scheduleSave.h"

#include "service/serviceClient.h"

ScheduleSaveOutcome readScheduleSaveAnswer(const ServiceAnswer &answer, const QString &duplicateToast)
{
    ScheduleSaveOutcome outcome;
    // A status answer is read whatever the HTTP status.
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    if (!text) {
        outcome.toast = saveWithoutAnswerText(answer);
        outcome.outcomeUnknown = saveOutcomeUnknown(answer);
        return outcome;
    }
    outcome.answerText = *text;
    // The decoded text is kept in every case, and only success leaves the toast empty.
    switch (saveStatus(outcome.answerText)) {
    case SaveStatus::Success:
        outcome.succeeded = true;
        break;
    case SaveStatus::Duplicate:
        outcome.toast = duplicateToast;
        break;
    case SaveStatus::Failure:
        outcome.toast = saveFailureToast(outcome.answerText);
        break;
    }
    return outcome;
}
