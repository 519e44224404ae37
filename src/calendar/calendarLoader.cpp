// Which groomer the calendar shows, its hours and window, its full loads and
// the conversion of their answers into the calendar's entries.
#include "calendar/calendarLoader.h"

#include "calendar/calendarDayIndex.h"
#include "calendar/calendarEntries.h"
#include "calendar/calendarLoadRange.h"
#include "calendar/calendarLoadingData.h"
#include "platform/clock.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "service/recordListDecoder.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "utils/workerThreads.h"
#include "widgets/dialogs.h"

#include <QFutureWatcher>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <utility>

#include <QTimer>

namespace {

// What a load of the calendar that brought nothing usable says: no answer, a
// status other than 200 (the action, the status and the service's text), or an
// answer that cannot be read.
QString loadFailureText(ServiceAnswer answer, const QString &what, const QString &action)
{
    if (!answer.answered)
        return what + QStringLiteral(" : le service ne répond pas.");
    if (answer.status != 200) {
        decodeAnswerText(answer);
        return unexpectedStatusText(action, answer);
    }
    return what + QStringLiteral(" : réponse illisible du service.");
}

const QString kLoadScript = QStringLiteral("getCaseHoraireByToiletteurV9.php");
const QString kRemindersScript = QStringLiteral("getRappel.php");

using LoadKind = CalendarLoadingData::Kind;

// The calendar section loads appointments; every other section the reminders.
LoadKind loadKindOf(int section)
{
    return section == 0 ? LoadKind::Calendar : LoadKind::Reminders;
}

// Lets go on a worker of what the entry lists held: a year of entries (and
// the records only they hold) takes a while to free.
void releaseOnWorker(std::shared_ptr<QList<QList<CalendarCaseHoraire>>> lists)
{
    runOnWorkers([lists = std::move(lists)]() mutable { lists.reset(); });
}

// The day index of a list, made where the list is made.
CalendarListIndex indexOf(const QList<CalendarCaseHoraire> &list)
{
    auto index = std::make_shared<CalendarDayIndex>();
    const CalendarCaseHoraireDataSource source(list);
    index->rebuild(&source);
    return CalendarListIndex{list.constData(), list.size(), std::move(index)};
}

// On the worker, after the conversion: the lists as they stand once the
// answer is in place, and their indexes. An answer that adds keeps its own
// entries too, for the case that the lists change before it is in place.
void prepareEntryLists(CalendarConversion &conversion, CalendarPreparedLists &prepared)
{
    const auto joined = [](const QList<CalendarCaseHoraire> &base, const QList<CalendarCaseHoraire> &added) {
        QList<CalendarCaseHoraire> list;
        list.reserve(base.size() + added.size());
        list.append(base);
        list.append(added);
        return list;
    };
    if (prepared.adds) {
        prepared.single = joined(prepared.baseSingle, conversion.single);
        for (qsizetype c = 0; c < prepared.baseColumns.size(); ++c) {
            prepared.columns.append(c < conversion.columns.size()
                                        ? joined(prepared.baseColumns.at(c), conversion.columns.at(c))
                                        : prepared.baseColumns.at(c));
        }
    } else {
        prepared.single = std::move(conversion.single);
        prepared.columns = std::move(conversion.columns);
        conversion.single.clear();
        conversion.columns.clear();
    }
    prepared.singleIndex = indexOf(prepared.single);
    for (const QList<CalendarCaseHoraire> &column : std::as_const(prepared.columns))
        prepared.columnIndexes.append(indexOf(column));
}

// The list is the one the answer was prepared on: the same storage (which the
// copy kept for the answer holds, so any change of the list moved it) and size.
bool sameList(const QList<CalendarCaseHoraire> &list, const QList<CalendarCaseHoraire> &base)
{
    return list.size() == base.size() && (list.isEmpty() || list.constData() == base.constData());
}

// What the user reads when groups are drawn without their statuses' colours.
const QString kUncolouredGroupsText = QStringLiteral("Des groupes sont affichés sans la couleur de leur statut.");

// What the user reads when records could not be shown: how many, and the
// first of them by its id with the reason, so that the salon can say which.
QString leftOutText(int count, const QString &firstId, const QString &reason)
{
    const QString first = (firstId.isEmpty() ? QStringLiteral("sans numéro") : firstId) + QStringLiteral(" : ") + reason;
    if (count == 1)
        return QStringLiteral("1 élément du calendrier n'a pas pu être affiché (") + first + QStringLiteral(").");
    return QString::number(count) + QStringLiteral(" éléments du calendrier n'ont pas pu être affichés (le premier, ")
        + first + QStringLiteral(").");
}

} // namespace

