// Which groomer the calendar shows, its hours and window, its full loads and
// the conversion of their answers into the calendar's entries.
#include "main_screen/mainCalendar.h"

#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarLoadingData.h"
#include "foundation/dialogs.h"
#include "foundation/serviceClient.h"
#include "foundation/utils.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kLoadScript = QStringLiteral("getCaseHoraireByToiletteurV9.php");
const QString kRemindersScript = QStringLiteral("getRappel.php");

using LoadKind = CalendarLoadingData::Kind;

// The calendar section loads appointments; every other section the reminders.
LoadKind loadKindOf(int section)
{
    return section == 0 ? LoadKind::Calendar : LoadKind::Reminders;
}

QString shownCount(int count)
{
    return count == 1 ? QStringLiteral("1 élément non affiché")
                      : QString::number(count) + QStringLiteral(" éléments non affichés");
}

} // namespace

CalendarLoadingData &MainCalendar::calendarLoading()
{
    if (!m_calendarLoading)
        m_calendarLoading = std::make_shared<CalendarLoadingData>();
    return *m_calendarLoading;
}

void MainCalendar::onSelectToiletteuse(const QString &name)
{
    // A calendar load runs: the choice changes nothing and is not stored. A
    // reminders load gives way, since the choice leads back to the calendar.
    if (m_state.calendarLoadFlags.loading && calendarLoading().kind == LoadKind::Calendar)
        return;
    if (m_state.employeeLists.names.isEmpty())
        return;
    ensureCalendarSection();
    m_state.selectedEmployee.name = name;
    int index = findInArrayString(m_state.employeeLists.names, name);
    m_state.mainSectionIndex = 0;
    if (name == QLatin1String(kAllEmployeesName)) {
        if (Platform::isMobile() && !isTablet(this)) {
            m_state.currentView = CalendarViewType::Day;
            if (m_state.calendarControl)
                m_state.calendarControl->setView(CalendarViewType::Day);
        }
        setCalendarParam(true);
    } else {
        // Stored as given, before the check below.
        LocalStore::writeText(DisplayOptionKeys::nomToiletteur, name);
        setCalendarParam(false);
    }
    if (index < 0) {
        m_state.selectedEmployee.name = m_state.employeeLists.names.first();
        index = 0;
    }
    m_state.selectedEmployee.id = m_state.employeeLists.ids.at(index);
    redraw();
    calendarReload();
}

void MainCalendar::setCalendarParam(bool allEmployees)
{
    ensureCalendarSection();
    // Hours around the salon's opening and closing; 7 and 20 without readable
    // parameters, and never outside the day.
    double start = 7;
    double end = 20;
    if (m_state.paramApp) {
        try {
            const double opening = strTimeFloatFormat(m_state.paramApp->hreOuverture);
            const double closing = strTimeFloatFormat(m_state.paramApp->hreFermeture);
            start = std::floor(opening - 0.5);
            end = std::ceil(closing + 0.5);
        } catch (const ConversionError &) {
            start = 7;
            end = 20;
        }
    }
    start = std::clamp(start, 0.0, 24.0);
    end = std::clamp(end, 0.0, 24.0);
    if (end <= start) {
        start = 7;
        end = 20;
    }
    m_state.calendarStartHour = start;
    m_state.calendarEndHour = end;
    const QDateTime now = Clock::now();
    if (allEmployees) {
        if (m_state.cellHeight != -1)
            m_state.savedCellHeight = m_state.cellHeight;
        m_state.loadWindowStart = now.addDays(-15);
        m_state.cellHeight = -1;
        m_state.calendarInterval = 30;
    } else {
        m_state.loadWindowStart = now.addDays(-45);
        if (m_state.cellHeight == -1)
            m_state.cellHeight = m_state.savedCellHeight;
        m_state.calendarInterval = m_state.calendarScale == 30 ? 30 : 15;
    }
    redraw();
}

