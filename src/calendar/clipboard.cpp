// The calendar's clipboard: one entry (an appointment, a group of appointments
// starting together, or an unavailability slot) copied or cut from its menu, and
// pasted by the web service at the long-pressed date, time and groomer.
#include "calendar/clipboard.h"

#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "messaging/appointmentChanger.h"
#include "messaging/storedAppointments.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/notificationBar.h"

#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

constexpr int kModeEmpty = 0;
constexpr int kModeCopy = 20;
constexpr int kModeCut = 21;
constexpr int kModeCopyGroup = 22;

constexpr auto kEmptyClipboard = "Aucun RDV dans le presse-papier";
constexpr auto kNotReadAgain = "Le presse-papier n'a pas pu être relu : rien n'a été collé.";
constexpr auto kNothingPasted = "Rien n'a été collé.";
// The bar's mark of a record cancelled elsewhere.
constexpr auto kCancelledMark = "Annulé ailleurs";
constexpr auto kFinish = "Terminer";

constexpr auto kCopyRdv = "copyCaseHoraireRDV.php";
constexpr auto kCutRdv = "cutCaseHoraireRDV.php";
constexpr auto kCopyNa = "copyCaseHoraireNA.php";
constexpr auto kCutNa = "cutCaseHoraireNA.php";

// What a paste was sent with: its answer acts on these, whatever the clipboard,
// the long press or the column hold by then.
struct PasteRequest
{
    int mode = kModeEmpty;
    QString clipboardIds;
    std::optional<CaseHoraire> clipboardRecord;
    QString targetDate;
    QString targetEmployeeId;
};

// `text` with the record's day ("mardi 5 mars") before its first line, which
// holds its times: a copy of another week does not read as one of this week.
QString withDay(const CaseHoraire &record, const QString &text)
{
    const QDate day = QDate::fromString(shownText(record.dateJour).left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return text;
    return QLocale(QLocale::French, QLocale::Canada).toString(day, QStringLiteral("dddd d MMMM")) + QLatin1Char(' ')
        + text;
}

NotificationBar *asBar(const QPointer<QWidget> &widget)
{
    return qobject_cast<NotificationBar *>(widget.data());
}

} // namespace

NotificationBar *Clipboard::clipboardBar() const
{
    NotificationBar *bar = asBar(m_ctx.state().clipboardBar);
    return bar && !bar->isDismissed() ? bar : nullptr;
}

void Clipboard::copyToClipboard(CalendarMenuKind menu, bool cut)
{
    if (!m_ctx.state().pressedEntry || !m_ctx.state().menuRecord)
        return;
    const CalendarCaseHoraire &entry = *m_ctx.state().pressedEntry;
    const bool group = menu == CalendarMenuKind::Group || menu == CalendarMenuKind::ClientGroup;
    // A new copy or cut replaces whatever the clipboard held; nothing is sent.
    m_ctx.state().clipboardMode = cut ? kModeCut : group ? kModeCopyGroup : kModeCopy;
    m_ctx.state().clipboardIds = entry.idCaseHoraire;
    m_ctx.state().clipboardRecord = m_ctx.state().menuRecord;

    m_copied = {menu, cut, entry.typeCase, entry.eventName, {}};
    // Where the copy saw its records: a paste moves them only from there.
    const auto keep = [this](const CaseHoraire &record) {
        const QString id = shownText(record.idCaseHoraire).trimmed();
        if (!id.isEmpty() && !m_copied.records.contains(id))
            m_copied.records.insert(id, record);
    };
    keep(*m_ctx.state().menuRecord);
    for (const std::shared_ptr<const CaseHoraire> &record : entry.groupRecords) {
        if (record)
            keep(*record);
    }
    m_ctx.redraw();
    showBarCopierColler(m_ctx.host(), barContent());
}

