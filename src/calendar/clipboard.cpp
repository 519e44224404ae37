// The calendar's clipboard: one entry (an appointment, a group of appointments
// starting together, or an unavailability slot) copied or cut from its menu, and
// pasted by the web service at the long-pressed date, time and groomer.
#include "main_screen/mainCalendar.h"

#include "calendar/calendarMenus.h"
#include "calendar/gridPopupMenu.h"
#include "foundation/dialogs.h"
#include "foundation/listDialog.h"
#include "foundation/notificationBar.h"
#include "foundation/serviceClient.h"
#include "foundation/utils.h"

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

NotificationBar *MainCalendar::clipboardBar() const
{
    NotificationBar *bar = asBar(m_state.clipboardBar);
    return bar && !bar->isDismissed() ? bar : nullptr;
}

void MainCalendar::copyToClipboard(CalendarMenuKind menu, bool cut)
{
    if (!m_state.pressedEntry || !m_state.menuRecord)
        return;
    const bool group = menu == CalendarMenuKind::Group || menu == CalendarMenuKind::ClientGroup;
    // A new copy or cut replaces whatever the clipboard held; nothing is sent.
    m_state.clipboardMode = cut ? kModeCut : group ? kModeCopyGroup : kModeCopy;
    m_state.clipboardIds = m_state.pressedEntry->idCaseHoraire;
    m_state.clipboardRecord = m_state.menuRecord;

    // The summary: an appointment's five lines of the details bar, or the entry's
    // own calendar text for a group or a slot.
    NotificationText summary;
    summary.color = Qt::white;
    if (menu == CalendarMenuKind::Appointment) {
        summary.text = detailsBarLeftText(*m_state.menuRecord);
        summary.pixelSize = 13;
    } else {
        summary.text = m_state.pressedEntry->eventName;
        summary.pixelSize = group ? 12 : 13;
    }
    NotificationText icon;
    icon.icon = glyphIcon(cut ? MenuGlyph::cut : MenuGlyph::copy, Qt::white, 24);
    icon.iconSize = QSize(24, 24);
    redraw();
    showBarCopierColler(this, {icon, summary});
}

void MainCalendar::showBarCopierColler(QWidget *context, const QList<NotificationText> &content)
{
    NotificationBar::dismissBar(asBar(m_state.clipboardBar));
    m_state.clipboardBar = nullptr;

    NotificationBarOptions options;
    options.message = content;
    options.messageAlignment = Qt::AlignCenter;
    options.actionIcon = NotificationBar::cancelIcon(Qt::white, 24);
    options.actionIconColor = Qt::white;
    options.actionIconSize = 24;
    options.actionToolTip = QString::fromUtf8(kFinish);
    const QPointer<MainCalendar> self(this);
    options.onAction = [self] {
        if (self)
            self->dismissBarCopierColler();
    };
    // No time limit: the bar stays until "Terminer", the paste of a cut or the
    // next copy or cut.
    options.durationMs.reset();
    m_state.clipboardBar = NotificationBar::showBar(context, std::move(options));
}

void MainCalendar::dismissBarCopierColler()
{
    NotificationBar::dismissBar(asBar(m_state.clipboardBar));
    m_state.clipboardBar = nullptr;
    clearPressePapier();
}

void MainCalendar::clearPressePapier()
{
    m_state.clipboardMode = kModeEmpty;
    m_state.clipboardIds.clear();
    m_state.clipboardRecord.reset();
    redraw();
}

void MainCalendar::pasteClipboard(CalendarMenuKind menu)
{
    if (m_state.clipboardIds.isEmpty()) {
        // The unavailability menu says nothing about an empty clipboard.
        if (menu != CalendarMenuKind::Unavailability)
            textToast(this, QString::fromUtf8(kEmptyClipboard));
        return;
    }
    // The target: the long-pressed cell, or the start of the long-pressed entry.
    const QString date = getDatePart(m_state.lastTappedDate);
    const QString time = getTimePart(m_state.lastTappedDate);
    const QString employee = m_state.cellEmployeeId;
    const std::optional<int> kind =
        m_state.clipboardRecord ? wholeNumber(m_state.clipboardRecord->typeCase.value_or(QString())) : std::nullopt;
    if (kind == 1)
        pasteCaseHoraire(m_state.clipboardIds, date, time, employee);
    else
        pasteCaseNA(m_state.clipboardRecord ? m_state.clipboardRecord->idCaseHoraire.value_or(QString()) : QString(),
                    date, time, employee);
}

namespace {

// The answer of a paste: reload the two days, then end a cut's clipboard if it
// still holds what was pasted.
void onPasteAnswer(MainCalendar *screen, const PasteRequest &request, const ServiceAnswer &answer)
{
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    if (!text)
        return; // no answer: nothing shown, the clipboard keeps its content
    if (!pasteAnswerSucceeded(*text)) {
        textToast(screen, *text);
        return;
    }
    MainCalendarState &state = screen->state();
    // The target day for the target column, and the source day for the source
    // groomer when day or groomer differ.
    const QString sourceDate =
        request.clipboardRecord ? request.clipboardRecord->dateJour.value_or(request.targetDate) : request.targetDate;
    const QString sourceEmployee = request.clipboardRecord
                                       ? request.clipboardRecord->idToiletteur.value_or(request.targetEmployeeId)
                                       : request.targetEmployeeId;
    screen->smartRefreshCalendarByDateDistinct(QStringLiteral("0"), request.targetDate, sourceDate, sourceEmployee,
                                               request.targetEmployeeId);
    if (request.mode == kModeCut && state.clipboardMode == request.mode
        && state.clipboardIds == request.clipboardIds && state.clipboardRecord == request.clipboardRecord)
        screen->dismissBarCopierColler();
}

void postPaste(MainCalendar *screen, const QString &script, const QString &idsField, const QString &ids,
               const QString &date, const QString &time, const QString &idToiletteur)
{
    const MainCalendarState &state = screen->state();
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
    const QPointer<MainCalendar> self(screen);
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

void MainCalendar::pasteCaseHoraire(const QString &ids, const QString &date, const QString &time,
                                    const QString &idToiletteur)
{
    if (ids.trimmed().isEmpty()) {
        textToast(this, QString::fromUtf8(kEmptyClipboard));
        return;
    }
    // A single id goes out followed by ";".
    const QString idsCaseHoraire = ids.contains(QLatin1Char(';')) ? ids : ids + QLatin1Char(';');
    const char *script = m_state.clipboardMode == kModeCut ? kCutRdv : kCopyRdv;
    postPaste(this, QString::fromLatin1(script), QStringLiteral("idsCaseHoraire"), idsCaseHoraire, date, time,
              idToiletteur);
}

void MainCalendar::pasteCaseNA(const QString &idCaseHoraire, const QString &date, const QString &time,
                               const QString &idToiletteur)
{
    if (idCaseHoraire.trimmed().isEmpty()) {
        textToast(this, QString::fromUtf8(kEmptyClipboard));
        return;
    }
    const char *script = m_state.clipboardMode == kModeCut ? kCutNa : kCopyNa;
    postPaste(this, QString::fromLatin1(script), QStringLiteral("idCaseHoraire"), idCaseHoraire, date, time,
              idToiletteur);
}
