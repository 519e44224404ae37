// The appointment actions that change something on the web service without an
// editor: status changes, the text messages to clients and the reminders, one
// appointment at a time or for a whole group.
#include "calendar/statusActions.h"

#include "messaging/appointmentChanger.h"
#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/storedAppointments.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"

#include <QPointer>

#include <memory>

namespace {

// Form field under which updateAnimalRappel sends the account key with its write.
const QString kLicense = QStringLiteral("license");

// Asks before a second text where one was sent already, the screen perhaps not
// showing it.
void confirmAnotherText(QWidget *host, const QString &question, std::function<void()> send)
{
    // The `send` callback is handed to the dialog as its confirm action, using the shared blue
    // dialog colour and the group cancel text.
    showConfirmDialog(host, QString::fromUtf8(kAnotherTextTitle), question, kDialogBlue, kGroupCancelText,
                      QString::fromUtf8(kAnotherTextConfirm), std::move(send));
}

// Passes only the state's paramApp along to smsItemText. A nullopt result means no text could be
// built, and every caller shows kMessageUnavailable before anything is posted.
std::optional<QString> itemText(const MainCalendarState &state, SmsItem item, SmsRoute route,
                                const CaseHoraire &record, const std::optional<QString> &animal = {})
{
    return smsItemText(state.paramApp, item, route, record, animal);
}

// Local overload that fills in the state's accountKey as it is (with no fallback to
// globalLicenceKey, unlike desk()). It binds toasts and failure alerts to the host widget, then
// hands everything to the messaging layer's postSendSms through the ::-qualified call.
void postSendSms(StatusActions *screen, const QString &idCaseHoraire, const QString &telCell, const QString &message,
                 SmsItem item, const QString &clientName, std::function<void()> sent, const QStringList &keys = {},
                 ToastFunction notSent = {})
{
    QWidget *host = screen->context().host();
    ::postSendSms(
        screen, screen->context().state().accountKey, idCaseHoraire, telCell, message, item, clientName,
        [host](const QString &text) { textToast(host, text); },
        [host](const QString &text) { showFailureAlert(host, text); }, std::move(sent), keys, std::move(notSent));
}

} // namespace

// Assembles what the changer calls back into: a raw host pointer for alerts and questions, and an
// account key taken from the state, or from globalLicenceKey() when the state's key is empty.
ChangerDesk StatusActions::desk()
{
    ChangerDesk desk;
    desk.context = this;
    desk.accountKey = m_ctx.state().accountKey.isEmpty() ? m_ctx.globalLicenceKey() : m_ctx.state().accountKey;
    QWidget *host = m_ctx.host();
    desk.alert = [host](const QString &text) { showFailureAlert(host, text); };
    desk.ask = [host](const QString &title, const QString &question, const QString &confirm, std::function<void()> yes) {
        showConfirmDialog(host, title, question, kDialogBlue, kGroupCancelText, confirm, std::move(yes));
    };
    // reloadDays holds a QPointer, so an answer that arrives after this StatusActions is destroyed
    // skips the reload instead of touching freed memory.
    const QPointer<StatusActions> self(this);
    desk.reloadDays = [self](const QList<CaseHoraire> &records) {
        if (self)
            self->reloadStoredDays(records);
    };
    return desk;
}

// Records sharing a day and groomer refresh once. For example, three records on one day, two for
// groomer "4" and one with no groomer, give two refreshes: "day/4" and "day/" (the empty groomer
// is passed as nullopt).
void StatusActions::reloadStoredDays(const QList<CaseHoraire> &records)
{
    // Each appointment's own day, in its own groomer's column, once each.
    QStringList asked;
    for (const CaseHoraire &record : records) {
        // Keeps the first ten characters, the "yyyy-MM-dd" part of a date-time text. A record
        // whose day comes out empty is skipped entirely.
        const QString day = shownText(record.dateJour).left(10);
        const QString groomer = shownText(record.idToiletteur).trimmed();
        if (day.isEmpty() || asked.contains(day + QLatin1Char('/') + groomer))
            continue;
        asked.append(day + QLatin1Char('/') + groomer);
        // The id passed is that of the first record found for the pair; later records of the same
        // pair are never sent.
        m_ctx.smartRefreshCalendarByDateInterval(shownText(record.idCaseHoraire), day, day,
                                                 groomer.isEmpty() ? std::nullopt : std::optional<QString>(groomer));
    }
}

