// The partial refresh of the calendar after a change that touched one or two
// days: the days are asked again and their entries replaced, nothing else.
#include "main_screen/mainCalendar.h"

#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarLoadingData.h"
#include "foundation/serviceClient.h"
#include "foundation/utils.h"
#include "platform/clock.h"

void MainCalendar::smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                                      const QString &dateFin, const std::optional<QString> &column)
{
    const bool allEmployees = m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName);
    const QString groomer = allEmployees ? column.value_or(m_state.cellEmployeeId) : m_state.selectedEmployee.id;
    runCalendarRefresh(idCaseHoraire, {CalendarRefreshSpan{groomer, dateDebut, dateFin}});
}

void MainCalendar::smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                                      const QString &newDate, const QString &idToiletteur,
                                                      const std::optional<QString> &column)
{
    // The groomer the change left: its column, or the groomer shown.
    const bool allEmployees = m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName);
    const QString left = allEmployees ? column.value_or(m_state.cellEmployeeId) : m_state.selectedEmployee.id;
    QList<CalendarRefreshSpan> spans{{left, oldDate, oldDate}};
    if (idToiletteur != left || newDate != oldDate)
        spans.append({idToiletteur, newDate, newDate});
    runCalendarRefresh(idCaseHoraire, spans);
}

void MainCalendar::runCalendarRefresh(const QString &idCaseHoraire, const QList<CalendarRefreshSpan> &spans)
{
    m_state.calendarLoadFlags.overlay = true;
    m_state.calendarLoadFlags.loadError = false;
    redraw();

    const auto finishUnchanged = [this] {
        // Nothing changes; the overlay does not stay on (unless a load's first
        // pass still holds it).
        const CalendarLoadingData &load = calendarLoading();
        m_state.calendarLoadFlags.overlay = load.running && load.firstPassPending;
        redraw();
    };
    // Every groomer refreshed in all-groomers mode needs a column.
    const bool allEmployees = m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName);
    const CalendarEntryRules rules = calendarEntryRules();
    if (allEmployees) {
        for (const CalendarRefreshSpan &span : spans) {
            if (!rules.columnIds.contains(span.idToiletteur)) {
                finishUnchanged();
                return;
            }
        }
    }

    auto job = std::make_shared<CalendarRefreshJob>();
    job->idCaseHoraire = idCaseHoraire;
    job->spans = spans;
    // The changed record's own day is asked too when the caller named another
    // (a part past midnight tapped on the day after): its entries are made
    // from its day's answer, and would otherwise be lost.
    const auto ownDay = [&job, &rules](const QList<CalendarCaseHoraire> &list, const QString &listGroomer) {
        for (const CalendarCaseHoraire &entry : list) {
            if (entry.idCaseHoraire != job->idCaseHoraire)
                continue;
            // A day note stands in every column: it is its own groomer's.
            QString groomer = listGroomer;
            if (entry.caseHoraire && entry.caseHoraire->idToiletteur
                && rules.columnIds.contains(*entry.caseHoraire->idToiletteur) && rules.allEmployees)
                groomer = *entry.caseHoraire->idToiletteur;
            const QString day = entryServiceDay(entry);
            bool asked = false;
            for (const CalendarRefreshSpan &span : std::as_const(job->spans))
                asked = asked || (span.idToiletteur == groomer && span.contains(day));
            if (!asked)
                job->spans.append({groomer, day, day});
        }
    };
    if (allEmployees) {
        for (qsizetype c = 0; c < rules.columnIds.size() && c < m_state.calendarEntryListPerEmployee.size(); ++c)
            ownDay(m_state.calendarEntryListPerEmployee.at(c), rules.columnIds.at(c));
    } else {
        ownDay(m_state.calendarEntryListSingle, m_state.selectedEmployee.id);
    }
    continueCalendarRefresh(job);
}