void MainCalendar::calendarReload()
{
    const QDateTime from = std::min(m_state.lastTappedDate, m_state.loadWindowStart);
    getData_fillCaseHoraire(getDatePart(from), m_state.selectedEmployee.id);
}

void MainCalendar::getData_fillCaseHoraire(const QString &date, const QString &idToiletteur)
{
    Q_EMIT calendarLoadRequested(date, idToiletteur);
    CalendarLoadingData &load = calendarLoading();
    const LoadKind kind = loadKindOf(m_state.mainSectionIndex);
    // A load of the same kind runs: this one is dropped, not queued. A load of
    // the other kind (the section changed between the calendar and the
    // reminders) is replaced.
    if (m_state.calendarLoadFlags.loading && load.kind == kind)
        return;
    ensureCalendarSection();

    // A new load: the answers of the one it replaces no longer count.
    ++load.generation;
    load.running = true;
    load.kind = kind;
    load.idToiletteur = idToiletteur;
    load.skipped = 0;
    load.firstSkippedId.clear();
    load.firstSkippedReason.clear();
    load.patches.clear();
    load.passes.clear();

    if (kind == LoadKind::Calendar) {
        // The range shown around the display date (its day), by view and mode.
        const CalendarController *control = m_state.calendarControl;
        const QDateTime shown = control && control->displayDate().isValid() ? control->displayDate() : Clock::now();
        const CalendarViewType view = control ? control->view() : m_state.currentView;
        const CalendarLoadRange range =
            calendarLoadRange(shown, view, idToiletteur == QLatin1String(kAllEmployeesId));
        // A "user" account sees nothing older than its window, whatever the
        // date shown (the service holds to the same rule).
        load.passes = calendarLoadPasses(date, range, earliestLoadDay(m_state.typeCompte, Clock::today()));
    } else {
        load.passes = {CalendarLoadPass{QString(), QString(), true}};
    }
    runCalendarPass(load.generation, 0);
}

void MainCalendar::runCalendarPass(quint64 generation, int pass)
{
    CalendarLoadingData &load = calendarLoading();
    if (generation != load.generation)
        return;
    if (pass >= load.passes.size()) {
        endCalendarLoad(generation);
        return;
    }
    if (pass == 0) {
        m_state.calendarLoadFlags.loadError = false;
        m_state.calendarLoadFlags.overlay = true;
    }
    m_state.calendarLoadFlags.loading = true;
    load.firstPassPending = pass == 0;
    redraw();

    const CalendarLoadPass &asked = load.passes.at(pass);
    FormFields fields{{QStringLiteral("license"), m_state.accountKey}};
    QString script = kRemindersScript;
    if (load.kind == LoadKind::Calendar) {
        script = kLoadScript;
        fields.append({QStringLiteral("idToiletteur"), load.idToiletteur});
        fields.append({QStringLiteral("dateDebut"), asked.dateDebut});
        fields.append({QStringLiteral("dateFin"), asked.dateFin});
    }
    ServiceClient::instance().post(script, fields, this, [this, generation, pass](const ServiceAnswer &answer) {
        onCalendarPassAnswer(generation, pass, answer);
    });
}

void MainCalendar::onCalendarPassAnswer(quint64 generation, int pass, const ServiceAnswer &answer)
{
    CalendarLoadingData &load = calendarLoading();
    // The answer of a load that a newer one replaced: it would add its entries
    // a second time.
    if (generation != load.generation || m_disposed)
        return;
    load.firstPassPending = false;
    std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    if (!records) {
        // The pass failed: its message, the error state, and on to the next one.
        const QString description = answer.answered
            ? QStringLiteral("Calendrier non chargé : réponse illisible du service.")
            : QStringLiteral("Calendrier non chargé : le service ne répond pas.");
        textToast(this, description);
        m_state.calendarLoadFlags.overlay = false;
        m_state.calendarLoadFlags.loadError = true;
        redraw();
        runCalendarPass(generation, pass + 1);
        return;
    }
    m_state.calendarLoadFlags.overlay = false;
    m_state.calendarLoadFlags.loadError = false;
    fillCalendarFromListCaseHoraire(std::move(*records), load.passes.at(pass).replaces);
    runCalendarPass(generation, pass + 1);
}