// Search order is the menu's record, then the single list, then each employee column. The first
// copy found for an id wins, and ids found nowhere are simply absent from the result.
QList<CaseHoraire> StatusActions::shownRecords(const QStringList &ids) const
{
    // The appointments as the calendar shows them, in whichever entry, group or
    // stack of cancellations they are.
    const MainCalendarState &state = m_ctx.state();
    QList<CaseHoraire> shown;
    QStringList seen;
    // Null pointers are ignored. The id is trimmed before it is matched, so `ids` must already
    // hold trimmed ids to match anything.
    const auto see = [&](const std::shared_ptr<const CaseHoraire> &record) {
        if (!record)
            return;
        const QString id = shownText(record->idCaseHoraire).trimmed();
        if (ids.contains(id) && !seen.contains(id)) {
            seen.append(id);
            shown.append(*record);
        }
    };
    // Checks both an entry's own record and every record of its group, so grouped appointments are
    // found too.
    const auto look = [&](const QList<CalendarCaseHoraire> &list) {
        for (const CalendarCaseHoraire &entry : list) {
            see(entry.caseHoraire);
            for (const std::shared_ptr<const CaseHoraire> &record : entry.groupRecords)
                see(record);
        }
    };
    // The menu record is copied into a shared pointer only to go through `see`, which gives it
    // precedence over the calendar lists.
    if (state.menuRecord)
        see(std::make_shared<const CaseHoraire>(*state.menuRecord));
    look(state.calendarEntryListSingle);
    for (const QList<CalendarCaseHoraire> &column : std::as_const(state.calendarEntryListPerEmployee))
        look(column);
    return shown;
}

void StatusActions::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut)
{
    // Single-appointment form: the same path as a group, with a one-id list.
    updateStatuts({idCaseHoraire}, idStatut);
}

void StatusActions::updateStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo,
                                  const QString &textNotSent)
{
    // Another desk may have cancelled, removed or changed an appointment since the
    // calendar read it: the changer reads them again and compares first. The day
    // reloaded is each appointment's stored day, whatever was tapped since.
    StatusChange change;
    change.ids = ids;
    // The records as displayed, for the changer to compare with what it reads back from the
    // service.
    change.shown = shownRecords(ids);
    change.idStatut = idStatut;
    change.textSentTo = textSentTo;
    change.textNotSent = textNotSent;
    changeStatuses(desk(), std::move(change));
}

void StatusActions::changeShownStatus(const CaseHoraire &shown, const QString &idStatut,
                                      std::function<void(const CaseHoraire &stored)> landed)
{
    // Built from the row's record itself rather than looked up by id, so a cancelled row's copy is
    // what gets compared.
    StatusChange change = statusChangeOf({shown}, idStatut);
    change.landed = std::move(landed);
    changeStatuses(desk(), std::move(change));
}

void StatusActions::sendSmsConfirmation(const CaseHoraire &record, std::function<void()> sent)
{
    // A confirmation sent here always uses the web-service route, whatever the account type.
    const auto message = itemText(m_ctx.state(), SmsItem::Confirmation, SmsRoute::WebService, record);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    // Passes the appointment's own id, where sendSmsRappel passes "0".
    postSendSms(this, shownText(record.idCaseHoraire), shownText(record.telCell), *message, SmsItem::Confirmation,
                smsClientName(record), std::move(sent));
}

