// The slot actions of the empty-cell menu: the day's opening and closing hours,
// holidays and day off, a pause or a lunch at the cell's time, a day note and
// the recalculation of the day's availabilities. Each posts one request for the
// cell's day and groomer and then reloads that day of the calendar; the web
// service computes the slots. An exchange that brings no answer is told in the
// failure alert, which waits for "OK".
#include "calendar/slotActions.h"

#include "messaging/appointmentChanger.h"
#include "service/serviceClient.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"

#include <QPointer>

namespace {

constexpr auto kDefaultOpening = "09:00";
constexpr auto kDefaultClosing = "18:00";
constexpr auto kUnreadableHours = "Heures d'ouverture et de fermeture illisibles dans les paramètres";
// A slot action matches no entry by id: only the day's entries are replaced.
constexpr auto kNoEntryId = "000";

QString hoursOrDefault(const std::optional<QString> &text, const char *fallback)
{
    return text && !text->isEmpty() ? *text : QString::fromLatin1(fallback);
}

void setOverlay(SlotActions *screen, bool on)
{
    screen->context().setCalendarOverlay(on);
}

// Reloads one day of the calendar after a slot action, for the groomer the
// action was sent for.
void reloadDay(SlotActions *screen, const QString &day, const QString &employeeId)
{
    screen->context().smartRefreshCalendarByDateInterval(QString::fromLatin1(kNoEntryId), day, day, employeeId);
}

// An action not known to be done: the failure alert says so (the unknown
// outcome where the request may have reached the service, a status other than
// 200 among them), and waits for "OK". An action that may have been made shows
// its day as it now is, and once more when it may have landed.
void tellNotKnown(SlotActions *screen, const ServiceAnswer &answer, const char *action, const QString &day,
                  const QString &employeeId)
{
    QString text;
    const ChangeOutcome outcome = changeOutcome(answer, &text);
    showFailureAlert(screen->context().host(), writeNotKnownText(QString::fromUtf8(action), answer));
    if (outcome == ChangeOutcome::Unknown) {
        const QPointer<SlotActions> self(screen);
        askAgainAfterUnknownOutcome(screen, [self, day, employeeId] {
            if (self)
                reloadDay(self, day, employeeId);
        });
    }
}

// The text of an answer that the service gave itself (status 200, read whole);
// none for every other end, which tellNotKnown says.
std::optional<QString> serviceText(const ServiceAnswer &answer)
{
    QString text;
    const ChangeOutcome outcome = changeOutcome(answer, &text);
    if (outcome == ChangeOutcome::Done || outcome == ChangeOutcome::Refused)
        return text;
    return std::nullopt;
}

// A refusal of a slot action: "doublon" is the duplicate's own message, any
// other text "Erreur de sauvegarde" followed by the answer.
void tellRefusal(SlotActions *screen, const QString &text)
{
    if (saveStatus(text) == SaveStatus::Duplicate)
        textToast(screen->context().host(), QString::fromUtf8(kDuplicateText));
    else
        showFailureAlert(screen->context().host(), saveFailureToast(text));
}

constexpr auto kHoursAction = "l'enregistrement des heures d'ouverture";
constexpr auto kDayOffAction = "l'enregistrement du congé";
constexpr auto kPauseAction = "l'ajout de la pause";
constexpr auto kNoteAction = "l'ajout de la note du jour";
constexpr auto kDispoAction = "le recalcul des disponibilités";

// The opening-hours and day-off requests: overlay on, the request, then on the
// answer overlay off and either the day's reload or "Erreur de sauvegarde"
// followed by the answer.
void postDayHours(SlotActions *screen, const QString &script, const QDateTime &cellDate,
                  const std::optional<QString> &opening, const std::optional<QString> &closing,
                  const std::optional<QString> &typeCaseHoraire)
{
    double open = 0;
    double close = 0;
    try {
        open = strTimeFloatFormat(hoursOrDefault(opening, kDefaultOpening));
        close = strTimeFloatFormat(hoursOrDefault(closing, kDefaultClosing));
    } catch (const ConversionError &) {
        // Hours that cannot be read would write a wrong day on the service.
        showFailureAlert(screen->context().host(), QString::fromUtf8(kUnreadableHours));
        return;
    }
    const QString day = getDatePart(cellDate);
    const QString employee = screen->context().state().cellEmployeeId;
    FormFields fields{{QStringLiteral("license"), screen->context().globalLicenceKey()},
                      {QStringLiteral("dateJour"), day},
                      {QStringLiteral("hreOuverture"), numberText(open)},
                      {QStringLiteral("hreFermeture"), numberText(close)},
                      {QStringLiteral("idToiletteur"), employee}};
    if (typeCaseHoraire)
        fields.append({QStringLiteral("typeCaseHoraire"), *typeCaseHoraire});
    setOverlay(screen, true);
    const QPointer<SlotActions> self(screen);
    const char *action = typeCaseHoraire ? kDayOffAction : kHoursAction;
    postChangerWrite(screen, script, fields, [self, day, employee, action](const ServiceAnswer &answer) {
        if (!self)
            return;
        setOverlay(self, false);
        const std::optional<QString> text = serviceText(answer);
        if (!text)
            return tellNotKnown(self, answer, action, day, employee);
        if (saveStatus(*text) == SaveStatus::Success)
            reloadDay(self, day, employee);
        else
            tellRefusal(self, *text);
    });
}

} // namespace