CalendarLoadingData &CalendarLoader::calendarLoading()
{
    return m_loading;
}

void CalendarLoader::setCalendarOverlay(bool on, bool redraw)
{
    m_ctx.state().calendarLoadFlags.overlay = on;
    if (redraw)
        m_ctx.redraw();
}

void CalendarLoader::setLoadWindowStart(const QDateTime &start)
{
    m_ctx.state().loadWindowStart = start;
}

void CalendarLoader::setSelectedEmployee(const QString &name, const QString &id)
{
    m_ctx.state().selectedEmployee = {name, id, true};
}

void CalendarLoader::resetGroomerEntries()
{
    const qsizetype groomers = std::max<qsizetype>(0, m_ctx.state().employeeLists.names.size() - 1);
    m_ctx.state().calendarEntryListPerEmployee = QList<QList<CalendarCaseHoraire>>(groomers);
    dropDayIndexes();
}

void CalendarLoader::dropDayIndexes()
{
    m_ctx.state().calendarDayIndexSingle = {};
    m_ctx.state().calendarDayIndexPerEmployee.clear();
}

void CalendarLoader::setLoadError(bool on)
{
    m_ctx.state().calendarLoadFlags.loadError = on;
}

void CalendarLoader::clearLoading()
{
    m_ctx.state().calendarLoadFlags.loading = false;
}

void CalendarLoader::onSelectToiletteuseId(const QString &id)
{
    // A groomer is chosen by its id alone: two groomers may show one name.
    // A choice the lists do not hold shows the first groomer.
    // A calendar load runs: the choice changes nothing and is not stored. A
    // reminders load gives way, since the choice leads back to the calendar.
    if (m_ctx.state().calendarLoadFlags.loading && calendarLoading().kind == LoadKind::Calendar)
        return;
    const EmployeeLists &lists = m_ctx.state().employeeLists;
    if (lists.ids.isEmpty() || lists.labels.size() != lists.ids.size())
        return;
    const qsizetype index = std::max<qsizetype>(lists.ids.indexOf(id), 0);
    const QString chosen = lists.ids.at(index);
    m_ctx.ensureCalendarSection();
    // The label and the id change together: every part tells the all-groomers
    // choice by the id, from the first redraw on.
    m_ctx.state().selectedEmployee.name = lists.labels.at(index);
    m_ctx.state().selectedEmployee.id = chosen;
    m_ctx.showCalendarSection();
    if (isAllGroomersId(chosen)) {
        if (Platform::isMobile() && !isTablet(m_ctx.host()))
            m_ctx.setCalendarView(CalendarViewType::Day);
        setCalendarParam(true);
    } else {
        // The groomer shown at the next start, by its id.
        LocalStore::writeText(DisplayOptionKeys::idToiletteur, chosen);
        setCalendarParam(false);
    }
    m_ctx.state().selectedEmployee.chosen = true;
    m_ctx.redraw();
    calendarReload();
}

