// What a tap or a long press on the calendar does, and the details bar.
#include "calendar/calendarTaps.h"

#include "calendar/calendarEntries.h"
#include "calendar/calendarView.h"
#include "foundation/dialogs.h"
#include "foundation/utils.h"
#include "main_screen/mainCalendar.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QLocale>

namespace {

const QColor kDetailsBarBackground = QColor(0xFF757575);
constexpr int kDetailsBarAnimationMs = 100;

bool isStacked(const QString &typeCase)
{
    return typeCase == CalendarEntryKind::cancellationStack || typeCase == CalendarEntryKind::group
        || typeCase == CalendarEntryKind::clientGroup;
}

// "HH:mm" of a record's date and decimal hours; "00:00" when they cannot be read.
QString recordTime(const RecordText &date, const RecordText &hours)
{
    try {
        return getTimePart(getDateTimeFromStrings(date, hours));
    } catch (const ConversionError &) {
        return QStringLiteral("00:00");
    }
}

QString formattedPhone(const RecordText &phone)
{
    try {
        return phoneFormat(phone, QStringLiteral("-"));
    } catch (const ConversionError &) {
        return QString();
    }
}

} // namespace

// ---- Tap details ---------------------------------------------------------

CalendarTapDetails CalendarTapDetails::fromHit(const CalendarHit &hit, const CalendarDataSource *source)
{
    CalendarTapDetails tap;
    tap.element = hit.element;
    tap.dateTime = hit.dateTime;
    tap.entryHit = hit.entryHit();
    if (const auto *entries = dynamic_cast<const CalendarCaseHoraireDataSource *>(source)) {
        const QList<CalendarCaseHoraire> &list = entries->appointments();
        for (int index : hit.entries) {
            if (index >= 0 && index < list.size())
                tap.entries.append(list.at(index));
        }
    }
    if (tap.entries.isEmpty())
        tap.entryHit = false;
    return tap;
}

CalendarTapDetails CalendarTapDetails::emptyPlace(const QDateTime &dateTime, CalendarElement element)
{
    CalendarTapDetails tap;
    tap.element = element;
    tap.dateTime = dateTime;
    return tap;
}

CalendarTapDetails CalendarTapDetails::onEntry(const CalendarCaseHoraire &entry, const QDateTime &dateTime)
{
    CalendarTapDetails tap;
    tap.element = CalendarElement::Entry;
    tap.dateTime = dateTime.isValid() ? dateTime : entry.from;
    tap.entryHit = true;
    tap.entries = {entry};
    return tap;
}

bool CalendarTapDetails::isDayPlace() const
{
    // A time slot that starts at midnight is a time slot, not a day.
    return !entryHit && element != CalendarElement::TimeSlot && dateTime.isValid()
        && dateTime.time().hour() == 0 && dateTime.time().minute() == 0;
}

// ---- Wiring of a view ----------------------------------------------------

void MainCalendar::connectCalendarGestures(CalendarView *view, std::function<QString()> employeeId)
{
    if (!view)
        return;
    connect(view, &CalendarView::tapped, this, [this, view, employeeId](const CalendarHit &hit) {
        const QString id = employeeId ? employeeId() : m_state.selectedEmployee.id;
        m_state.cellEmployeeId = id;
        onTapCalendar(CalendarTapDetails::fromHit(hit, view->dataSource()), id);
    });
    connect(view, &CalendarView::longPressed, this, [this, view, employeeId](const CalendarHit &hit) {
        const QString id = employeeId ? employeeId() : m_state.selectedEmployee.id;
        m_state.cellEmployeeId = id;
        onLongPressCalendar(CalendarTapDetails::fromHit(hit, view->dataSource()), id);
    });
    connect(view, &CalendarView::pointerPressed, this,
            [this](const QPoint &, const QPoint &globalPosition) { onTapPosition(globalPosition); });
}

// ---- Taps ----------------------------------------------------------------

CalendarViewType MainCalendar::shownView() const
{
    return m_state.calendarControl ? m_state.calendarControl->view() : m_state.currentView;
}

