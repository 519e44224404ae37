#pragma once

// What the catalogue editors share of a save: how the service's answer to a save
// reads, and the toast of each outcome.

#include <QString>

struct ServiceAnswer;

struct CatalogueSaveAnswer
{
    enum Kind {
        Saved,          // the answer contains "succes"
        Duplicate,      // no "succes", but "doublon"
        Failed,         // any other answer; `text` is the answer
        NoAnswer,       // nothing came back: the request did not reach the service
        OutcomeUnknown, // the request may have reached the service (cut, time-out, unreadable answer)
    };
    Kind kind = Failed;
    QString text;
};

// The answer's text decides, whatever its status; a body that does not decode
// leaves the outcome unknown.
CatalogueSaveAnswer readCatalogueSaveAnswer(const ServiceAnswer &answer);

// The toast for an answer that leaves the editor open: "Erreur de sauvegarde"
// followed by the answer (`blank`: with a blank between them), or the texts of
// a save without an answer. Empty for Saved.
QString catalogueSaveToast(const CatalogueSaveAnswer &answer, bool blank);