void CalendarLoader::setCalendarParam(bool allEmployees)
{
    m_ctx.ensureCalendarSection();
    // Hours around the salon's opening and closing; 7 and 20 without readable
    // parameters, and never outside the day.
    double start = 7;
    double end = 20;
    if (m_ctx.state().paramApp) {
        try {
            const double opening = strTimeFloatFormat(m_ctx.state().paramApp->hreOuverture);
            const double closing = strTimeFloatFormat(m_ctx.state().paramApp->hreFermeture);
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
    m_ctx.state().calendarStartHour = start;
    m_ctx.state().calendarEndHour = end;
    const QDateTime now = Clock::now();
    m_ctx.state().loadWindowStart = now.addDays(-loadWindowDays(allEmployees));
    m_ctx.applyCalendarMode(allEmployees);
    m_ctx.redraw();
}

void CalendarLoader::calendarReloadForView()
{
    // A load of the same kind runs: the entries of the new view (their texts,
    // grouping and all-day marks) load once it ends instead of never.
    if (m_ctx.state().calendarLoadFlags.loading && calendarLoading().running
        && calendarLoading().kind == loadKindOf(m_ctx.state().mainSectionIndex)) {
        m_reloadAfterLoad = true;
        // Meanwhile the entries in place say what the new view says of them.
        retextForView();
        return;
    }
    calendarReload();
}

CalendarViewType CalendarLoader::shownView() const
{
    const MainCalendarState &state = m_ctx.state();
    return state.calendarControl ? state.calendarControl->view() : state.currentView;
}

void CalendarLoader::retextForView()
{
    MainCalendarState &state = m_ctx.state();
    const CalendarViewType view = shownView();
    retextEntries(state.calendarEntryListSingle, view, state.infoAbrege);
    for (QList<CalendarCaseHoraire> &column : state.calendarEntryListPerEmployee)
        retextEntries(column, view, state.infoAbrege);
    // The refreshes a running load puts back after each of its answers.
    for (CalendarRefreshPatch &patch : calendarLoading().patches) {
        retextEntries(patch.singleEntries, view, state.infoAbrege);
        for (QList<CalendarCaseHoraire> &column : patch.columnEntries)
            retextEntries(column, view, state.infoAbrege);
    }
    m_ctx.calendarEntriesChanged();
    m_ctx.redraw();
}

void CalendarLoader::followShownDays()
{
    const CalendarController *control = m_ctx.state().calendarControl;
    if (!control)
        return;
    // Queued: a move followed by its own reload (a day of the month, a header)
    // finds that reload under way, asking for the days shown.
    connect(control, &CalendarController::displayDateChanged, this, &CalendarLoader::loadShownDaysIfMissing,
            Qt::QueuedConnection);
    connect(control, &CalendarController::viewChanged, this, &CalendarLoader::loadShownDaysIfMissing,
            Qt::QueuedConnection);
}

void CalendarLoader::loadShownDaysIfMissing()
{
    const MainCalendarState &state = m_ctx.state();
    // The reminders are all loaded at once; nothing loads before a groomer is chosen.
    if (m_ctx.isDisposed() || state.mainSectionIndex != 0 || !state.selectedEmployee.chosen || !state.calendarControl)
        return;
    const CalendarController *control = state.calendarControl;
    const CalendarViewType view = control->view();
    const QDate first = CalendarController::firstVisibleDay(view, control->effectiveDisplayDate().date());
    const QDate last = first.addDays(CalendarController::visibleDayCount(view) - 1);
    if (calendarPassesCover(m_shownDaysAsked, first, last, m_earliestAsked))
        return;
    calendarReloadForView();
}

void CalendarLoader::calendarReload()
{
    const QDateTime from = std::min(m_ctx.state().lastTappedDate, m_ctx.state().loadWindowStart);
    getData_fillCaseHoraire(getDatePart(from), m_ctx.state().selectedEmployee.id);
}

void CalendarLoader::getData_fillCaseHoraire(const QString &date, const QString &idToiletteur)
{
    // Nothing loads before a groomer is selected (the groomers could not be
    // loaded, or the session's groomer is not among them): the refresh button
    // retries the opening steps instead.
    if (!m_ctx.state().selectedEmployee.chosen)
        return;
    CalendarLoadingData &load = calendarLoading();
    const LoadKind kind = loadKindOf(m_ctx.state().mainSectionIndex);
    // A load of the same kind runs: this one is dropped, not queued. A load of
    // the other kind (the section changed between the calendar and the
    // reminders) is replaced.
    if (m_ctx.state().calendarLoadFlags.loading && load.kind == kind)
        return;
    m_ctx.notifyCalendarLoadRequested(date, idToiletteur);
    m_ctx.ensureCalendarSection();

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
        const CalendarController *control = m_ctx.state().calendarControl;
        const QDateTime shown = control && control->displayDate().isValid() ? control->displayDate() : Clock::now();
        const CalendarViewType view = control ? control->view() : m_ctx.state().currentView;
        const CalendarLoadRange range =
            calendarLoadRange(shown, view, isAllGroomersId(idToiletteur));
        // A "user" account sees nothing older than its window, whatever the
        // date shown (the service holds to the same rule).
        const std::optional<QDate> earliest = earliestLoadDay(m_ctx.state().typeCompte, Clock::today());
        load.passes = calendarLoadPasses(date, range, earliest);
        m_shownDaysAsked = load.passes;
        m_earliestAsked = earliest;
        // The part of the period this account may not see is not asked: say so.
        if (calendarRangeRefused(range, earliest))
            showFailureAlert(m_ctx.host(), QString::fromUtf8(kRangeRefusedText));
    } else {
        load.passes = {CalendarLoadPass{QString(), QString(), true}};
        m_shownDaysAsked.clear(); // the reminders replace the calendar's entries
    }
    runCalendarPass(load.generation, 0);
}

void CalendarLoader::runCalendarPass(quint64 generation, int pass)
{
    CalendarLoadingData &load = calendarLoading();
    if (generation != load.generation)
        return;
    // The screen is closing or signing out: no pass leaves any more.
    if (m_ctx.isDisposed())
        return;
    if (pass >= load.passes.size()) {
        endCalendarLoad(generation);
        return;
    }
    // The error look stays until a pass that holds the shown period succeeds.
    if (pass == 0)
        m_ctx.state().calendarLoadFlags.overlay = true;
    m_ctx.state().calendarLoadFlags.loading = true;
    load.firstPassPending = pass == 0;
    m_ctx.redraw();

    const CalendarLoadPass &asked = load.passes.at(pass);
    FormFields fields{{QStringLiteral("license"), m_ctx.state().accountKey}};
    QString script = kRemindersScript;
    if (load.kind == LoadKind::Calendar) {
        script = kLoadScript;
        fields.append({QStringLiteral("idToiletteur"), load.idToiletteur});
        fields.append({QStringLiteral("dateDebut"), asked.dateDebut});
        fields.append({QStringLiteral("dateFin"), asked.dateFin});
    }
    // The rules the answer is converted by, as they stand when the request leaves.
    const auto rules = std::make_shared<const CalendarEntryRules>(calendarEntryRules());
    // The answer is decoded with the rest, off the interface thread.
    ServiceClient::instance().postUndecoded(script, fields, this,
                                            [this, generation, pass, rules](const ServiceAnswer &answer) {
                                                onCalendarPassAnswer(generation, pass, answer, rules);
                                            });
}

void CalendarLoader::onCalendarPassAnswer(quint64 generation, int pass, const ServiceAnswer &answer,
                                          const std::shared_ptr<const CalendarEntryRules> &asked)
{
    CalendarLoadingData &load = calendarLoading();
    // The answer of a load that a newer one replaced: it would add its entries
    // a second time.
    if (generation != load.generation || m_ctx.isDisposed())
        return;
    // The program is quitting: its workers take no more work.
    if (!m_pool && workersStopped())
        return;
    // Read and converted on a worker, from copies, and made there into the
    // lists as they will stand, with their indexes; the watcher (a child of
    // the loader, so gone with it) brings the result back to this thread.
    auto prepared = std::make_shared<CalendarPreparedLists>();
    prepared->adds = !load.passes.at(pass).replaces;
    if (prepared->adds) {
        // Copies that share the lists' storage (each column on its own, so
        // that the screen's list of columns stays unshared).
        prepared->baseSingle = m_ctx.state().calendarEntryListSingle;
        for (const QList<CalendarCaseHoraire> &column : std::as_const(m_ctx.state().calendarEntryListPerEmployee))
            prepared->baseColumns.append(column);
    }
    // The statuses came after the request left: the answer takes them.
    std::shared_ptr<const CalendarEntryRules> rules = asked;
    if (rules->statuses.isEmpty() && !m_ctx.state().statuses.isEmpty()) {
        auto withStatuses = std::make_shared<CalendarEntryRules>(*rules);
        withStatuses->statuses = m_ctx.state().statuses;
        rules = std::move(withStatuses);
    }
    // The view changed since: the answer's texts are those of the view shown.
    if (rules->view != shownView() || rules->infoAbrege != m_ctx.state().infoAbrege) {
        auto forView = std::make_shared<CalendarEntryRules>(*rules);
        forView->view = shownView();
        forView->infoAbrege = m_ctx.state().infoAbrege;
        rules = std::move(forView);
    }
    using Result = std::optional<CalendarConversion>;
    auto *watcher = new QFutureWatcher<Result>(this);
    ++m_conversions;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, pass, prepared, rules,
             failure = loadFailureText(answer, QStringLiteral("Calendrier non chargé"),
                                       QStringLiteral("le chargement du calendrier"))] {
                --m_conversions;
                watcher->deleteLater();
                onCalendarPassConverted(generation, pass, failure, watcher->future().takeResult(), prepared);
                // The view changed while the answer was converted.
                if (generation == calendarLoading().generation && !m_ctx.isDisposed()
                    && (rules->view != shownView() || rules->infoAbrege != m_ctx.state().infoAbrege))
                    retextForView();
            });
    // A conversion the workers have not begun when the program ends does not begin.
    watcher->setFuture(startOnWorkers(
        [answer, rules, prepared]() -> Result {
            Result result = convertCaseHoraireAnswer(answer, *rules);
            if (result)
                prepareEntryLists(*result, *prepared);
            return result;
        },
        Result(), m_pool));
}