QString MainCalendar::weekdayToastText(const QDateTime &dateTime)
{
    const QLocale french(QStringLiteral("fr_CA"));
    return french.dayName(dateTime.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
        + getTimePart(dateTime);
}

void MainCalendar::showWeekdayToast(const QDateTime &dateTime)
{
    // One toast at a time: the new one replaces any toast on screen.
    textToastBottom(this, weekdayToastText(dateTime));
}

void MainCalendar::onTapCalendar(const CalendarTapDetails &tap, const QString &employeeId)
{
    m_state.cellEmployeeId = employeeId;
    if (tap.entryHit && !tap.entries.isEmpty())
        tapOnEntry(tap, tap.entries.first(), employeeId);
    else
        tapOnEmptyPlace(tap, employeeId);
}

void MainCalendar::tapOnEmptyPlace(const CalendarTapDetails &tap, const QString &employeeId)
{
    const QDateTime tapped = tap.dateTime;
    if (!tapped.isValid())
        return;
    m_state.lastTappedDate = tapped;
    showWeekdayToast(tapped);

    if (m_state.mainSectionIndex != 4) {
        const bool secondTap = !m_state.previousTap.isEmpty() && m_state.previousTap.date == tapped
            && m_state.previousTapEmployeeId == employeeId;
        if (secondTap) {
            m_state.previousTap = {};
            m_state.previousTapEmployeeId.clear();
            if (shownView() == CalendarViewType::Month) {
                // The day view of that day.
                m_state.currentView = CalendarViewType::Day;
                m_state.lastTappedDate = tapped;
                if (m_state.calendarControl) {
                    m_state.calendarControl->setView(CalendarViewType::Day);
                    m_state.calendarControl->setDisplayDate(tapped);
                    m_state.calendarControl->setSelectedDate(tapped);
                }
                redraw();
                calendarReload();
                return;
            }
            newAppointmentAt(tapped, employeeId);
        } else {
            m_state.previousTap = {tapped, QString(), QString()};
            m_state.previousTapEmployeeId = employeeId;
            const QDateTime now = Clock::now();
            if (m_state.lastTappedDate < m_state.loadWindowStart) {
                if (m_state.typeCompte && *m_state.typeCompte == QLatin1String("user")) {
                    showSimpleAlert(this, QStringLiteral("Accès refusé"),
                                    QStringLiteral("Vous n'avez pas les droits d'afficher les anciens RDV"),
                                    QStringLiteral("fermer"));
                } else if (!m_state.calendarLoadFlags.loading) {
                    // The window moves back only when its load can start: a load
                    // under way would drop this one and leave the days unloaded.
                    m_state.loadWindowStart = m_state.lastTappedDate.addDays(-45);
                    redraw();
                    getData_fillCaseHoraire(getDatePart(m_state.loadWindowStart), m_state.selectedEmployee.id);
                }
            } else if (now.addDays(-45) < m_state.lastTappedDate) {
                m_state.loadWindowStart = now.addDays(-45);
            }
        }
    }

    // The header of the week or day view switches between the two.
    const CalendarViewType view = shownView();
    if ((view == CalendarViewType::Week || view == CalendarViewType::Day) && tap.isDayPlace()) {
        m_state.previousTap = {};
        const CalendarViewType next = view == CalendarViewType::Week ? CalendarViewType::Day : CalendarViewType::Week;
        m_state.currentView = next;
        m_state.lastTappedDate = localWallClock(tapped.date(), QTime(12, 0));
        if (m_state.calendarControl) {
            m_state.calendarControl->setView(next);
            m_state.calendarControl->setDisplayDate(m_state.lastTappedDate);
        }
        redraw();
        calendarReload();
    }
}

void MainCalendar::tapOnEntry(const CalendarTapDetails &tap, const CalendarCaseHoraire &entry,
                              const QString &employeeId)
{
    m_state.pressedEntry = entry;
    m_state.lastTappedDate = entry.from;
    const QString &code = entry.typeCase;
    const CaseHoraire record = entry.caseHoraire ? *entry.caseHoraire : CaseHoraire();

    if (entry.idCaseHoraire == m_state.detailsEntry.idCaseHoraire && !isStacked(code)) {
        // The second tap opens the entry's editor.
        if (code == QLatin1String("1")) {
            requestEditor(QStringLiteral("openCaseHorairePage"), entry.idCaseHoraire, entry.from, employeeId);
        } else if (code == QLatin1String("-98")) {
            CalendarEditorRequest request;
            request.opener = QStringLiteral("openAnimalPage");
            request.id = shownText(record.idAnimal);
            request.idClient = shownText(record.idClient);
            Q_EMIT editorRequested(request);
        } else if (code == QLatin1String("-100")) {
            requestEditor(QStringLiteral("openCaseHorairePage"), QStringLiteral("0"), entry.from, employeeId);
        } else if (code.contains(QLatin1Char('-'))) {
            requestEditor(QStringLiteral("openCaseNaPage"), entry.idCaseHoraire, entry.from, employeeId);
        }
        // A money line ("0") does nothing.
        m_state.previousTap = {};
        m_state.previousTapEmployeeId.clear();
        m_state.detailsEntry = CalendarCaseHoraire::placeholder();
        return;
    }

    m_state.previousTap = {tap.dateTime.isValid() ? tap.dateTime : entry.from, QStringLiteral("entry"),
                           entry.idCaseHoraire};
    m_state.previousTapEmployeeId = employeeId;
    m_state.detailsEntry = entry;

    if (isStacked(code)) {
        // Every tap on a stack or a group lists its appointments.
        m_state.pressedEntry = entry;
        m_state.previousTap = {};
        m_state.previousTapEmployeeId.clear();
        dismissDetailsBar();
        redraw();
        fillListCaseHoraireDialog(entry.idCaseHoraire, getDatePart(entry.from),
                                  code == CalendarEntryKind::cancellationStack ? kListDialogCancellations
                                                                               : kListDialogGroup);
        return;
    }

    if (Platform::isMobile() && !isTablet(this)) {
        QString longText;
        try {
            longText = record.toStringLong();
        } catch (const ConversionError &) {
            longText = detailsBarLeftText(record);
        }
        textToastBottom(this, longText);
        return;
    }
    showDetailsBar(this, detailsContent(record));
}

// ---- Long presses --------------------------------------------------------

void MainCalendar::onLongPressCalendar(const CalendarTapDetails &tap, const QString &employeeId)
{
    m_state.cellEmployeeId = employeeId;
    if (tap.dateTime.isValid())
        m_state.lastTappedDate = tap.dateTime;
    if (tap.entryHit && !tap.entries.isEmpty()) {
        const CalendarCaseHoraire &entry = tap.entries.first();
        m_state.pressedEntry = entry;
        m_state.lastTappedDate = entry.from;
        if (entry.typeCase == CalendarEntryKind::cancellationStack)
            return;
        if (entry.typeCase == CalendarEntryKind::clientGroup)
            showMenuCaseHoraireGroupClient(entry);
        else if (entry.typeCase == CalendarEntryKind::group)
            showMenuCaseHoraireGroup(entry);
        else
            showMenuCaseHoraire(entry);
        return;
    }
    if (!tap.dateTime.isValid() || tap.isDayPlace() || m_state.mainSectionIndex == 4)
        return;
    showWeekdayToast(tap.dateTime);
    showMenuCellule(tap.dateTime, employeeId);
}

// ---- The details bar -----------------------------------------------------

QString MainCalendar::detailsBarLeftText(const CaseHoraire &record)
{
    QString left;
    left += recordTime(record.dateJour, record.hreDebut) + QStringLiteral(" - ")
        + recordTime(record.dateJour, record.hreFin) + QLatin1Char('\n');
    left += (record.tel == record.telCell ? QStringLiteral("C") : QStringLiteral("M")) + formattedPhone(record.tel)
        + QLatin1Char('\n');
    left += shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient) + QLatin1Char('\n');
    left += shownText(record.nomAnimal) + QStringLiteral("  ") + shownText(record.nomFr) + QLatin1Char('\n');
    left += QLatin1Char('[') + shownText(record.codeSoins) + QLatin1Char(']') + shownText(record.codeSoinsExtras)
        + QLatin1Char(' ') + getMoneyFormat(record.prixFinal) + QLatin1Char('$');
    return left;
}

