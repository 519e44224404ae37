// What a tap or a long press on the calendar does, and the details bar.
#include "calendar/calendarGestures.h"

#include "calendar/calendarEntries.h"
#include "calendar/calendarView.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"

namespace {

// Grey background of the details bar; its show and hide animations each last
// kDetailsBarAnimationMs.
const QColor kDetailsBarBackground = QColor(0xFF757575);
constexpr int kDetailsBarAnimationMs = 100;

// The three kinds the calendar makes itself, each standing for several records: a tap lists their
// appointments instead of opening an editor, and a second tap is never taken as one.
bool isStacked(const QString &typeCase)
{
    return typeCase == CalendarEntryKind::cancellationStack || typeCase == CalendarEntryKind::group
        || typeCase == CalendarEntryKind::clientGroup;
}

} // namespace

// ---- Wiring of a view ----------------------------------------------------

void CalendarGestures::connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId)
{
    if (!view)
        return;
    // The column's groomer is read at the moment of the tap, through the view's callback when one
    // was given, else the selected groomer; the view's data source lets fromHit find the entries
    // under the hit.
    connect(view, &CalendarView::tapped, this, [this, view, employeeId](const CalendarHit &hit) {
        const QString id = employeeId ? employeeId() : m_ctx.state().selectedEmployee.id;
        onTapCalendar(CalendarTapDetails::fromHit(hit, view->dataSource()), id);
    });
    connect(view, &CalendarView::longPressed, this, [this, view, employeeId](const CalendarHit &hit) {
        const QString id = employeeId ? employeeId() : m_ctx.state().selectedEmployee.id;
        onLongPressCalendar(CalendarTapDetails::fromHit(hit, view->dataSource()), id);
    });
    // Only the global position of the press is kept, in lastPointerPosition.
    connect(view, &CalendarView::pointerPressed, this,
            [this](const QPoint &, const QPoint &globalPosition) { onTapPosition(globalPosition); });
}

void CalendarGestures::setLastTappedDate(const QDateTime &date)
{
    m_ctx.state().lastTappedDate = date;
}

void CalendarGestures::onTapPosition(const QPoint &position)
{
    m_ctx.state().lastPointerPosition = position;
}

void CalendarGestures::newAppointmentAt(const QDateTime &dateTime, const QString &employeeId)
{
    // The id "0" asks the editor for a new appointment at that date-time, for that groomer.
    m_ctx.requestEditor(calendarAppointmentRequest(m_ctx.state(), QStringLiteral("0"), employeeId, dateTime));
}

// ---- Taps ----------------------------------------------------------------

CalendarViewType CalendarGestures::shownView() const
{
    // With a calendar control, its view is the one shown; without one, the stored currentView
    // stands in.
    return m_ctx.state().calendarControl ? m_ctx.state().calendarControl->view() : m_ctx.state().currentView;
}

void CalendarGestures::showWeekdayToast(const QDateTime &dateTime)
{
    // One toast at a time: the new one replaces any toast on screen.
    textToastBottom(m_ctx.host(), weekdayToastText(dateTime));
}

bool CalendarGestures::takeCellEmployee(const QString &employeeId)
{
    // Every action of a cell or an entry goes out for cellEmployeeId. The
    // all-groomers id names no groomer: each column hands its own, and a
    // calendar that hands "Tous"'s takes no gesture.
    if (isAllGroomersId(employeeId))
        return false;
    m_ctx.state().cellEmployeeId = employeeId;
    return true;
}

void CalendarGestures::onTapCalendar(const CalendarTapDetails &tap, const QString &employeeId)
{
    if (!takeCellEmployee(employeeId))
        return;
    // Only the first entry under the tap is acted on.
    if (tap.entryHit && !tap.entries.isEmpty())
        tapOnEntry(tap, tap.entries.first(), employeeId);
    else
        tapOnEmptyPlace(tap, employeeId);
}