void CalendarLoader::onCalendarPassConverted(quint64 generation, int pass, const QString &failure,
                                             std::optional<CalendarConversion> conversion,
                                             const std::shared_ptr<CalendarPreparedLists> &prepared)
{
    CalendarLoadingData &load = calendarLoading();
    // A newer load began while this answer was converted, or the screen closed.
    if (generation != load.generation || m_ctx.isDisposed()) {
        auto dropped = std::make_shared<QList<QList<CalendarCaseHoraire>>>();
        if (conversion) {
            dropped->append(std::move(conversion->single));
            dropped->append(std::move(conversion->columns));
        }
        dropped->append(std::move(prepared->single));
        dropped->append(std::move(prepared->columns));
        prepared->singleIndex = {};
        prepared->columnIndexes.clear();
        releaseOnWorker(std::move(dropped));
        return;
    }
    load.firstPassPending = false;
    if (!conversion) {
        // The pass failed: its message, the error state, and on to the next
        // one. A pass that was to replace the entries left the old ones in
        // place: the passes that add to them would show their days twice, so
        // the load ends here, the old entries shown under the error.
        showFailureAlert(m_ctx.host(), failure);
        m_ctx.state().calendarLoadFlags.overlay = false;
        m_ctx.state().calendarLoadFlags.loadError = true;
        m_ctx.redraw();
        runCalendarPass(generation, load.passes.at(pass).replaces ? int(load.passes.size()) : pass + 1);
        return;
    }
    // Only the pass that holds the shown period says the calendar is current.
    if (load.passes.at(pass).replaces)
        m_ctx.state().calendarLoadFlags.loadError = false;
    applyCalendarConversion(std::move(*conversion), load.passes.at(pass).replaces, prepared.get());
    runCalendarPass(generation, pass + 1);
}

