// The calendar's clipboard: one entry (an appointment, a group of appointments
// starting together, or an unavailability slot) copied or cut from its menu, and
// pasted by the web service at the long-pressed date, time and groomer.
#include "calendar/clipboard.h"

#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"
#include "widgets/notificationBar.h"

#include <QPointer>

namespace {

constexpr int kModeEmpty = 0;
constexpr int kModeCopy = 20;
constexpr int kModeCut = 21;
constexpr int kModeCopyGroup = 22;

constexpr auto kEmptyClipboard = "Aucun RDV dans le presse-papier";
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
    const bool group = menu == CalendarMenuKind::Group || menu == CalendarMenuKind::ClientGroup;
    // A new copy or cut replaces whatever the clipboard held; nothing is sent.
    m_ctx.state().clipboardMode = cut ? kModeCut : group ? kModeCopyGroup : kModeCopy;
    m_ctx.state().clipboardIds = m_ctx.state().pressedEntry->idCaseHoraire;
    m_ctx.state().clipboardRecord = m_ctx.state().menuRecord;

    m_copied = {menu, cut, m_ctx.state().pressedEntry->typeCase};
    m_ctx.redraw();
    showBarCopierColler(m_ctx.host(), barContent(*m_ctx.state().menuRecord, *m_ctx.state().pressedEntry));
}

QList<NotificationText> Clipboard::barContent(const CaseHoraire &record, const CalendarCaseHoraire &entry) const
{
    // The summary: an appointment's five lines of the details bar, or the entry's
    // own calendar text for a group or a slot.
    const bool group = m_copied.menu == CalendarMenuKind::Group || m_copied.menu == CalendarMenuKind::ClientGroup;
    NotificationText summary;
    summary.color = Qt::white;
    if (m_copied.menu == CalendarMenuKind::Appointment) {
        summary.text = detailsBarLeftText(record);
        summary.pixelSize = 13;
    } else {
        summary.text = entry.eventName;
        summary.pixelSize = group ? 12 : 13;
    }
    NotificationText icon;
    icon.icon = glyphIcon(m_copied.cut ? MenuGlyph::cut : MenuGlyph::copy, Qt::white, 24);
    icon.iconSize = QSize(24, 24);
    return {icon, summary};
}

void Clipboard::followClipboardEntry()
{
    NotificationBar *bar = clipboardBar();
    MainCalendarState &state = m_ctx.state();
    if (!bar || state.clipboardIds.isEmpty())
        return;
    // The copied entry as the calendar now holds it, in whichever list it is.
    const CalendarCaseHoraire *found = nullptr;
    const auto look = [&](const QList<CalendarCaseHoraire> &list) {
        for (const CalendarCaseHoraire &entry : list) {
            if (!found && entry.idCaseHoraire == state.clipboardIds && entry.typeCase == m_copied.typeCase
                && entry.caseHoraire)
                found = &entry;
        }
    };
    look(state.calendarEntryListSingle);
    for (const QList<CalendarCaseHoraire> &column : std::as_const(state.calendarEntryListPerEmployee))
        look(column);
    // Not among the days loaded: the clipboard keeps what it knew.
    if (!found)
        return;
    // What a paste names as its source day and groomer, and what the bar says.
    state.clipboardRecord = *found->caseHoraire;
    const QList<NotificationText> content = barContent(*found->caseHoraire, *found);
    QStringList texts;
    for (const NotificationText &piece : content)
        texts.append(piece.text);
    if (texts != bar->messageTexts())
        bar->setMessage(content);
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
    const std::optional<int> kind =
        m_ctx.state().clipboardRecord ? wholeNumber(m_ctx.state().clipboardRecord->typeCase.value_or(QString())) : std::nullopt;
    if (kind == 1)
        pasteCaseHoraire(m_ctx.state().clipboardIds, date, time, employee);
    else
        pasteCaseNA(m_ctx.state().clipboardRecord ? m_ctx.state().clipboardRecord->idCaseHoraire.value_or(QString()) : QString(),
                    date, time, employee);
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
    if (answer.answered && answer.status != 200) {
        showFailureAlert(screen->context().host(), unexpectedStatusText(QStringLiteral("le collage"), answer));
        return;
    }
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    if (!text) {
        showFailureAlert(screen->context().host(), saveWithoutAnswerText(answer));
        // A paste that may have reached the service may have been made: the two
        // days are shown as they now are, and once more when it may have landed.
        if (saveOutcomeUnknown(answer)) {
            const QPointer<Clipboard> self(screen);
            askAgainAfterUnknownOutcome(screen, [self, request] {
                if (self)
                    refreshPastedDays(self, request);
            });
        }
        return;
    }
    if (!pasteAnswerSucceeded(*text)) {
        showFailureAlert(screen->context().host(), *text);
        return;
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
    ServiceClient::instance().post(script,
                                   {{QStringLiteral("license"), state.accountKey},
                                    {idsField, ids},
                                    {QStringLiteral("dateJour"), date},
                                    {QStringLiteral("hreDebut"), doubleToTimeStrFormat(hours)},
                                    {QStringLiteral("idToiletteur"), idToiletteur}},
                                   screen, [self, request](const ServiceAnswer &answer) {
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

