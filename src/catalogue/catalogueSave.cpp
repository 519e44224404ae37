/*
 * Turns the service's answer to a save into one of five outcomes and picks the toast for each.
 * readCatalogueSaveAnswer tests for an unknown outcome first, then whether any answer came, and
 * only then lets the answer's text decide. catalogueSaveToast reads that result.
 */
#include "catalogue/catalogueSave.h"

#include "service/serviceClient.h"

CatalogueSaveAnswer readCatalogueSaveAnswer(const ServiceAnswer &answer)
{
    // Tested before `answered`, so this case wins over NoAnswer.
    if (saveOutcomeUnknown(answer))
        return {CatalogueSaveAnswer::OutcomeUnknown, {}};
    if (!answer.answered)
        return {CatalogueSaveAnswer::NoAnswer, {}};
    // A missing text reads as empty and goes through saveStatus like any other text.
    const QString text = answer.text.value_or(QString());
    switch (saveStatus(text)) {
    case SaveStatus::Success:
        return {CatalogueSaveAnswer::Saved, text};
    case SaveStatus::Duplicate:
        return {CatalogueSaveAnswer::Duplicate, text};
    case SaveStatus::Failure:
        break;
    }
    return {CatalogueSaveAnswer::Failed, text};
}

QString catalogueSaveToast(const CatalogueSaveAnswer &answer, bool blank)
{
    switch (answer.kind) {
    case CatalogueSaveAnswer::Saved:
        return {};
    case CatalogueSaveAnswer::NoAnswer:
        return QString::fromUtf8(kNoAnswerText);
    case CatalogueSaveAnswer::OutcomeUnknown:
        return QString::fromUtf8(kSaveOutcomeUnknownText);
    case CatalogueSaveAnswer::Duplicate:
    case CatalogueSaveAnswer::Failed:
        break;
    }
    return saveFailureToast(blank ? QString(QLatin1Char(' ') + answer.text) : answer.text);
}