void CalendarLoader::endCalendarLoad(quint64 generation)
{
    CalendarLoadingData &load = calendarLoading();
    if (generation != load.generation || !load.running)
        return;
    // The sequence is over, whatever its outcome.
    load.running = false;
    load.firstPassPending = false;
    load.patches.clear();
    m_ctx.state().calendarLoadFlags.loading = false;
    m_ctx.state().calendarLoadFlags.overlay = false;
    m_ctx.redraw();
    // A reload asked meanwhile runs now, with the view and groomer of now.
    if (std::exchange(m_reloadAfterLoad, false))
        QTimer::singleShot(0, this, [this] { calendarReloadForView(); });
    // One message for what the load could not show.
    if (load.skipped > 0)
        reportLeftOut(load.skipped, load.firstSkippedId, load.firstSkippedReason);
    if (std::exchange(m_sayUncolouredGroups, false))
        showFailureAlert(m_ctx.host(), kUncolouredGroupsText);
}

void CalendarLoader::noteUncolouredGroups(const CalendarConversion &conversion)
{
    if (conversion.uncolouredGroups == 0)
        return;
    const bool statusesNow = !m_ctx.state().statuses.isEmpty();
    if (conversion.withoutStatuses && !statusesNow && !m_statusesFailed) {
        // The statuses are on their way: the groups are made again when they come.
        m_regroupOnStatuses = true;
        return;
    }
    if (conversion.withoutStatuses && statusesNow) {
        // They came while this answer was being converted: its groups, in place,
        // are coloured from their own appointments; nothing is asked again.
        recolourGroups();
        return;
    }
    // No statuses, or a colour that cannot be read: said, once per load.
    if (calendarLoading().running)
        m_sayUncolouredGroups = true;
    else
        showFailureAlert(m_ctx.host(), kUncolouredGroupsText);
}

void CalendarLoader::onStatusesAnswered(bool loaded)
{
    m_statusesFailed = !loaded;
    if (!std::exchange(m_regroupOnStatuses, false))
        return;
    if (loaded) {
        // The groups already received take their colours from their own
        // appointments; the answers still to come are converted with the
        // statuses. Nothing is asked again.
        recolourGroups();
        m_ctx.calendarEntriesChanged();
        m_ctx.redraw();
    } else {
        showFailureAlert(m_ctx.host(), kUncolouredGroupsText);
    }
}