QString MainCalendar::detailsBarRightText(const CaseHoraire &record)
{
    QString right;
    const QString client = shownText(record.noteClient).trimmed();
    const QString animal = shownText(record.noteAnimal).trimmed();
    const QString rdv = shownText(record.noteRDV).trimmed();
    if (!client.isEmpty())
        right += QStringLiteral("NC") + QStringLiteral(": ") + client;
    if (!animal.isEmpty())
        right += QStringLiteral("\nNA") + QStringLiteral(": ") + animal;
    if (!rdv.isEmpty())
        right += QStringLiteral("\nNR") + QStringLiteral(": ") + rdv;
    return right.trimmed();
}

QList<NotificationText> MainCalendar::detailsContent(const CaseHoraire &record)
{
    NotificationText left;
    left.text = detailsBarLeftText(record);
    left.pixelSize = 13;
    left.stretch = 1;
    left.alignment = Qt::AlignLeft | Qt::AlignTop;
    NotificationText right;
    right.text = detailsBarRightText(record);
    right.pixelSize = 12;
    right.stretch = 3;
    right.alignment = Qt::AlignLeft | Qt::AlignTop;
    return {left, right};
}

NotificationBar *MainCalendar::shownDetailsBar() const
{
    auto *bar = qobject_cast<NotificationBar *>(m_state.detailsBar.data());
    return bar && !bar->isDismissed() ? bar : nullptr;
}

void MainCalendar::showDetailsBar(QWidget *context, const QList<NotificationText> &content)
{
    dismissDetailsBar();
    NotificationBarOptions options;
    options.message = content;
    options.background = kDetailsBarBackground;
    options.showAnimationMs = kDetailsBarAnimationMs;
    options.hideAnimationMs = kDetailsBarAnimationMs;
    options.actionIcon = NotificationBar::cancelIcon(Qt::white, 24);
    options.actionIconColor = Qt::white;
    options.actionIconSize = 24;
    options.actionToolTip = QStringLiteral("Terminer");
    const QPointer<MainCalendar> self(this);
    options.onAction = [self] {
        if (self)
            self->dismissDetailsBar();
    };
    m_state.detailsBar = NotificationBar::showBar(context ? context : this, options);
}

void MainCalendar::dismissDetailsBar()
{
    if (auto *bar = qobject_cast<NotificationBar *>(m_state.detailsBar.data()))
        bar->dismiss();
}