void CalendarGestures::tapOnEmptyPlace(const CalendarTapDetails &tap, const QString &employeeId)
{
    const QDateTime tapped = tap.dateTime;
    if (!tapped.isValid())
        return;
    m_ctx.state().lastTappedDate = tapped;
    showWeekdayToast(tapped);

    // In section 4 the second-tap and load-window handling are skipped; only the header switch
    // below still applies.
    if (m_ctx.state().mainSectionIndex != 4) {
        // A second tap on an empty place needs exactly the same date-time and the same column as
        // the remembered first tap.
        const bool secondTap = !m_ctx.state().previousTap.isEmpty() && m_ctx.state().previousTap.date == tapped
            && m_ctx.state().previousTapEmployeeId == employeeId;
        if (secondTap) {
            m_ctx.state().previousTap = {};
            m_ctx.state().previousTapEmployeeId.clear();
            // In the month view a second tap opens that day's day view and reloads; in the other
            // views it starts a new appointment.
            if (shownView() == CalendarViewType::Month) {
                // The day view of that day.
                m_ctx.setCalendarView(CalendarViewType::Day);
                m_ctx.state().lastTappedDate = tapped;
                if (m_ctx.state().calendarControl) {
                    m_ctx.state().calendarControl->setDisplayDate(tapped);
                    m_ctx.state().calendarControl->setSelectedDate(tapped);
                }
                m_ctx.redraw();
                m_ctx.calendarReloadForView();
                return;
            }
            newAppointmentAt(tapped, employeeId);
        } else {
            // The first tap is remembered with an empty kind and id, as an empty place, together
            // with its column.
            m_ctx.state().previousTap = {tapped, QString(), QString()};
            m_ctx.state().previousTapEmployeeId = employeeId;
            const QDateTime now = Clock::now();
            // A tap before the loaded window: a "user" account gets only an alert; any other
            // account moves the window start to 45 days before the tapped date and fetches from
            // there, for the selected groomer rather than the tapped column.
            if (m_ctx.state().lastTappedDate < m_ctx.state().loadWindowStart) {
                if (m_ctx.state().typeCompte && *m_ctx.state().typeCompte == QLatin1String("user")) {
                    showSimpleAlert(m_ctx.host(), QStringLiteral("Accès refusé"),
                                    QStringLiteral("Vous n'avez pas les droits d'afficher les anciens RDV"),
                                    QStringLiteral("fermer"));
                } else if (!m_ctx.state().calendarLoadFlags.loading) {
                    // The window moves back only when its load can start: a load
                    // under way would drop this one and leave the days unloaded.
                    m_ctx.setLoadWindowStart(m_ctx.state().lastTappedDate.addDays(-45));
                    m_ctx.redraw();
                    m_ctx.getData_fillCaseHoraire(getDatePart(m_ctx.state().loadWindowStart), m_ctx.state().selectedEmployee.id);
                }
            } else {
                // The window goes back to what the mode loads from: 15 days for
                // all the groomers, 45 for one.
                const bool allEmployees = m_ctx.state().isAllGroomers();
                const QDateTime modeStart = now.addDays(-loadWindowDays(allEmployees));
                // The window is reset only when the mode's start comes before the tapped date.
                // This brings back the mode's usual start after an earlier extension into the
                // past.
                if (modeStart < m_ctx.state().lastTappedDate)
                    m_ctx.setLoadWindowStart(modeStart);
            }
        }
    }

    // The header of the week or day view switches between the two.
    const CalendarViewType view = shownView();
    // A tap on the header of a week or day view toggles between the two and shows noon of that
    // day. Clearing previousTap keeps the next tap from being taken as a second tap.
    if ((view == CalendarViewType::Week || view == CalendarViewType::Day) && tap.isDayPlace()) {
        m_ctx.state().previousTap = {};
        const CalendarViewType next = view == CalendarViewType::Week ? CalendarViewType::Day : CalendarViewType::Week;
        m_ctx.setCalendarView(next);
        m_ctx.state().lastTappedDate = localWallClock(tapped.date(), QTime(12, 0));
        if (m_ctx.state().calendarControl)
            m_ctx.state().calendarControl->setDisplayDate(m_ctx.state().lastTappedDate);
        m_ctx.redraw();
        m_ctx.calendarReloadForView();
    }
}