void CalendarLoader::recolourGroups()
{
    MainCalendarState &state = m_ctx.state();
    int uncoloured = recolourGroupEntries(state.calendarEntryListSingle, state.statuses);
    for (QList<CalendarCaseHoraire> &column : state.calendarEntryListPerEmployee)
        uncoloured += recolourGroupEntries(column, state.statuses);
    // The refreshes a running load puts back after each of its answers.
    for (CalendarRefreshPatch &patch : calendarLoading().patches) {
        recolourGroupEntries(patch.singleEntries, state.statuses);
        for (QList<CalendarCaseHoraire> &column : patch.columnEntries)
            recolourGroupEntries(column, state.statuses);
    }
    // A colour that cannot be read: said, once per load.
    if (uncoloured == 0)
        return;
    if (calendarLoading().running)
        m_sayUncolouredGroups = true;
    else
        showFailureAlert(m_ctx.host(), kUncolouredGroupsText);
}

void CalendarLoader::reportLeftOut(int count, const QString &firstId, const QString &reason)
{
    // Said in words, led by the first record and its reason, with the error look
    // of the refresh button; the same goes to the log, for whoever mends the data.
    qWarning("Calendar: %d record(s) left out, the first %s (%s)", count, qPrintable(firstId), qPrintable(reason));
    m_ctx.state().calendarLoadFlags.loadError = true;
    m_ctx.redraw();
    showFailureAlert(m_ctx.host(), leftOutText(count, firstId, reason));
}

CalendarEntryRules CalendarLoader::calendarEntryRules() const
{
    CalendarEntryRules rules;
    rules.view = m_ctx.state().calendarControl ? m_ctx.state().calendarControl->view() : m_ctx.state().currentView;
    rules.infoAbrege = m_ctx.state().infoAbrege;
    rules.groupRdvDay = m_ctx.state().groupRdvDay;
    rules.groupRdvWeek = m_ctx.state().groupRdvWeek;
    rules.calendarInterval = m_ctx.state().calendarInterval;
    rules.calendarStartHour = m_ctx.state().calendarStartHour;
    rules.calendarEndHour = m_ctx.state().calendarEndHour;
    rules.allEmployees = m_ctx.state().isAllGroomers();
    // The groomers of the columns: every pair of the lists but the final "Tous".
    const qsizetype groomers = std::min(m_ctx.state().calendarEntryListPerEmployee.size(),
                                        std::max<qsizetype>(0, m_ctx.state().employeeLists.ids.size() - 1));
    rules.columnIds = m_ctx.state().employeeLists.ids.mid(0, groomers);
    rules.statuses = m_ctx.state().statuses;
    return rules;
}

void CalendarLoader::fillCalendarFromListCaseHoraire(QList<CaseHoraire> records, bool newList)
{
    const auto answer = std::make_shared<const QList<CaseHoraire>>(std::move(records));
    applyCalendarConversion(convertCaseHoraireList(answer, calendarEntryRules()), newList);
}

void CalendarLoader::applyCalendarConversion(CalendarConversion conversion, bool newList)
{
    applyCalendarConversion(std::move(conversion), newList, nullptr);
}

void CalendarLoader::applyCalendarConversion(CalendarConversion conversion, bool newList,
                                             CalendarPreparedLists *prepared)
{
    m_ctx.state().calendarLoadFlags.overlay = false;
    CalendarLoadingData &load = calendarLoading();
    if (conversion.skipped > 0) {
        if (load.running) {
            if (load.skipped == 0) {
                load.firstSkippedId = conversion.firstSkippedId;
                load.firstSkippedReason = conversion.firstSkippedReason;
            }
            load.skipped += conversion.skipped;
        } else {
            reportLeftOut(conversion.skipped, conversion.firstSkippedId, conversion.firstSkippedReason);
        }
    }

    // The one change of the lists.
    changeEntryLists(conversion, newList, prepared);
    // What partial refreshes put in place while this load runs stays in place.
    if (load.running) {
        for (const CalendarRefreshPatch &patch : std::as_const(load.patches))
            applyCalendarRefreshPatch(patch);
    }
    // Its groups, now in place, may take the colours of statuses that came meanwhile.
    noteUncolouredGroups(conversion);
    m_ctx.calendarEntriesChanged();
    m_ctx.redraw();
}

