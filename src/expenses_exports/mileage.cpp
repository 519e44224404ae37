#include "expenses_exports/mileage.h"

#include "expenses_exports/csvExport.h"
#include "utils/utils.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

CaseHoraire returnRow(const CaseHoraire &ofDay)
{
    CaseHoraire row;
    for (const auto &field : CaseHoraire::fields())
        row.*(field.member) = QString();
    row.prenomToiletteur = ofDay.prenomToiletteur;
    row.nomToiletteur = ofDay.nomToiletteur;
    row.prenomClient = QString::fromLatin1(kReturnRowName);
    row.dateJour = ofDay.dateJour;
    return row;
}

QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A groomer's day: home, the groomer's clients in the order of the answer, home.
void appendDay(MileageLegs &legs, const QList<const CaseHoraire *> &day, const QString &home)
{
    for (qsizetype j = 0; j < day.size(); ++j) {
        legs.origins.append(j == 0 ? home : text(day[j - 1]->adresseDep));
        legs.originRows.append(j == 0 ? -1 : legs.rows.size() - 1);
        legs.rows.append(*day[j]);
        legs.destinations.append(text(day[j]->adresseDep));
    }
    // The drive home carries the groomer and the date of the day that ends.
    legs.originRows.append(legs.rows.size() - 1);
    legs.rows.append(returnRow(*day.last()));
    legs.origins.append(text(day.last()->adresseDep));
    legs.destinations.append(home);
}

// Who drives an appointment: its groomer's id, else (a record without one) the
// groomer's names.
QString driverOf(const CaseHoraire &a)
{
    const QString id = text(a.idToiletteur);
    if (!id.isEmpty())
        return QLatin1Char('#') + id;
    return text(a.prenomToiletteur) + QLatin1Char('\n') + text(a.nomToiletteur);
}

// The start of a groomer's day for ordering the groomers of one date; a start
// that does not read comes after those that do.
double startOf(const CaseHoraire &a)
{
    return readDecimal(text(a.hreDebut)).value_or(std::numeric_limits<double>::infinity());
}

} // namespace

MileageLegs mileageLegs(const QList<CaseHoraire> &appointments, const QString &home)
{
    MileageLegs legs;
    const qsizetype n = appointments.size();
    qsizetype first = 0;
    while (first < n) {
        // A date: the appointments that follow one another with the same "dateJour".
        const QString date = text(appointments[first].dateJour);
        qsizetype end = first;
        while (end < n && text(appointments[end].dateJour) == date)
            ++end;
        // Each groomer of that date drives a day of their own, the groomers in
        // the order of their first appointment.
        QList<QString> drivers;
        QHash<QString, QList<const CaseHoraire *>> days;
        for (qsizetype j = first; j < end; ++j) {
            const QString driver = driverOf(appointments[j]);
            auto it = days.find(driver);
            if (it == days.end()) {
                drivers.append(driver);
                it = days.insert(driver, {});
            }
            it->append(&appointments[j]);
        }
        std::stable_sort(drivers.begin(), drivers.end(), [&days](const QString &a, const QString &b) {
            return startOf(*days.value(a).first()) < startOf(*days.value(b).first());
        });
        for (const QString &driver : std::as_const(drivers))
            appendDay(legs, days.value(driver), home);
        first = end;
    }
    return legs;
}

void AddressProblems::add(const QString &name)
{
    const QString entry = QLatin1Char('\n') + name;
    m_entries.removeAll(entry);
    m_entries.append(entry);
}

QString mileageRowName(const CaseHoraire &row)
{
    return text(row.prenomClient) + QLatin1Char(' ') + text(row.nomClient);
}

QString mileageCsv(const QList<CaseHoraire> &rows, const QList<DistanceMatrixInfo> &answers,
                   const QList<double> &kilometres)
{
    QString csv = QStringLiteral("TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM") + QLatin1String(kCsvLineEnd);
    double total = 0;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const CaseHoraire &row = rows[k];
        const DistanceMatrixInfo &answer = answers[k];
        total += kilometres[k];
        const QStringList cells = {
            csvTextCell(text(row.prenomToiletteur) + QLatin1Char(' ') + text(row.nomToiletteur)),
            csvTextCell(row.dateJour),
            csvTextCell(mileageRowName(row)),
            csvTextCell(row.nomAnimal),
            csvTextCell(answer.originAddresses.value(0)),
            csvTextCell(answer.destinationAddresses.value(0)),
            numberText(kilometres[k]),
        };
        csv += cells.join(QLatin1String(kCsvSeparator)) + QLatin1String(kCsvLineEnd);
    }
    return csv + QStringLiteral(";;;;;TOTAL KM:;") + moneyCell(total);
}