QList<NotificationText> Clipboard::barContent() const
{
    // The summary: an appointment's five lines of the details bar, or the entry's
    // own calendar text for a group or a slot; then what was cancelled elsewhere.
    const MainCalendarState &state = m_ctx.state();
    const bool group = m_copied.menu == CalendarMenuKind::Group || m_copied.menu == CalendarMenuKind::ClientGroup;
    NotificationText summary;
    summary.color = Qt::white;
    QStringList cancelled;
    for (const QString &id : appointmentIdsOf(state.clipboardIds)) {
        const auto found = m_copied.records.constFind(id);
        if (found != m_copied.records.cend() && isCancelledRecord(*found))
            cancelled.append(appointmentName(*found));
    }
    if (m_copied.menu == CalendarMenuKind::Appointment && state.clipboardRecord) {
        summary.text = withDay(*state.clipboardRecord, detailsBarLeftText(*state.clipboardRecord));
        if (!cancelled.isEmpty())
            summary.text = QString::fromUtf8(kCancelledMark) + QLatin1Char('\n') + summary.text;
        summary.pixelSize = 13;
    } else {
        summary.text = state.clipboardRecord ? withDay(*state.clipboardRecord, m_copied.entryText) : m_copied.entryText;
        if (!cancelled.isEmpty())
            summary.text += QLatin1Char('\n') + QString::fromUtf8(kCancelledMark) + QStringLiteral(" : ")
                + cancelled.join(QStringLiteral(", "));
        summary.pixelSize = group ? 12 : 13;
    }
    NotificationText icon;
    icon.icon = glyphIcon(m_copied.cut ? MenuGlyph::cut : MenuGlyph::copy, Qt::white, 24);
    icon.iconSize = QSize(24, 24);
    return {icon, summary};
}

void Clipboard::updateBar()
{
    NotificationBar *bar = clipboardBar();
    if (!bar)
        return;
    const QList<NotificationText> content = barContent();
    QStringList texts;
    for (const NotificationText &piece : content)
        texts.append(piece.text);
    if (texts != bar->messageTexts())
        bar->setMessage(content);
}

void Clipboard::followClipboardEntry()
{
    NotificationBar *bar = clipboardBar();
    MainCalendarState &state = m_ctx.state();
    if (!bar || state.clipboardIds.isEmpty())
        return;
    const QStringList ids = appointmentIdsOf(state.clipboardIds);
    const QString recordId = state.clipboardRecord ? shownText(state.clipboardRecord->idCaseHoraire).trimmed() : QString();
    // The clipboard's records as the calendar now holds them, in whichever list,
    // entry, group or stack of cancellations they are.
    QHash<QString, CaseHoraire> seen;
    const CalendarCaseHoraire *sameEntry = nullptr;
    const auto see = [&](const std::shared_ptr<const CaseHoraire> &record) {
        if (!record)
            return;
        const QString id = shownText(record->idCaseHoraire).trimmed();
        // A stored record wins over the cancelled copy a paste may leave behind.
        if (!ids.contains(id))
            return;
        const auto found = seen.constFind(id);
        if (found == seen.cend() || (isCancelledRecord(*found) && !isCancelledRecord(*record)))
            seen.insert(id, *record);
    };
    const auto look = [&](const QList<CalendarCaseHoraire> &list) {
        for (const CalendarCaseHoraire &entry : list) {
            if (!sameEntry && entry.idCaseHoraire == state.clipboardIds && entry.typeCase == m_copied.typeCase)
                sameEntry = &entry;
            see(entry.caseHoraire);
            for (const std::shared_ptr<const CaseHoraire> &record : entry.groupRecords)
                see(record);
        }
    };
    look(state.calendarEntryListSingle);
    for (const QList<CalendarCaseHoraire> &column : std::as_const(state.calendarEntryListPerEmployee))
        look(column);
    // Those not among the days loaded keep what the clipboard knew.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        m_copied.records.insert(it.key(), it.value());
    if (sameEntry)
        m_copied.entryText = sameEntry->eventName;
    // What a paste names as its source day and groomer, and what the bar says.
    if (seen.contains(recordId))
        state.clipboardRecord = seen.value(recordId);
    updateBar();
}

void Clipboard::showBarCopierColler(QWidget *context, const QList<NotificationText> &content)
{
    NotificationBar::dismissBar(asBar(m_ctx.state().clipboardBar));
    m_ctx.state().clipboardBar = nullptr;

    NotificationBarOptions options;
    options.message = content;
    options.messageAlignment = Qt::AlignCenter;
    options.actionIcon = NotificationBar::cancelIcon(Qt::white, 24);
    options.actionIconColor = Qt::white;
    options.actionIconSize = 24;
    options.actionToolTip = QString::fromUtf8(kFinish);
    const QPointer<Clipboard> self(this);
    options.onAction = [self] {
        if (self)
            self->dismissBarCopierColler();
    };
    // No time limit: the bar stays until "Terminer", the paste of a cut or the
    // next copy or cut.
    options.durationMs.reset();
    m_ctx.state().clipboardBar = NotificationBar::showBar(context, std::move(options));
}

