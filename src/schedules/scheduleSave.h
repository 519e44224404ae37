#pragma once

// What the schedule screens do with the answer of a save: close on "succes",
// else stay open with its message ("doublon" has each screen's own text). A save
// that got no answer says so; one that timed out may still have been made.

#include <QString>

struct ServiceAnswer;

struct ScheduleSaveOutcome
{
    bool succeeded = false;
    QString answerText; // the decoded answer ("" when none)
    QString toast;      // what to show when the screen stays open
    // The save may have been made: the screen tells its opener, which asks again
    // what lies beneath (Page::tellOutcomeUnknown).
    bool outcomeUnknown = false;
};

ScheduleSaveOutcome readScheduleSaveAnswer(const ServiceAnswer &answer, const QString &duplicateToast);