void CalendarLoader::changeEntryLists(CalendarConversion &conversion, bool newList, CalendarPreparedLists *prepared)
{
    MainCalendarState &state = m_ctx.state();
    QList<QList<CalendarCaseHoraire>> &columns = state.calendarEntryListPerEmployee;
    // What the lists held before, let go on a worker.
    auto replaced = std::make_shared<QList<QList<CalendarCaseHoraire>>>();
    bool ready = prepared && (!prepared->adds || prepared->baseColumns.size() == columns.size());
    if (ready && prepared->adds) {
        ready = sameList(state.calendarEntryListSingle, prepared->baseSingle);
        for (qsizetype c = 0; ready && c < columns.size(); ++c)
            ready = sameList(columns.at(c), prepared->baseColumns.at(c));
    }
    if (prepared) {
        // The copies that kept the lists' storage go first: the lists change
        // in place without copying it.
        replaced->append(std::move(prepared->baseSingle));
        replaced->append(std::move(prepared->baseColumns));
    }
    if (ready) {
        // Made with their indexes on the worker: swapped in.
        replaced->append(std::exchange(state.calendarEntryListSingle, std::move(prepared->single)));
        state.calendarDayIndexSingle = prepared->singleIndex;
        state.calendarDayIndexPerEmployee = QList<CalendarListIndex>(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const bool made = c < prepared->columns.size();
            replaced->append(std::exchange(columns[c], made ? std::move(prepared->columns[c]) : QList<CalendarCaseHoraire>()));
            if (made)
                state.calendarDayIndexPerEmployee[c] = prepared->columnIndexes.at(c);
        }
        replaced->append(std::move(conversion.single));
        replaced->append(std::move(conversion.columns));
    } else if (newList) {
        dropDayIndexes();
        replaced->append(std::exchange(state.calendarEntryListSingle, std::move(conversion.single)));
        for (qsizetype c = 0; c < columns.size(); ++c) {
            replaced->append(std::exchange(columns[c], c < conversion.columns.size() ? std::move(conversion.columns[c])
                                                                                     : QList<CalendarCaseHoraire>()));
        }
    } else {
        dropDayIndexes();
        state.calendarEntryListSingle.append(std::move(conversion.single));
        for (qsizetype c = 0; c < columns.size() && c < conversion.columns.size(); ++c)
            columns[c].append(std::move(conversion.columns[c]));
    }
    if (prepared) {
        // What the worker made and the lists did not take.
        replaced->append(std::move(prepared->single));
        replaced->append(std::move(prepared->columns));
        prepared->singleIndex = {};
        prepared->columnIndexes.clear();
    }
    releaseOnWorker(std::move(replaced));
}

// ---- Partial refresh after a change ------------------------------------------
//
// The days are asked again and their entries replaced, nothing else.

void CalendarLoader::smartRefreshCalendarByDateInterval(const QString &idCaseHoraire, const QString &dateDebut,
                                                      const QString &dateFin, const std::optional<QString> &column)
{
    const bool allEmployees = m_ctx.state().isAllGroomers();
    const QString groomer = allEmployees ? column.value_or(m_ctx.state().cellEmployeeId) : m_ctx.state().selectedEmployee.id;
    runCalendarRefresh(idCaseHoraire, {CalendarRefreshSpan{groomer, dateDebut, dateFin}});
}

void CalendarLoader::smartRefreshCalendarByDateDistinct(const QString &idCaseHoraire, const QString &oldDate,
                                                      const QString &newDate, const QString &idToiletteur,
                                                      const std::optional<QString> &column)
{
    // The groomer the change left: its column, or the groomer shown.
    const bool allEmployees = m_ctx.state().isAllGroomers();
    const QString left = allEmployees ? column.value_or(m_ctx.state().cellEmployeeId) : m_ctx.state().selectedEmployee.id;
    QList<CalendarRefreshSpan> spans{{left, oldDate, oldDate}};
    if (idToiletteur != left || newDate != oldDate)
        spans.append({idToiletteur, newDate, newDate});
    runCalendarRefresh(idCaseHoraire, spans);
}