void MainCalendar::endCalendarLoad(quint64 generation)
{
    CalendarLoadingData &load = calendarLoading();
    if (generation != load.generation || !load.running)
        return;
    // The sequence is over, whatever its outcome.
    load.running = false;
    load.firstPassPending = false;
    load.patches.clear();
    m_state.calendarLoadFlags.loading = false;
    m_state.calendarLoadFlags.overlay = false;
    redraw();
    // One message for what the load could not show, led by the first record left out.
    if (load.skipped > 0) {
        textToast(this, load.firstSkippedId + QLatin1Char(' ') + load.firstSkippedReason + QStringLiteral(" (")
                            + shownCount(load.skipped) + QLatin1Char(')'));
    }
}

CalendarEntryRules MainCalendar::calendarEntryRules() const
{
    CalendarEntryRules rules;
    rules.view = m_state.calendarControl ? m_state.calendarControl->view() : m_state.currentView;
    rules.infoAbrege = m_state.infoAbrege;
    rules.groupRdvDay = m_state.groupRdvDay;
    rules.groupRdvWeek = m_state.groupRdvWeek;
    rules.calendarInterval = m_state.calendarInterval;
    rules.calendarStartHour = m_state.calendarStartHour;
    rules.calendarEndHour = m_state.calendarEndHour;
    rules.allEmployees = m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName);
    // The groomers of the columns: every pair of the lists but the final "Tous".
    const qsizetype groomers = std::min(m_state.calendarEntryListPerEmployee.size(),
                                        std::max<qsizetype>(0, m_state.employeeLists.ids.size() - 1));
    rules.columnIds = m_state.employeeLists.ids.mid(0, groomers);
    rules.columnNames = m_state.employeeLists.names.mid(0, groomers);
    rules.statuses = m_state.statuses;
    return rules;
}

void MainCalendar::fillCalendarFromListCaseHoraire(QList<CaseHoraire> records, bool newList)
{
    m_state.calendarLoadFlags.overlay = false;
    const CalendarEntryRules rules = calendarEntryRules();
    const auto answer = std::make_shared<const QList<CaseHoraire>>(std::move(records));
    CalendarConversion conversion = convertCaseHoraireList(answer, rules);

    CalendarLoadingData &load = calendarLoading();
    if (conversion.skipped > 0) {
        if (load.running) {
            if (load.skipped == 0) {
                load.firstSkippedId = conversion.firstSkippedId;
                load.firstSkippedReason = conversion.firstSkippedReason;
            }
            load.skipped += conversion.skipped;
        } else {
            textToast(this, conversion.firstSkippedId + QLatin1Char(' ') + conversion.firstSkippedReason
                                + QStringLiteral(" (") + shownCount(conversion.skipped) + QLatin1Char(')'));
        }
    }

    // The one change of the lists.
    QList<QList<CalendarCaseHoraire>> &columns = m_state.calendarEntryListPerEmployee;
    if (newList) {
        m_state.calendarEntryListSingle = std::move(conversion.single);
        for (qsizetype c = 0; c < columns.size(); ++c)
            columns[c] = c < conversion.columns.size() ? std::move(conversion.columns[c]) : QList<CalendarCaseHoraire>();
    } else {
        m_state.calendarEntryListSingle.append(std::move(conversion.single));
        for (qsizetype c = 0; c < columns.size() && c < conversion.columns.size(); ++c)
            columns[c].append(std::move(conversion.columns[c]));
    }
    // What partial refreshes put in place while this load runs stays in place.
    if (load.running) {
        for (const CalendarRefreshPatch &patch : std::as_const(load.patches))
            applyCalendarRefreshPatch(patch);
    }
    calendarEntriesChanged();
    redraw();
}