void CalendarGestures::tapOnEntry(const CalendarTapDetails &tap, const CalendarCaseHoraire &entry,
                              const QString &employeeId)
{
    m_ctx.state().pressedEntry = entry;
    m_ctx.state().lastTappedDate = entry.from;
    const QString &code = entry.typeCase;
    // An entry without a record is read as a default CaseHoraire, so the code below always has one
    // to work on.
    const CaseHoraire record = entry.caseHoraire ? *entry.caseHoraire : CaseHoraire();

    // The second tap: the same entry (its id, never an empty one, and its kind)
    // in the same column as the first.
    const CalendarCaseHoraire &first = m_ctx.state().detailsEntry;
    // The first tap compared against is detailsEntry, set by the previous entry tap, not
    // previousTap.
    const bool secondTap = !entry.idCaseHoraire.isEmpty() && entry.idCaseHoraire == first.idCaseHoraire
        && code == first.typeCase && employeeId == m_ctx.state().detailsEntryEmployeeId;
    if (secondTap && !isStacked(code)) {
        // The second tap opens the entry's editor.
        const MainCalendarState &state = m_ctx.state();
        // The kind decides the editor: "1" opens the appointment, "-98" the animal with its
        // client, "-100" a new appointment at the entry's start, and any other kind holding '-'
        // the case editor.
        if (code == QLatin1String("1")) {
            m_ctx.requestEditor(calendarAppointmentRequest(state, entry.idCaseHoraire, employeeId, entry.from));
        } else if (code == QLatin1String("-98")) {
            m_ctx.requestEditor(animalRequest(state, shownText(record.idAnimal), shownText(record.idClient)));
        } else if (code == QLatin1String("-100")) {
            newAppointmentAt(entry.from, employeeId);
        } else if (code.contains(QLatin1Char('-'))) {
            m_ctx.requestEditor(caseNaRequest(state, entry.idCaseHoraire, employeeId, entry.from));
        }
        // A money line ("0") does nothing.
        m_ctx.state().previousTap = {};
        m_ctx.state().previousTapEmployeeId.clear();
        m_ctx.state().detailsEntry = CalendarCaseHoraire::placeholder();
        m_ctx.state().detailsEntryEmployeeId.clear();
        return;
    }

    // The remembered tap takes the tap's time, or the entry's start when the tap has none.
    m_ctx.state().previousTap = {tap.dateTime.isValid() ? tap.dateTime : entry.from, QStringLiteral("entry"),
                           entry.idCaseHoraire};
    m_ctx.state().previousTapEmployeeId = employeeId;
    m_ctx.state().detailsEntry = entry;
    m_ctx.state().detailsEntryEmployeeId = employeeId;

    // Stacks and groups close the details bar and open the list dialog for the entry's id and
    // start day. The cancellation stack opens the cancellations list and both group kinds open the
    // group list.
    if (isStacked(code)) {
        // Every tap on a stack or a group lists its appointments.
        m_ctx.state().pressedEntry = entry;
        m_ctx.state().previousTap = {};
        m_ctx.state().previousTapEmployeeId.clear();
        dismissDetailsBar();
        m_ctx.redraw();
        m_ctx.fillListCaseHoraireDialog(entry.idCaseHoraire, getDatePart(entry.from),
                                  code == CalendarEntryKind::cancellationStack ? kListDialogCancellations
                                                                               : kListDialogGroup);
        return;
    }

    // Phones that are not tablets get no details bar, only a toast. If the long text throws
    // ConversionError, the bar's left text is shown instead.
    if (Platform::isMobile() && !isTablet(m_ctx.host())) {
        QString longText;
        try {
            longText = record.toStringLong();
        } catch (const ConversionError &) {
            longText = detailsBarLeftText(record);
        }
        textToastBottom(m_ctx.host(), longText);
        return;
    }
    showEntryDetails(entry, employeeId);
}

// ---- Long presses --------------------------------------------------------

void CalendarGestures::onLongPressCalendar(const CalendarTapDetails &tap, const QString &employeeId)
{
    // A long press needs a real column groomer, as a tap does.
    if (!takeCellEmployee(employeeId))
        return;
    if (tap.dateTime.isValid())
        m_ctx.state().lastTappedDate = tap.dateTime;
    if (tap.entryHit && !tap.entries.isEmpty()) {
        const CalendarCaseHoraire &entry = tap.entries.first();
        m_ctx.state().pressedEntry = entry;
        m_ctx.state().lastTappedDate = entry.from;
        // A long press on a cancellation stack only records the entry; no menu opens.
        if (entry.typeCase == CalendarEntryKind::cancellationStack)
            return;
        if (entry.typeCase == CalendarEntryKind::clientGroup)
            m_ctx.showMenuCaseHoraireGroupClient(entry);
        else if (entry.typeCase == CalendarEntryKind::group)
            m_ctx.showMenuCaseHoraireGroup(entry);
        else
            m_ctx.showMenuCaseHoraire(entry);
        return;
    }
    // On an empty place the cell menu opens only with a valid time, outside the header and outside
    // section 4.
    if (!tap.dateTime.isValid() || tap.isDayPlace() || m_ctx.state().mainSectionIndex == 4)
        return;
    showWeekdayToast(tap.dateTime);
    m_ctx.showMenuCellule(tap.dateTime, employeeId);
}

// ---- The details bar -----------------------------------------------------

NotificationBar *CalendarGestures::shownDetailsBar() const
{
    // Gives null when the bar is gone or already dismissed.
    auto *bar = qobject_cast<NotificationBar *>(m_ctx.state().detailsBar.data());
    return bar && !bar->isDismissed() ? bar : nullptr;
}

void CalendarGestures::showEntryDetails(const CalendarCaseHoraire &entry, const QString &employeeId)
{
    showDetailsBar(m_ctx.host(), detailsContent(entry.caseHoraire ? *entry.caseHoraire : CaseHoraire()));
    // The entry is remembered by id, kind, column and start, so the bar can follow it after the
    // lists are rebuilt. This must come after showDetailsBar, which clears m_barEntry.
    m_barEntry = {entry.idCaseHoraire, entry.typeCase, employeeId, entry.from};
    // An entry the lists do not hold has nothing to follow.
    if (!barEntryNow())
        m_barEntry = {};
}

