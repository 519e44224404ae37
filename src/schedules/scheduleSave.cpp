#include "schedules/scheduleSave.h"

#include "foundation/serviceClient.h"

ScheduleSaveOutcome readScheduleSaveAnswer(const ServiceAnswer &answer, const QString &duplicateToast)
{
    ScheduleSaveOutcome outcome;
    if (answer.timedOut) {
        outcome.toast = QString::fromUtf8(kSaveOutcomeUnknownText);
        return outcome;
    }
    if (!answer.answered) {
        outcome.toast = QString::fromUtf8(kNoAnswerText);
        return outcome;
    }
    // A status answer is read whatever the HTTP status.
    outcome.answerText = plainTextAnswer(answer, StatusCheck::Any).value_or(QString());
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