void Clipboard::dismissBarCopierColler()
{
    NotificationBar::dismissBar(asBar(m_ctx.state().clipboardBar));
    m_ctx.state().clipboardBar = nullptr;
    clearPressePapier();
}

void Clipboard::clearPressePapier()
{
    m_ctx.state().clipboardMode = kModeEmpty;
    m_ctx.state().clipboardIds.clear();
    m_ctx.state().clipboardRecord.reset();
    m_ctx.redraw();
}

void Clipboard::pasteClipboard(CalendarMenuKind menu)
{
    if (m_ctx.state().clipboardIds.isEmpty()) {
        // The unavailability menu says nothing about an empty clipboard.
        if (menu != CalendarMenuKind::Unavailability)
            textToast(m_ctx.host(), QString::fromUtf8(kEmptyClipboard));
        return;
    }
    // The target: the long-pressed cell, or the start of the long-pressed entry.
    const QString date = getDatePart(m_ctx.state().lastTappedDate);
    const QString time = getTimePart(m_ctx.state().lastTappedDate);
    const QString employee = m_ctx.state().cellEmployeeId;
    const int mode = m_ctx.state().clipboardMode;
    const QString clipboardIds = m_ctx.state().clipboardIds;
    // Another desk may have cancelled, removed or moved what was copied: the
    // records are read again, and only those still where the clipboard shows
    // them are pasted.
    QStringList ids = appointmentIdsOf(clipboardIds);
    const QPointer<Clipboard> self(this);
    readAppointmentsAgain(this, m_ctx.globalLicenceKey(), ids,
                          [self, mode, clipboardIds, date, time, employee](
                              const std::optional<StoredAppointments> &stored) {
                              if (!self)
                                  return;
                              MainCalendarState &state = self->context().state();
                              // The clipboard changed meanwhile: that paste is no longer asked for.
                              if (state.clipboardMode != mode || state.clipboardIds != clipboardIds)
                                  return;
                              if (!stored) {
                                  showFailureAlert(self->context().host(), QString::fromUtf8(kNotReadAgain));
                                  return;
                              }
                              if (!self->pasteMayGo(*stored))
                                  return;
                              const std::optional<int> kind =
                                  state.clipboardRecord ? wholeNumber(state.clipboardRecord->typeCase.value_or(QString()))
                                                        : std::nullopt;
                              if (kind == 1)
                                  self->pasteCaseHoraire(state.clipboardIds, date, time, employee);
                              else
                                  self->pasteCaseNA(state.clipboardRecord
                                                        ? state.clipboardRecord->idCaseHoraire.value_or(QString())
                                                        : QString(),
                                                    date, time, employee);
                          });
}

namespace {

// Where a record lies: its day, its start and its groomer.
bool samePlace(const CaseHoraire &a, const CaseHoraire &b)
{
    const auto day = [](const CaseHoraire &r) { return shownText(r.dateJour).left(10); };
    const auto groomer = [](const CaseHoraire &r) { return shownText(r.idToiletteur).trimmed(); };
    const auto start = [](const CaseHoraire &r) -> std::optional<double> {
        bool ok = false;
        const double hours = shownText(r.hreDebut).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(hours) : std::nullopt;
    };
    const std::optional<double> startA = start(a);
    const std::optional<double> startB = start(b);
    const bool sameStart = startA && startB ? std::abs(*startA - *startB) < 1e-6
                                            : shownText(a.hreDebut).trimmed() == shownText(b.hreDebut).trimmed();
    return sameStart && day(a) == day(b) && groomer(a) == groomer(b);
}

bool isAppointment(const CaseHoraire &record)
{
    return wholeNumber(record.typeCase.value_or(QString())) == 1;
}

// "Le rendez-vous de Pépite (Hélène Bouchard)", "La plage « Pause »".
QString recordWho(const CaseHoraire &record)
{
    if (isAppointment(record)) {
        const QString name = appointmentName(record);
        return name.isEmpty() ? QStringLiteral("Un rendez-vous") : QStringLiteral("Le rendez-vous de ") + name;
    }
    const QString label = shownText(record.descFr).simplified();
    return label.isEmpty() ? QStringLiteral("La plage") : QString::fromUtf8("La plage « ") + label + QString::fromUtf8(" »");
}

// "jeudi 6 juin 11:00, Mélanie": where another desk put the record.
QString whereNow(const CaseHoraire &record, const EmployeeLists &groomers)
{
    QString when;
    try {
        const QDateTime start = getDateTimeFromStrings(record.dateJour, record.hreDebut);
        when = QLocale(QLocale::French, QLocale::Canada).toString(start, QStringLiteral("dddd d MMMM HH:mm"));
    } catch (const ConversionError &) {
        when = shownText(record.dateJour);
    }
    const QString groomerId = shownText(record.idToiletteur).trimmed();
    const qsizetype at = groomers.ids.indexOf(groomerId);
    const QString groomer = at >= 0 ? groomers.names.value(at) : QString();
    return groomer.isEmpty() ? when : when + QStringLiteral(", ") + groomer;
}

} // namespace