void StatusActions::sendSmsRappel(const CaseHoraire &record, const QStringList &keys, std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::Rappel, SmsRoute::WebService, record);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    // "0" stands as idCaseHoraire for a reminder; the keys let the sent text be remembered per
    // animal.
    postSendSms(this, QStringLiteral("0"), shownText(record.telCell), *message, SmsItem::Rappel, smsClientName(record),
                std::move(sent), keys);
}

// Takes the id and phone number separately from `record`. A group text can therefore go to the
// stored first record's number under the group's first id, with `animal` in place of the record's
// animal.
void StatusActions::sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire,
                                         const QString &telCell, const QString &animal, std::function<void()> sent,
                                         const QStringList &keys)
{
    const auto message = itemText(m_ctx.state(), SmsItem::Confirmation, SmsRoute::WebService, record, animal);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, idCaseHoraire, telCell, *message, SmsItem::Confirmation, smsClientName(record), std::move(sent),
                keys);
}

void StatusActions::sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell,
                                          const QString &animal, const QString &clientName,
                                          std::function<void()> sent, const QStringList &keys,
                                          std::function<void(const QString &text)> notSent)
{
    // Built from an empty CaseHoraire, so nothing of the appointment itself enters the
    // care-finished text beyond `animal`.
    const auto message = itemText(m_ctx.state(), SmsItem::SoinsTermines, SmsRoute::WebService, CaseHoraire{}, animal);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    // When no client name is given, the phone number itself stands as the name in toasts and
    // alerts.
    postSendSms(this, idCaseHoraire, telCell, *message, SmsItem::SoinsTermines,
                clientName.isEmpty() ? telCell : clientName, std::move(sent), keys, std::move(notSent));
}