void SlotActions::addOuvertureFermeture(const QDateTime &cellDate, const std::optional<QString> &opening,
                                         const std::optional<QString> &closing)
{
    postDayHours(this, QStringLiteral("insertOuvertureFermeture.php"), cellDate, opening, closing, std::nullopt);
}

void SlotActions::addJourConge(const QDateTime &cellDate, const std::optional<QString> &opening,
                                const std::optional<QString> &closing, const QString &typeCaseHoraire)
{
    postDayHours(this, QStringLiteral("insertJourneeConge.php"), cellDate, opening, closing, typeCaseHoraire);
}

void SlotActions::updateCaseNA_v2(const QString &accountKey, const QString &start, const QString &end,
                                   const QString &typeCaseHoraire, const QString &idToiletteur)
{
    QDateTime from;
    QDateTime to;
    try {
        from = getDateTimeFromStrings(start, QStringLiteral("0"));
        to = getDateTimeFromStrings(end, QStringLiteral("0"));
    } catch (const ConversionError &) {
        return;
    }
    const QString day = getDatePart(from);
    const double hreDebut = timeFloatFormat(from);
    // A slot that ends after midnight ends after 24 on its own day, never before
    // its start.
    const double hreFin = timeFloatFormat(to) + 24.0 * double(from.date().daysTo(to.date()));
    setOverlay(this, true);
    const QPointer<SlotActions> self(this);
    postChangerWrite(this, QStringLiteral("updateCaseNA_V3.php"),
                                   {{QStringLiteral("license"), accountKey},
                                    {QStringLiteral("idCaseHoraire"), QStringLiteral("0")},
                                    {QStringLiteral("dateJour"), day},
                                    {QStringLiteral("hreDebut"), numberText(hreDebut)},
                                    {QStringLiteral("hreFin"), numberText(hreFin)},
                                    {QStringLiteral("typeCaseHoraire"), typeCaseHoraire},
                                    {QStringLiteral("idToiletteur"), idToiletteur},
                                    {QStringLiteral("noteRDV"), QString()}},
                                   [self, day, idToiletteur](const ServiceAnswer &answer) {
                                       if (!self)
                                           return;
                                       setOverlay(self, false);
                                       // Whatever the service says, the day is shown as it now is;
                                       // a refusal is said too, for nothing was added.
                                       const std::optional<QString> text = serviceText(answer);
                                       if (!text)
                                           return tellNotKnown(self, answer, kPauseAction, day, idToiletteur);
                                       reloadDay(self, day, idToiletteur);
                                       if (saveStatus(*text) != SaveStatus::Success)
                                           tellRefusal(self, *text);
                                   });
}

void SlotActions::addNoteJour(const QDateTime &cellDate, const QString &idToiletteur)
{
    const QString day = getDatePart(cellDate);
    setOverlay(this, true);
    const QPointer<SlotActions> self(this);
    postChangerWrite(this, QStringLiteral("updateCaseNA_V3.php"),
                                   {{QStringLiteral("license"), m_ctx.state().accountKey},
                                    {QStringLiteral("idCaseHoraire"), QString()},
                                    {QStringLiteral("dateJour"), day},
                                    {QStringLiteral("hreDebut"), QStringLiteral("0")},
                                    {QStringLiteral("hreFin"), QStringLiteral("1")},
                                    {QStringLiteral("typeCaseHoraire"), QStringLiteral("-99")},
                                    {QStringLiteral("idToiletteur"), idToiletteur},
                                    {QStringLiteral("noteRDV"), QStringLiteral("Note")}},
                                   [self, day, idToiletteur](const ServiceAnswer &answer) {
                                       if (!self)
                                           return;
                                       setOverlay(self, false);
                                       const std::optional<QString> text = serviceText(answer);
                                       if (!text)
                                           return tellNotKnown(self, answer, kNoteAction, day, idToiletteur);
                                       if (saveStatus(*text) == SaveStatus::Success)
                                           reloadDay(self, day, idToiletteur);
                                       else
                                           tellRefusal(self, *text);
                                   });
}

void SlotActions::calculateDispo(const QString &idToiletteur, const QString &dateJour)
{
    const QPointer<SlotActions> self(this);
    postChangerWrite(this, QStringLiteral("calculateDispo.php"),
                                   {{QStringLiteral("license"), m_ctx.state().accountKey},
                                    {QStringLiteral("idToiletteur"), idToiletteur},
                                    {QStringLiteral("dateJour"), dateJour}},
                                   [self, idToiletteur, dateJour](const ServiceAnswer &answer) {
                                       if (!self)
                                           return;
                                       const std::optional<QString> text = serviceText(answer);
                                       if (!text)
                                           return tellNotKnown(self, answer, kDispoAction, dateJour, idToiletteur);
                                       if (actionAnswerFailed(*text))
                                           showFailureAlert(self->context().host(), *text);
                                       else
                                           reloadDay(self, dateJour, idToiletteur);
                                   });
}