bool Clipboard::pasteMayGo(const StoredAppointments &stored)
{
    MainCalendarState &state = m_ctx.state();
    const QStringList ids = appointmentIdsOf(state.clipboardIds);
    QStringList told;
    QList<CaseHoraire> toReload;
    int gone = 0;
    for (const QString &id : ids) {
        const auto copied = m_copied.records.constFind(id);
        const std::optional<CaseHoraire> known =
            copied == m_copied.records.cend() ? std::nullopt : std::optional<CaseHoraire>(*copied);
        const auto found = stored.constFind(id);
        // A slot the service holds at status 99 was deleted: it is gone as much as
        // a record the service no longer holds.
        if (found == stored.cend() || (!isAppointment(*found) && isCancelledRecord(*found))) {
            ++gone;
            const std::optional<CaseHoraire> who = found == stored.cend() ? known : std::optional<CaseHoraire>(*found);
            const bool slot = who && !isAppointment(*who);
            told.append((who ? recordWho(*who) : QStringLiteral("Un rendez-vous"))
                        + QString::fromUtf8(slot ? " a été supprimée ailleurs." : " a été supprimé ailleurs."));
            if (known)
                toReload.append(*known);
            if (found != stored.cend())
                toReload.append(*found);
            continue;
        }
        if (isAppointment(*found) && isCancelledRecord(*found)) {
            told.append(recordWho(*found) + QString::fromUtf8(" a été annulé ailleurs."));
            toReload.append(*found);
        } else if (known && !samePlace(*known, *found)) {
            toReload.append(*known);
            toReload.append(*found);
            const bool slot = !isAppointment(*found);
            told.append(recordWho(*found) + QString::fromUtf8(slot ? " a été déplacée ailleurs : " : " a été déplacé ailleurs : ")
                        + whereNow(*found, state.employeeLists) + QLatin1Char('.'));
        }
        // The clipboard shows the record as stored from now on.
        m_copied.records.insert(id, *found);
    }
    if (told.isEmpty())
        return true;
    const QString recordId = state.clipboardRecord ? shownText(state.clipboardRecord->idCaseHoraire).trimmed() : QString();
    if (stored.contains(recordId))
        state.clipboardRecord = stored.value(recordId);
    told.append(QString::fromUtf8(kNothingPasted));
    showFailureAlert(m_ctx.host(), told.join(QLatin1Char('\n')));
    // The days concerned, where the clipboard saw its records and where they are
    // now, show what is stored.
    QStringList asked;
    for (const CaseHoraire &record : std::as_const(toReload)) {
        const QString day = shownText(record.dateJour).left(10);
        const QString groomer = shownText(record.idToiletteur).trimmed();
        if (day.isEmpty() || asked.contains(day + QLatin1Char('/') + groomer))
            continue;
        asked.append(day + QLatin1Char('/') + groomer);
        m_ctx.smartRefreshCalendarByDateInterval(QStringLiteral("0"), day, day,
                                                 groomer.isEmpty() ? std::nullopt : std::optional<QString>(groomer));
    }
    // Nothing of it is left to paste: the clipboard empties.
    if (gone == ids.size())
        dismissBarCopierColler();
    else
        updateBar();
    return false;
}