void StatusActions::updateAnimalRappel(const QString &idAnimal, int reminderMode, const QString &textSentTo)
{
    // rappelAEnvoyer is always "0"; only deltaDate changes with reminderMode, for both the cancel
    // and the send case.
    postChangerWrite(
        this, QStringLiteral("updateAnimalRappel.php"),
        {{kLicense, m_ctx.state().accountKey},
         {QStringLiteral("idAnimal"), idAnimal},
         {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
         {QStringLiteral("deltaDate"), reminderDeltaDate(reminderMode)}},
        [this, textSentTo](const ServiceAnswer &answer) {
            // A refusal (the answer whole) or a mark not known to be done waits for
            // "OK"; a mark that may have been made asks the calendar again, now and
            // once more later. The text stays remembered: the next one is asked about.
            const QString action = QString::fromUtf8(kReminderMarkAction);
            // textSentTo is non-empty only on the web route of rappelItem, which passes the client
            // name. The device route and a cancel pass none, so their failures say nothing about a
            // text.
            const bool afterText = !textSentTo.isEmpty();
            QString body;
            // changeOutcome sorts the answer into four cases and, on a refusal, fills `body` with
            // the service's words.
            switch (changeOutcome(answer, &body)) {
            case ChangeOutcome::Refused:
                showFailureAlert(m_ctx.host(), afterText ? textSentButText(textSentTo, action, answer, body) : body);
                return;
            case ChangeOutcome::Unknown: {
                const QPointer<StatusActions> self(this);
                // An unknown outcome schedules a later reload, guarded by QPointer, then falls
                // through to the same alert as NotArrived.
                askAgainAfterUnknownOutcome(this, [self] {
                    if (self)
                        self->context().calendarReload();
                });
                [[fallthrough]];
            }
            case ChangeOutcome::NotArrived:
                showFailureAlert(m_ctx.host(), afterText ? textSentButText(textSentTo, action, answer)
                                                         : writeNotKnownText(action, answer));
                return;
            // An accepted mark triggers a full calendar reload rather than a single day's refresh.
            case ChangeOutcome::Done:
                m_ctx.calendarReload();
                return;
            }
        });
}

void StatusActions::smsConfirmationItem(const CaseHoraire &record, const QString &)
{
    // The entry id argument is unused; only the record reaches runTextItem.
    runTextItem(SmsItem::Confirmation, record);
}

void StatusActions::smsSoinsTerminesItem(const CaseHoraire &record, const QString &)
{
    runTextItem(SmsItem::SoinsTermines, record);
}

// Fills an SmsItemRun with the same account-key fallback as desk(). runSmsItem then drives the
// read, the question, the text and the status through these callbacks, on the route chosen by the
// account type.
void StatusActions::runTextItem(SmsItem item, const CaseHoraire &shown, std::function<void(const CaseHoraire &)> landed)
{
    QWidget *host = m_ctx.host();
    SmsItemRun run;
    run.context = this;
    run.accountKey = m_ctx.state().accountKey.isEmpty() ? m_ctx.globalLicenceKey() : m_ctx.state().accountKey;
    run.param = m_ctx.state().paramApp;
    run.toast = [host](const QString &text) { textToast(host, text); };
    run.failure = [host](const QString &text) { showFailureAlert(host, text); };
    const QPointer<StatusActions> self(this);
    // Each status request from the run becomes a fresh StatusChange carrying the text outcome and
    // `landed`. It is dropped when this screen no longer exists.
    run.sendStatus = [self, landed](const CaseHoraire &record, const QString &idStatut, const QString &textSentTo,
                                    const QString &textNotSent) {
        if (!self)
            return;
        StatusChange change = statusChangeOf({record}, idStatut);
        change.textSentTo = textSentTo;
        change.textNotSent = textNotSent;
        change.landed = landed;
        changeStatuses(self->desk(), std::move(change));
    };
    run.reloadDays = [self](const QList<CaseHoraire> &records) {
        if (self)
            self->reloadStoredDays(records);
    };
    // The desk is built now, but its reloadDays still checks the QPointer whenever it is called
    // later.
    run.desk = desk();
    run.confirm = [host](const QString &question, std::function<void()> send) {
        confirmAnotherText(host, question, std::move(send));
    };
    ::runSmsItem(run, item, smsRoute(m_ctx.state().typeCompte, item), shown);
}

void StatusActions::rappelItem(const CaseHoraire &record, int reminderMode)
{
    const QString idAnimal = shownText(record.idAnimal);
    // Cancelling posts the mark straight away: no text, no read-back, no question.
    if (reminderMode == kReminderCancel) {
        updateAnimalRappel(idAnimal, kReminderCancel);
        return;
    }
    // Any mode other than kReminderCancel or kReminderSend does nothing.
    if (reminderMode != kReminderSend)
        return;
    const SmsRoute route = smsRoute(m_ctx.state().typeCompte, SmsItem::Rappel);
    // The text is built before anything is read or sent, so a missing text stops the whole action.
    const std::optional<QString> message = itemText(m_ctx.state(), SmsItem::Rappel, route, record);
    if (!message) {
        // Marking the reminder as sent without a text would lose it.
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    // The reminder is marked as sent once its text went out.
    const QPointer<StatusActions> self(this);
    const QString clientName = smsClientName(record);
    QWidget *host = m_ctx.host();
    // Keyed by animal, so a reminder remembered for one appointment counts for every appointment
    // of that animal.
    const QStringList keys{SentTexts::animalKey(idAnimal)};
    std::function<void()> send;
    if (route == SmsRoute::WebService) {
        // On the web route, the text is sent first and the mark posted only from its `sent`
        // callback, with the client name, so a failed mark says the text went out.
        send = [self, record, keys, idAnimal, clientName] {
            if (self) {
                self->sendSmsRappel(record, keys, [self, idAnimal, clientName] {
                    if (self)
                        self->updateAnimalRappel(idAnimal, kReminderSend, clientName);
                });
            }
        };
    } else {
        // Handed to the device's link, the text is the user's to send: it counts
        // as sent, and the next press on this desk asks first.
        send = [self, host, record, keys, idAnimal, message = *message] {
            // The success callback remembers the keys even when the screen is gone; only the mark
            // needs `self`.
            sendDeviceSms(shownText(record.telCell), message, [host](const QString &text) { showFailureAlert(host, text); },
                          [self, keys, idAnimal] {
                              SentTexts::remember(keys);
                              if (self)
                                  self->updateAnimalRappel(idAnimal, kReminderSend);
                          });
        };
    }
    // Another desk may have sent it since the calendar read it, by either route:
    // the animal and its reminder are read again first.
    readReminderAgain(
        this, desk().accountKey, idAnimal, shownText(record.idCaseHoraire).trimmed(), true,
        [host](const QString &text) { showFailureAlert(host, text); },
        [self, host, clientName, send](bool sentAlready) {
            // Called once the animal and its reminder were read back. Not sent yet goes straight
            // to `send`; already sent reloads the calendar, then asks before sending again through
            // the same `send`.
            if (!self)
                return;
            if (!sentAlready) {
                send();
                return;
            }
            // The calendar shows the reminders as they are stored.
            self->context().calendarReload();
            confirmAnotherText(host, anotherTextQuestion(clientName), send);
        });
}

bool StatusActions::groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList)
{
    // An unknown label returns false without any dialog, so the caller can try other handlers.
    const std::optional<GroupStatusItem> item = groupStatusItemFor(label);
    if (!item)
        return false;
    // Ids are parsed from entryIdList before the dialog opens and captured by value with the
    // record.
    const QStringList ids = groupEntryIds(entryIdList);
    showConfirmDialog(m_ctx.host(), item->title, kGroupQuestion, kDialogBlue, kGroupCancelText, item->confirmText,
                      [this, item = *item, ids, record] {
                          const QString telCell = shownText(record.telCell);
                          std::optional<QString> message;
                          SmsRoute route = SmsRoute::WebService;
                          // For text items, a missing phone number gives a toast and a missing
                          // text an alert. Both are checked before an empty id list, which simply
                          // does nothing.
                          if (item.sms) {
                              if (telCell.isEmpty()) {
                                  textToast(m_ctx.host(), kNoCellNumber);
                                  return;
                              }
                              route = smsRoute(m_ctx.state().typeCompte, *item.sms);
                              // kGroupAnimalText stands in for the animal name, since the text
                              // covers several appointments.
                              message = itemText(m_ctx.state(), *item.sms, route, record, kGroupAnimalText);
                              if (!message) {
                                  showFailureAlert(m_ctx.host(), kMessageUnavailable);
                                  return;
                              }
                          }
                          if (ids.isEmpty())
                              return;
                          // Status-only items skip the read-back here and go straight to
                          // updateStatuts.
                          if (!item.sms) {
                              updateStatuts(ids, item.idStatut);
                              return;
                          }
                          // The group's statuses say that its text went out: they follow it.
                          // Its appointments are read again first: none cancelled elsewhere
                          // is texted about, and the text goes to the client as stored now.
                          const QPointer<StatusActions> self(this);
                          QWidget *host = m_ctx.host();
                          // What the calendar shows of the ids. When none is found, the menu's
                          // record alone is handed to the read.
                          const QList<CaseHoraire> shown = shownRecords(ids);
                          actOnStoredAppointments(
                              this, m_ctx.globalLicenceKey(), ids, QString::fromUtf8(kNoTextSent),
                              [self, host, shown](const QString &text, bool readFailed) {
                                  // The failure alert always shows; the days are reloaded only
                                  // when the read succeeded but found something to report.
                                  showFailureAlert(host, text);
                                  // What the calendar shows of them is what is stored.
                                  if (self && !readFailed)
                                      self->reloadStoredDays(shown);
                              },
                              [self, item, route, record](const QStringList &live, const StoredAppointments &stored) {
                                  // One of them stored as texted already: the text went from
                                  // another desk or phone, and another is asked about first.
                                  bool sentElsewhere = false;
                                  // `live` holds the ids still stored. For example, live {12, 15}
                                  // with 15 already stored at item.idStatut sets sentElsewhere,
                                  // reloads both days and leads to a question before the text.
                                  QList<CaseHoraire> records;
                                  for (const QString &id : live) {
                                      sentElsewhere = sentElsewhere
                                          || shownText(stored.value(id).idStatut).trimmed() == item.idStatut;
                                      records.append(stored.value(id));
                                  }
                                  if (!self)
                                      return;
                                  if (sentElsewhere)
                                      self->reloadStoredDays(records);
                                  // The text goes to the first live appointment as stored, falling
                                  // back to the menu's record when the stored map lacks it.
                                  self->sendGroupText(*item.sms, item.idStatut, route,
                                                      stored.value(live.first(), record), records, sentElsewhere);
                              },
                              shown.isEmpty() ? QList<CaseHoraire>{record} : shown);
                      });
    return true;
}

void StatusActions::sendGroupText(SmsItem sms, const QString &idStatut, SmsRoute route, const CaseHoraire &record,
                                  const QList<CaseHoraire> &records, bool sentElsewhere)
{
    // Trimmed ids of the records read back; the first one becomes the text's idCaseHoraire.
    QStringList ids;
    for (const CaseHoraire &stored : records)
        ids.append(shownText(stored.idCaseHoraire).trimmed());
    // The phone and text are checked again against the stored record, which may differ from the
    // one checked before the read.
    const QString telCell = shownText(record.telCell);
    if (telCell.isEmpty()) {
        textToast(m_ctx.host(), kNoCellNumber);
        return;
    }
    const std::optional<QString> text = itemText(m_ctx.state(), sms, route, record, kGroupAnimalText);
    if (!text) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    const QString message = *text;
    const QPointer<StatusActions> self(this);
    const QString clientName = smsClientName(record);
    // On the device route, statuses follow the device link's success callback. It returns before
    // the remembered-text check and without textSentTo or keys.
    if (route == SmsRoute::Device) {
        QWidget *host = m_ctx.host();
        sendDeviceSms(telCell, message, [host](const QString &text) { showFailureAlert(host, text); },
                      [self, ids, idStatut] {
                          if (self)
                              self->updateStatuts(ids, idStatut);
                      });
        return;
    }
    QStringList keys;
    // One key per appointment, so SentTexts tracks each appointment of the group separately.
    for (const QString &id : ids)
        keys.append(SentTexts::appointmentKey(id));
    // The statuses follow the text, for the appointments as read before it.
    auto statusesAfter = [self, records, idStatut](const QString &textSentTo, const QString &textNotSent) {
        if (!self)
            return;
        StatusChange change = statusChangeOf(records, idStatut);
        change.textSentTo = textSentTo;
        change.textNotSent = textNotSent;
        changeStatuses(self->desk(), std::move(change));
    };
    // An accepted text changes the statuses with the client's name as textSentTo, so a later
    // failure says the text went out.
    auto sendStatuses = [statusesAfter, clientName] { statusesAfter(clientName, QString()); };
    // The care is finished whatever becomes of its text.
    auto careFinished = [statusesAfter](const QString &textNotSent) { statusesAfter(QString(), textNotSent); };
    // A confirmation gets no `notSent`, so a failed confirmation shows its alert and leaves the
    // statuses unchanged.
    auto send = [self, sms, record, ids, telCell, clientName, sendStatuses, keys, careFinished] {
        if (!self)
            return;
        if (sms == SmsItem::Confirmation)
            self->sendSmsConfirmationV2(record, ids.first(), telCell, kGroupAnimalText, sendStatuses, keys);
        else
            self->sendSmsSoinsTerminesV2(ids.first(), telCell, kGroupAnimalText, clientName, sendStatuses, keys,
                                         careFinished);
    };
    // Asks first when a record was stored with the status already, or when this desk remembers any
    // of the keys; otherwise sends at once.
    if (sentElsewhere || SentTexts::anyRemembered(keys))
        confirmAnotherText(m_ctx.host(), anotherTextQuestion(clientName), send);
    else
        send();
}
