#pragma once

// The mileage extraction: the trips of each groomer's day (home, the groomer's
// clients of that day in the order of the answer, home), one distance request per
// trip, and the file of the trips with the total of the kilometres, or the list of
// the addresses the maps service could not use.

#include "expenses_exports/distanceMatrixRequest.h"
#include "records/casehoraire.h"
#include "service/distanceMatrixInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The trips: entry k of each list describes trip k, whose row is where it ends (a
// client's appointment, or a return row for the drive home).
struct MileageLegs
{
    QList<CaseHoraire> rows;
    QStringList origins;
    QStringList destinations;
    // The row whose address trip k starts from: the client before, or -1 for home.
    QList<qsizetype> originRows;
};

// The first-name text of the drive home at the end of a day.
inline constexpr auto kReturnRowName = "Retour";
// The entry of a starting address the maps service cannot find.
inline constexpr auto kHomeAddressProblem = "Votre adresse initiale dans les paramètres";

// Rows and trips of the appointments (in the order of the answer) from `home`.
// Each groomer's day is a chain of its own: home, that groomer's clients in the
// order of the answer, home; the groomers of one date follow one another in the
// order of their first appointment ("hreDebut"). A groomer is told by its id, or
// by its names when the record carries no id. The return row of a day carries the
// groomer and the date of the day that ends.
MileageLegs mileageLegs(const QList<CaseHoraire> &appointments, const QString &home);

// Sends one distance request (distanceMatrixRequest, or a test's canned outcomes);
// `done` runs once with its outcome (or never, when the requester's screen is gone).
using DistanceRequester = std::function<void(const QString &origin, const QString &destination,
                                             std::function<void(const DistanceMatrixOutcome &)> done)>;

// The address problems of a run: each entry a line break and a name, a name standing
// once at the place of its last problem.
class AddressProblems
{
public:
    void add(const QString &name);
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QStringList &entries() const { return m_entries; }
    // The body of the alert: the entries one after the other.
    QString text() const { return m_entries.join(QString()); }

private:
    QStringList m_entries;
};

// The name a row gives in the address problems ("Retour " for a return row).
QString mileageRowName(const CaseHoraire &row);

struct MileageResult
{
    enum class Kind { File, AddressProblems, Failed };
    Kind kind = Kind::Failed;
    QString csv;      // Kind::File
    QString problems; // Kind::AddressProblems: the alert's body
    bool noAnswer = false; // Kind::Failed: the maps service did not answer
    QString problem;       // Kind::Failed: nothing was sent, and why (the maps key was not read)
};

// The file of measured trips (`answers` one per trip, in order).
QString mileageCsv(const QList<CaseHoraire> &rows, const QList<DistanceMatrixInfo> &answers,
                   const QList<double> &kilometres);

// Measures the trips one after the other, each request sent when the one before has
// answered, then gives the file, the address problems or the failure.
class MileageRun
{
public:
    using Progress = std::function<void(int measured, int total)>;
    using Done = std::function<void(const MileageResult &)>;

    MileageRun(MileageLegs legs, DistanceRequester requester);

    void start(Progress progress, Done done);
    int legCount() const { return int(m_legs.rows.size()); }

private:
    void measureNext();
    void onOutcome(int leg, const DistanceMatrixOutcome &outcome);
    void finish();

    MileageLegs m_legs;
    DistanceRequester m_requester;
    Progress m_progress;
    Done m_done;
    QList<std::optional<DistanceMatrixInfo>> m_answers;
    QList<double> m_kilometres;
    AddressProblems m_problems;
    int m_next = 0;
    bool m_sending = false;   // inside the requester (an answer given at once)
    bool m_answered = false;  // the leg being sent has answered
    bool m_over = false;
};