// The pointer points into the state's list, so it must be used before that list changes.
const CalendarCaseHoraire *CalendarGestures::barEntryNow() const
{
    const MainCalendarState &state = m_ctx.state();
    const QList<CalendarCaseHoraire> *list = &state.calendarEntryListSingle;
    if (state.isAllGroomers()) {
        // In all-groomers mode the column is the groomer's index in employeeLists.ids. A groomer
        // without a list gives null.
        const qsizetype column = state.employeeLists.ids.indexOf(m_barEntry.employeeId);
        if (column < 0 || column >= state.calendarEntryListPerEmployee.size())
            return nullptr;
        list = &state.calendarEntryListPerEmployee.at(column);
    }
    // The piece tapped (an entry past midnight has one each day), else another.
    const CalendarCaseHoraire *found = nullptr;
    // An exact start match wins at once; otherwise the first entry with the same id and kind is
    // used, e.g. another day's piece of an appointment that runs past midnight.
    for (const CalendarCaseHoraire &entry : *list) {
        if (entry.idCaseHoraire != m_barEntry.id || entry.typeCase != m_barEntry.typeCase)
            continue;
        if (entry.from == m_barEntry.from)
            return &entry;
        if (!found)
            found = &entry;
    }
    return found;
}

// Brings the shown bar in line with the current lists: it refreshes the entry's text, waits for a
// running load, or dismisses the bar when the entry is gone.
void CalendarGestures::followDetailsEntry()
{
    NotificationBar *bar = shownDetailsBar();
    m_followAfterLoad = false;
    if (!bar || m_barEntry.id.isEmpty())
        return;
    if (const CalendarCaseHoraire *entry = barEntryNow()) {
        const QList<NotificationText> content =
            detailsContent(entry->caseHoraire ? *entry->caseHoraire : CaseHoraire());
        QStringList texts;
        for (const NotificationText &piece : content)
            texts.append(piece.text);
        // The message is set only when its texts differ, so an unchanged bar is left as it is.
        if (texts != bar->messageTexts())
            bar->setMessage(content);
        m_barEntry.from = entry->from;
        // The first tap remembered is on the entry as it now stands.
        CalendarCaseHoraire &first = m_ctx.state().detailsEntry;
        // The remembered first tap is updated too, so the second-tap check in tapOnEntry compares
        // with the entry as it now stands.
        if (first.idCaseHoraire == entry->idCaseHoraire && first.typeCase == entry->typeCase)
            first = *entry;
        return;
    }
    // A load under way may bring it back (its later passes): decided at its end.
    if (m_ctx.state().calendarLoadFlags.loading) {
        m_followAfterLoad = true;
        return;
    }
    dismissDetailsBar();
}

void CalendarGestures::showDetailsBar(QWidget *context, const QList<NotificationText> &content)
{
    // Any earlier bar is dismissed, and following is reset; the caller sets m_barEntry afterwards.
    dismissDetailsBar();
    m_barEntry = {};
    m_followAfterLoad = false;
    NotificationBarOptions options;
    options.message = content;
    options.background = kDetailsBarBackground;
    options.showAnimationMs = kDetailsBarAnimationMs;
    options.hideAnimationMs = kDetailsBarAnimationMs;
    options.actionIcon = NotificationBar::cancelIcon(Qt::white, 24);
    options.actionIconColor = Qt::white;
    options.actionIconSize = 24;
    options.actionToolTip = QStringLiteral("Terminer");
    // The QPointer lets the action and the redraw hook do nothing once this object has been
    // destroyed.
    const QPointer<CalendarGestures> self(this);
    options.onAction = [self] {
        if (self)
            self->dismissDetailsBar();
    };
    NotificationBar *bar = NotificationBar::showBar(context ? context : m_ctx.host(), options);
    m_ctx.state().detailsBar = bar;
    if (!bar)
        return;
    // Over the calendar sections only; and once a load ends, the entry it waited for.
    const auto follow = [self, bar] {
        if (!self)
            return;
        const MainCalendarState &state = self->m_ctx.state();
        bar->setAside(state.mainSectionIndex != 0 && state.mainSectionIndex != 4);
        if (self->m_followAfterLoad && !state.calendarLoadFlags.loading)
            self->followDetailsEntry();
    };
    m_ctx.afterEachRedraw(bar, follow);
    follow();
}

void CalendarGestures::dismissDetailsBar()
{
    // Does nothing when no bar exists; the bar's own dismiss handles its hiding.
    if (auto *bar = qobject_cast<NotificationBar *>(m_ctx.state().detailsBar.data()))
        bar->dismiss();
}

