#pragma once

// The one changer of what the calendar and the client editor write without an
// editor: status changes, texts, reminders and their marks, pastes and slot
// actions. Every such action goes through it, as every editor's save goes
// through the save road: it reads the records again, compares them with what
// the desk showed, asks where they differ, writes, and has the desk load again
// the records' own days (as stored, never the cell tapped since).
//
// A write's outcome is known only from the service's own 200 answer ("succes",
// or a refusal). Any other status (a gateway's 502 or 504 as much as a 500), a
// cut after the request left, a time-out or an answer that cannot be read is of
// unknown outcome: the write may have landed, what shows it is asked again, and
// a text of unknown outcome counts as perhaps sent. Only a request that cannot
// have arrived (connection refused, no host) is known not to be done.

#include "messaging/storedAppointments.h"
#include "records/animalInfo.h"
#include "records/casehoraire.h"
#include "records/statutInfo.h"
#include "service/formCodec.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ServiceAnswer;

// ---- The kinds of write ---------------------------------------------------

enum class WriteKind { StatusChange, Text, ReminderMark, Paste, SlotAction };

// One script the changer writes with: its kind, and the action as the
// failure texts name it ("le changement de statut du RDV").
struct ChangerWrite
{
    WriteKind kind;
    QString script;
    QString action;
};

// Every write the changer sends, the calendar's and the client editor's.
const QList<ChangerWrite> &changerWrites();
// The action of `script` as its texts name it ("" for a script not listed).
QString changerActionOf(const QString &script);

// Sends one of the changer's writes: the one road by which the calendar and the
// client editor write without an editor (statuses, texts, reminder marks,
// pastes, slot actions). A script not among changerWrites() is not sent: an
// action that writes gets its kind, and its texts, by being listed there.
void postChangerWrite(QObject *context, const QString &script, const FormFields &fields,
                      std::function<void(const ServiceAnswer &answer)> done);

// ---- Outcomes -------------------------------------------------------------

// Done and Refused come from the service's own 200 answer; Unknown may have
// landed; NotArrived cannot have reached the service.
enum class ChangeOutcome { Done, Refused, Unknown, NotArrived };

// The outcome of a write's answer; `text` gets the 200 answer's text. A 200
// answer is refused when `refused` says so (by default: it holds "error").
ChangeOutcome changeOutcome(const ServiceAnswer &answer, QString *text,
                            const std::function<bool(const QString &)> &refused = {});

// What the user is told of `action` (a noun phrase, "le collage") whose write is
// of unknown outcome or cannot have arrived: "Le service n'a pas répondu : …
// a peut-être été fait…", "Le service a répondu par le code 504 sur le collage :
// il a peut-être été fait. Vérifiez avant de recommencer.", or "ne répond pas".
QString writeNotKnownText(const QString &action, const ServiceAnswer &answer);

// ---- The desk -------------------------------------------------------------

// What the desk an action runs from (the calendar, the client editor) supplies.
struct ChangerDesk
{
    // The answers are dropped once it is gone.
    QObject *context = nullptr;
    QString accountKey;
    // A failure in our own words: an alert that waits for "OK".
    std::function<void(const QString &text)> alert;
    // Asks `question` titled `title`, "non" and `confirm`; `yes` runs on `confirm`.
    std::function<void(const QString &title, const QString &question, const QString &confirm,
                       std::function<void()> yes)>
        ask;
    // Loads again the days of these appointments as stored: each one's day, for
    // its groomer.
    std::function<void(const QList<CaseHoraire> &records)> reloadDays;
};

// ---- The statuses' names --------------------------------------------------

// The names of the statuses as the service gives them ("getStatut.php"): the
// main screen keeps them here as it loads them, and every question of the
// changer names a status by them ("Client arrivé", "Confirmé"), whichever desk
// asks (the calendar, its menus, the stacked rows, the client editor). Without
// the service's name, a status is named by the menu item that sends it.
namespace StatusNames {
void keep(const QList<StatutInfo> &statuses);
// The status's name ("Client arrivé"); the menu item's, or the code, when unknown.
QString of(const QString &idStatut);
} // namespace StatusNames