namespace {

// Asks again the two days a paste touches: the target day for the target
// column, and the source day for the source groomer when day or groomer differ.
void refreshPastedDays(Clipboard *screen, const PasteRequest &request)
{
    const QString sourceDate =
        request.clipboardRecord ? request.clipboardRecord->dateJour.value_or(request.targetDate) : request.targetDate;
    const QString sourceEmployee = request.clipboardRecord
                                       ? request.clipboardRecord->idToiletteur.value_or(request.targetEmployeeId)
                                       : request.targetEmployeeId;
    screen->context().smartRefreshCalendarByDateDistinct(QStringLiteral("0"), request.targetDate, sourceDate, sourceEmployee,
                                               request.targetEmployeeId);
}

// The answer of a paste: reload the two days, then end a cut's clipboard if it
// still holds what was pasted. A refusal, or a paste without an answer, waits
// for "OK" and leaves the clipboard as it was.
void onPasteAnswer(Clipboard *screen, const PasteRequest &request, const ServiceAnswer &answer)
{
    QString text;
    switch (changeOutcome(answer, &text, [](const QString &body) { return !pasteAnswerSucceeded(body); })) {
    case ChangeOutcome::Refused:
        showFailureAlert(screen->context().host(), text);
        return;
    case ChangeOutcome::Unknown: {
        showFailureAlert(screen->context().host(), writeNotKnownText(changerActionOf(QString::fromLatin1(kCutRdv)), answer));
        // A paste that may have reached the service may have been made: the two
        // days are shown as they now are, and once more when it may have landed.
        const QPointer<Clipboard> self(screen);
        askAgainAfterUnknownOutcome(screen, [self, request] {
            if (self)
                refreshPastedDays(self, request);
        });
        return;
    }
    case ChangeOutcome::NotArrived:
        showFailureAlert(screen->context().host(), writeNotKnownText(changerActionOf(QString::fromLatin1(kCutRdv)), answer));
        return;
    case ChangeOutcome::Done:
        break;
    }
    MainCalendarState &state = screen->context().state();
    refreshPastedDays(screen, request);
    // (Its record may have been brought up to date meanwhile: the ids say what it holds.)
    if (request.mode == kModeCut && state.clipboardMode == request.mode && state.clipboardIds == request.clipboardIds)
        screen->dismissBarCopierColler();
}

void postPaste(Clipboard *screen, const QString &script, const QString &idsField, const QString &ids,
               const QString &date, const QString &time, const QString &idToiletteur)
{
    const MainCalendarState &state = screen->context().state();
    double hours = 0;
    try {
        hours = strTimeFloatFormat(time);
    } catch (const ConversionError &) {
        return; // not a time of day: nothing to send
    }
    PasteRequest request;
    request.mode = state.clipboardMode;
    request.clipboardIds = state.clipboardIds;
    request.clipboardRecord = state.clipboardRecord;
    request.targetDate = date;
    request.targetEmployeeId = idToiletteur;
    const QPointer<Clipboard> self(screen);
    postChangerWrite(screen, script,
                                   {{QStringLiteral("license"), state.accountKey},
                                    {idsField, ids},
                                    {QStringLiteral("dateJour"), date},
                                    {QStringLiteral("hreDebut"), doubleToTimeStrFormat(hours)},
                                    {QStringLiteral("idToiletteur"), idToiletteur}},
                                   [self, request](const ServiceAnswer &answer) {
                                       if (self)
                                           onPasteAnswer(self, request, answer);
                                   });
}

} // namespace

void Clipboard::pasteCaseHoraire(const QString &ids, const QString &date, const QString &time,
                                    const QString &idToiletteur)
{
    if (ids.trimmed().isEmpty()) {
        textToast(m_ctx.host(), QString::fromUtf8(kEmptyClipboard));
        return;
    }
    // A single id goes out followed by ";".
    const QString idsCaseHoraire = ids.contains(QLatin1Char(';')) ? ids : ids + QLatin1Char(';');
    const char *script = m_ctx.state().clipboardMode == kModeCut ? kCutRdv : kCopyRdv;
    postPaste(this, QString::fromLatin1(script), QStringLiteral("idsCaseHoraire"), idsCaseHoraire, date, time,
              idToiletteur);
}

void Clipboard::pasteCaseNA(const QString &idCaseHoraire, const QString &date, const QString &time,
                               const QString &idToiletteur)
{
    if (idCaseHoraire.trimmed().isEmpty()) {
        textToast(m_ctx.host(), QString::fromUtf8(kEmptyClipboard));
        return;
    }
    const char *script = m_ctx.state().clipboardMode == kModeCut ? kCutNa : kCopyNa;
    postPaste(this, QString::fromLatin1(script), QStringLiteral("idCaseHoraire"), idCaseHoraire, date, time,
              idToiletteur);
}