MileageRun::MileageRun(MileageLegs legs, DistanceRequester requester)
    : m_legs(std::move(legs)), m_requester(std::move(requester))
{
}

void MileageRun::start(Progress progress, Done done)
{
    m_progress = std::move(progress);
    m_done = std::move(done);
    m_answers = QList<std::optional<DistanceMatrixInfo>>(legCount());
    m_kilometres = QList<double>(legCount(), 0.0);
    m_problems = AddressProblems();
    m_next = 0;
    m_over = false;
    measureNext();
}

void MileageRun::measureNext()
{
    // A requester that answers at once comes back here through the loop rather than
    // through a deeper call for every trip.
    while (!m_over) {
        if (m_progress)
            m_progress(m_next, legCount());
        if (m_next >= legCount()) {
            finish();
            return;
        }
        const int leg = m_next;
        m_sending = true;
        m_answered = false;
        m_requester(m_legs.origins[leg], m_legs.destinations[leg],
                    [this, leg](const DistanceMatrixOutcome &outcome) { onOutcome(leg, outcome); });
        m_sending = false;
        if (!m_answered)
            return; // the answer comes later and continues the run
    }
}

void MileageRun::onOutcome(int leg, const DistanceMatrixOutcome &outcome)
{
    if (m_over || leg != m_next)
        return;
    using Kind = DistanceMatrixOutcome::Kind;
    if (outcome.kind == Kind::Failed || (outcome.kind == Kind::Distance && !outcome.answer)) {
        m_over = true;
        MileageResult result;
        result.kind = MileageResult::Kind::Failed;
        result.noAnswer = outcome.failure == DistanceMatrixOutcome::Failure::NoAnswer
            || outcome.failure == DistanceMatrixOutcome::Failure::TimedOut;
        result.problem = outcome.problem.isEmpty() ? unusableDistanceText(outcome) : outcome.problem;
        if (m_done)
            m_done(result);
        return;
    }
    if (outcome.kind == Kind::Distance) {
        m_answers[leg] = outcome.answer;
        m_kilometres[leg] = outcome.kilometres;
    } else {
        const QString rowName = mileageRowName(m_legs.rows[leg]);
        if (outcome.destinationNotFound || outcome.destinationInvalid)
            m_problems.add(rowName);
        // An origin that cannot be used is the address of the row the trip leaves
        // (the client before, or home), not of the one it reaches.
        if (outcome.originInvalid) {
            const qsizetype from = m_legs.originRows.value(leg, -1);
            m_problems.add(from < 0 ? QString::fromUtf8(kHomeAddressProblem) : mileageRowName(m_legs.rows[from]));
        }
        // An origin not found past the first trip was named as the destination of the
        // trip before.
        if (outcome.originNotFound && leg == 0)
            m_problems.add(QString::fromUtf8(kHomeAddressProblem));
        // A rejection that names neither address names the trip's own row, so no other
        // trip's distance takes its place.
        if (outcome.namesNoAddress())
            m_problems.add(rowName);
    }
    ++m_next;
    if (m_sending)
        m_answered = true;
    else
        measureNext();
}

void MileageRun::finish()
{
    m_over = true;
    // An origin reported unfound on a later trip was named as the destination of the
    // trip before; should the service not have said so, that trip's row is named.
    if (m_problems.isEmpty()) {
        for (int k = 0; k < legCount(); ++k) {
            if (!m_answers[k])
                m_problems.add(mileageRowName(m_legs.rows[k]));
        }
    }
    MileageResult result;
    if (!m_problems.isEmpty()) {
        result.kind = MileageResult::Kind::AddressProblems;
        result.problems = m_problems.text();
    } else {
        QList<DistanceMatrixInfo> answers;
        for (const auto &answer : m_answers)
            answers.append(*answer);
        result.kind = MileageResult::Kind::File;
        result.csv = mileageCsv(m_legs.rows, answers, m_kilometres);
    }
    if (m_done)
        m_done(result);
}