void CalendarLoader::runCalendarRefresh(const QString &idCaseHoraire, const QList<CalendarRefreshSpan> &asked)
{
    // The error state of a failed load stays until a load succeeds.
    m_ctx.state().calendarLoadFlags.overlay = true;
    m_ctx.redraw();

    const auto finishUnchanged = [this] {
        // Nothing changes; the overlay does not stay on (unless a load's first
        // pass still holds it).
        const CalendarLoadingData &load = calendarLoading();
        m_ctx.state().calendarLoadFlags.overlay = load.running && load.firstPassPending;
        m_ctx.redraw();
    };
    // In all-groomers mode only the groomers with a column are refreshed (a
    // paste from a groomer not shown still refreshes the day it went to).
    const bool allEmployees = m_ctx.state().isAllGroomers();
    const CalendarEntryRules rules = calendarEntryRules();
    QList<CalendarRefreshSpan> spans;
    for (const CalendarRefreshSpan &span : asked) {
        if (!allEmployees || rules.columnIds.contains(span.idToiletteur))
            spans.append(span);
    }
    if (spans.isEmpty()) {
        finishUnchanged();
        return;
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
        for (qsizetype c = 0; c < rules.columnIds.size() && c < m_ctx.state().calendarEntryListPerEmployee.size(); ++c)
            ownDay(m_ctx.state().calendarEntryListPerEmployee.at(c), rules.columnIds.at(c));
    } else {
        ownDay(m_ctx.state().calendarEntryListSingle, m_ctx.state().selectedEmployee.id);
    }
    continueCalendarRefresh(job);
}

void CalendarLoader::continueCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job)
{
    // The requests one after the other, then the conversion and one change.
    while (job->next < job->spans.size()) {
        const CalendarRefreshSpan &span = job->spans.at(job->next++);
        QString dateDebut = span.dateDebut;
        if (const std::optional<QDate> earliest = earliestLoadDay(m_ctx.state().typeCompte, Clock::today())) {
            const QDate first = readServiceDay(span.dateDebut);
            const QDate last = readServiceDay(span.dateFin);
            if (last.isValid() && last < *earliest)
                continue; // nothing the account may see: nothing to ask
            if (!first.isValid() || first < *earliest)
                dateDebut = earliest->toString(Qt::ISODate);
        }
        ServiceClient::instance().post(QStringLiteral("getCaseHoraireByToiletteurV9.php"),
                                       {{QStringLiteral("license"), m_ctx.state().accountKey},
                                        {QStringLiteral("idToiletteur"), span.idToiletteur},
                                        {QStringLiteral("dateDebut"), dateDebut},
                                        {QStringLiteral("dateFin"), span.dateFin}},
                                       this, [this, job](const ServiceAnswer &answer) {
                                           std::optional<QList<CaseHoraire>> records =
                                               fastRecordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
                                           if (!records) {
                                               // The calendar stays as it was, and says so; the
                                               // refresh button stays red until a load succeeds.
                                               showFailureAlert(
                                                   m_ctx.host(),
                                                   loadFailureText(answer, QStringLiteral("Calendrier non actualisé"),
                                                                   QStringLiteral("l'actualisation du calendrier")));
                                               const CalendarLoadingData &load = calendarLoading();
                                               m_ctx.state().calendarLoadFlags.loadError = true;
                                               m_ctx.state().calendarLoadFlags.overlay = load.running && load.firstPassPending;
                                               m_ctx.redraw();
                                               return;
                                           }
                                           job->records.append(std::move(*records));
                                           continueCalendarRefresh(job);
                                       });
        return;
    }
    finishCalendarRefresh(job);
}

void CalendarLoader::finishCalendarRefresh(const std::shared_ptr<CalendarRefreshJob> &job)
{
    const bool allEmployees = m_ctx.state().isAllGroomers();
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
        const QString &groomer = m_ctx.state().selectedEmployee.id;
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
    m_ctx.state().calendarLoadFlags.overlay = load.running && load.firstPassPending;
    m_ctx.calendarEntriesChanged();
    m_ctx.redraw();
    if (conversion.skipped > 0)
        reportLeftOut(conversion.skipped, conversion.firstSkippedId, conversion.firstSkippedReason);
    noteUncolouredGroups(conversion);
}

void CalendarLoader::applyCalendarRefreshPatch(const CalendarRefreshPatch &patch)
{
    dropDayIndexes();
    removeRefreshedEntries(m_ctx.state().calendarEntryListSingle, patch.single);
    m_ctx.state().calendarEntryListSingle.append(patch.singleEntries);
    QList<QList<CalendarCaseHoraire>> &columns = m_ctx.state().calendarEntryListPerEmployee;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c < patch.columns.size())
            removeRefreshedEntries(columns[c], patch.columns.at(c));
        if (c < patch.columnEntries.size())
            columns[c].append(patch.columnEntries.at(c));
    }
}