void MainCalendar::continueCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job)
{
    // The requests one after the other, then the conversion and one change.
    while (job->next < job->spans.size()) {
        const CalendarRefreshSpan &span = job->spans.at(job->next++);
        QString dateDebut = span.dateDebut;
        if (const std::optional<QDate> earliest = earliestLoadDay(m_state.typeCompte, Clock::today())) {
            const QDate first = readServiceDay(span.dateDebut);
            const QDate last = readServiceDay(span.dateFin);
            if (last.isValid() && last < *earliest)
                continue; // nothing the account may see: nothing to ask
            if (!first.isValid() || first < *earliest)
                dateDebut = earliest->toString(Qt::ISODate);
        }
        ServiceClient::instance().post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                                       {{QStringLiteral("license"), m_state.accountKey},
                                        {QStringLiteral("idToiletteur"), span.idToiletteur},
                                        {QStringLiteral("dateDebut"), dateDebut},
                                        {QStringLiteral("dateFin"), span.dateFin}},
                                       this, [this, job](const ServiceAnswer &answer) {
                                           std::optional<QList<CaseHoraire>> records =
                                               recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
                                           if (!records) {
                                               // The calendar stays as it was.
                                               const CalendarLoadingData &load = calendarLoading();
                                               m_state.calendarLoadFlags.overlay = load.running && load.firstPassPending;
                                               redraw();
                                               return;
                                           }
                                           job->records.append(std::move(*records));
                                           continueCalendarRefresh(job);
                                       });
        return;
    }
    finishCalendarRefresh(job);
}

void MainCalendar::finishCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job)
{
    const bool allEmployees = m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName);
    const CalendarEntryRules rules = calendarEntryRules();
    // Every entry of a fetched record goes, wherever it stands: its parts past
    // midnight, its day note in every column, its old place after a move.
    QSet<QString> ids;
    for (const CaseHoraire &record : std::as_const(job->records)) {
        if (record.idCaseHoraire)
            ids.insert(*record.idCaseHoraire);
    }
    ids.insert(job->idCaseHoraire);

    CalendarRefreshPatch patch;
    QList<CaseHoraire> shown;
    if (allEmployees) {
        shown = std::move(job->records);
        patch.single.ids = ids;
        for (const QString &column : rules.columnIds) {
            CalendarRefreshCleaning cleaning;
            cleaning.ids = ids;
            for (const CalendarRefreshSpan &span : std::as_const(job->spans)) {
                if (span.idToiletteur == column)
                    cleaning.wholeDays.append(span);
                // A groomer's day notes stand in every column.
                cleaning.dayNotes.append(span);
            }
            patch.columns.append(cleaning);
        }
    } else {
        // One groomer shown: the records of another groomer (fetched for the day
        // a change reached) are not its entries.
        const QString &groomer = m_state.selectedEmployee.id;
        for (CaseHoraire &record : job->records) {
            if (!record.idToiletteur || *record.idToiletteur == groomer)
                shown.append(std::move(record));
        }
        patch.single.ids = ids;
        for (const CalendarRefreshSpan &span : std::as_const(job->spans)) {
            if (span.idToiletteur == groomer)
                patch.single.wholeDays.append(span);
        }
    }
    CalendarConversion conversion =
        convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(std::move(shown)), rules);
    patch.singleEntries = std::move(conversion.single);
    patch.columnEntries = std::move(conversion.columns);

    // One change of the lists.
    applyCalendarRefreshPatch(patch);
    CalendarLoadingData &load = calendarLoading();
    if (load.running)
        load.patches.append(std::move(patch));
    m_state.calendarLoadFlags.overlay = load.running && load.firstPassPending;
    calendarEntriesChanged();
    redraw();
}

void MainCalendar::applyCalendarRefreshPatch(const CalendarRefreshPatch &patch)
{
    removeRefreshedEntries(m_state.calendarEntryListSingle, patch.single);
    m_state.calendarEntryListSingle.append(patch.singleEntries);
    QList<QList<CalendarCaseHoraire>> &columns = m_state.calendarEntryListPerEmployee;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c < patch.columns.size())
            removeRefreshedEntries(columns[c], patch.columns.at(c));
        if (c < patch.columnEntries.size())
            columns[c].append(patch.columnEntries.at(c));
    }
}