// ---- Status changes -------------------------------------------------------

inline constexpr auto kStatusChangedElsewhereTitle = "Statut changé ailleurs";
inline constexpr auto kReplaceStatus = "REMPLACER";

// "Le statut de ce rendez-vous a été changé ailleurs (Client arrivé). Le
// remplacer par « Confirmé » ?", the appointment named when `name` is given.
QString statusChangedElsewhereQuestion(const QString &name, const QString &storedLabel, const QString &newLabel);
// Several appointments of one group changed elsewhere, asked at once as the
// group's change was: "Le statut de ces rendez-vous a été changé ailleurs :",
// each appointment with its stored status on a line ("Médor (Éloïse Côté) :
// Client arrivé"), then "Les remplacer par « Confirmé » ?".
QString statusesChangedElsewhereQuestion(const QList<std::pair<QString, QString>> &namesAndLabels,
                                         const QString &newLabel);

struct StatusChange
{
    QStringList ids;
    // The appointments as the desk shows them (any of the ids; those missing are
    // compared on their stored state only).
    QList<CaseHoraire> shown;
    QString idStatut;
    // After a text to this client that the service accepted: the records were
    // read before the text, and a failure says that the text was sent all the same.
    QString textSentTo;
    // After a text that did not go (the care-finished status goes all the same):
    // what is said of the text, with the status's end.
    QString textNotSent;
    // Each change that the service accepted, with the record as it now is.
    std::function<void(const CaseHoraire &stored)> landed;
};

// Runs `go` when `stored` has the status the desk shows in `shown` (or already
// `idStatut`); otherwise shows its day as stored and asks first
// (statusChangedElsewhereQuestion), `go` running on "REMPLACER".
void askIfStatusChangedElsewhere(const ChangerDesk &desk, const CaseHoraire &shown, const CaseHoraire &stored,
                                 const QString &idStatut, std::function<void()> go);

// The change of `records` (as the desk shows them) to `idStatut`.
StatusChange statusChangeOf(const QList<CaseHoraire> &records, const QString &idStatut);

// Reads the appointments again; one removed, or cancelled elsewhere (not where
// the desk showed it cancelled), is said and left; one whose stored status is
// another than the desk shows is asked about (statusChangedElsewhereQuestion);
// the days of those left alone or asked about load again at once. Then each
// change goes; its answer reloads the record's stored day (done), is said
// (refused), or is said and asked again now and once more later (unknown).
void changeStatuses(const ChangerDesk &desk, StatusChange change);

// ---- Texts and reminders --------------------------------------------------

// "Le soin est marqué terminé, mais le message texte à … n'a pas été envoyé : …"
// from the text's own failure text.
QString careFinishedButText(const QString &textFailure);

// The animal "idAnimal" as stored now ("getAnimalById.php"): none inside when
// the service holds none, none outside when the read failed.
void readAnimalAgain(QObject *context, const QString &accountKey, const QString &idAnimal,
                     std::function<void(const std::optional<std::optional<AnimalInfo>> &)> then);

// Before a reminder's text: the animal is read again, and its reminder entry
// (`reminderEntryId`, "" for none) too. `then` gets whether a text may have gone
// already: the animal's reminder marked sent where the desk showed it to send
// (`shownToSend`), the entry gone from the stored reminders, or a text of this
// desk accepted or of unknown outcome (SentTexts). A read that fails says so
// (`failure`) and runs nothing.
void readReminderAgain(QObject *context, const QString &accountKey, const QString &idAnimal,
                       const QString &reminderEntryId, bool shownToSend,
                       std::function<void(const QString &text)> failure, std::function<void(bool sentAlready)> then);
