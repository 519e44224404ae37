// The appointment actions that change something on the web service without an
// editor: status changes, the text messages to clients and the reminders, one
// appointment at a time or for a whole group.
#include "calendar/statusActions.h"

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

const QString kLicense = QStringLiteral("license");

// Asks before a second text where one was sent already, the screen perhaps not
// showing it.
void confirmAnotherText(QWidget *host, const QString &question, std::function<void()> send)
{
    showConfirmDialog(host, QString::fromUtf8(kAnotherTextTitle), question, kDialogBlue, kGroupCancelText,
                      QString::fromUtf8(kAnotherTextConfirm), std::move(send));
}

std::optional<QString> itemText(const MainCalendarState &state, SmsItem item, SmsRoute route,
                                const CaseHoraire &record, const std::optional<QString> &animal = {})
{
    return smsItemText(state.paramApp, item, route, record, animal);
}

void postSendSms(StatusActions *screen, const QString &idCaseHoraire, const QString &telCell, const QString &message,
                 SmsItem item, const QString &clientName, std::function<void()> sent)
{
    QWidget *host = screen->context().host();
    ::postSendSms(
        screen, screen->context().state().accountKey, idCaseHoraire, telCell, message, item, clientName,
        [host](const QString &text) { textToast(host, text); },
        [host](const QString &text) { showFailureAlert(host, text); }, std::move(sent));
}

void runSmsItem(StatusActions *screen, SmsItem item, const CaseHoraire &record, const QString &idCaseHoraire)
{
    QWidget *host = screen->context().host();
    SmsItemRun run;
    run.context = screen;
    run.accountKey = screen->context().state().accountKey;
    run.param = screen->context().state().paramApp;
    run.toast = [host](const QString &text) { textToast(host, text); };
    run.failure = [host](const QString &text) { showFailureAlert(host, text); };
    const QPointer<StatusActions> self(screen);
    run.sendStatus = [self, idCaseHoraire](const QString &idStatut, const QString &clientName) {
        if (self)
            self->updateStatuts({idCaseHoraire}, idStatut, clientName);
    };
    run.confirm = [host](const QString &question, std::function<void()> send) {
        confirmAnotherText(host, question, std::move(send));
    };
    ::runSmsItem(run, item, smsRoute(screen->context().state().typeCompte, item), record);
}

// Reloads the appointment's day in the column it was in when the change was sent,
// whatever was tapped since.
void refreshStatusDay(StatusActions *screen, const QString &idCaseHoraire, const QString &day, const QString &groomer)
{
    screen->context().smartRefreshCalendarByDateInterval(idCaseHoraire, day, day, groomer);
}

} // namespace

void StatusActions::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut)
{
    updateStatuts({idCaseHoraire}, idStatut);
}

void StatusActions::updateStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo)
{
    // The day and the column reloaded are those of the appointment now: a tap made
    // while the answer travels must not move the reload elsewhere.
    const QString day = getDatePart(m_ctx.state().lastTappedDate);
    const QString groomer = m_ctx.state().cellEmployeeId;
    // A status that says a text went out follows that text, before which the
    // appointments were read again.
    if (!textSentTo.isEmpty()) {
        postStatuts(ids, idStatut, textSentTo, day, groomer);
        return;
    }
    // Another desk may have cancelled or removed an appointment since the calendar
    // read it: its status stays as stored, and its day is shown as it is now.
    QList<CaseHoraire> known;
    if (m_ctx.state().menuRecord)
        known.append(*m_ctx.state().menuRecord);
    const QPointer<StatusActions> self(this);
    auto leftAlone = [self, day, groomer, first = ids.value(0)](const QString &text, bool readFailed) {
        if (!self)
            return;
        showFailureAlert(self->context().host(), text);
        if (!readFailed)
            refreshStatusDay(self, first, day, groomer);
    };
    actOnStoredAppointments(
        this, m_ctx.globalLicenceKey(), ids, QString::fromUtf8(kStatusLeftAsStored), leftAlone,
        [self, idStatut, day, groomer](const QStringList &live, const StoredAppointments &) {
            if (self)
                self->postStatuts(live, idStatut, QString(), day, groomer);
        },
        known);
}

void StatusActions::postStatuts(const QStringList &ids, const QString &idStatut, const QString &textSentTo,
                                const QString &day, const QString &groomer)
{
    // A group's refusals are told once, and so are its changes that get no answer.
    auto refusalTold = std::make_shared<bool>(false);
    auto failureTold = std::make_shared<bool>(false);
    for (const QString &idCaseHoraire : ids) {
        ServiceClient::instance().post(
            QStringLiteral("updateCaseStatut.php"),
            {{kLicense, m_ctx.state().accountKey},
             {QStringLiteral("idCaseHoraire"), idCaseHoraire},
             {QStringLiteral("idStatut"), idStatut}},
            this,
            [this, idCaseHoraire, day, groomer, refusalTold, failureTold, textSentTo](const ServiceAnswer &answer) {
                QString body;
                switch (actionOutcome(answer, &body)) {
                case ActionOutcome::Refused:
                    if (!*refusalTold) {
                        *refusalTold = true;
                        showFailureAlert(m_ctx.host(), textSentTo.isEmpty()
                                                           ? body
                                                           : textSentButText(textSentTo,
                                                                             QString::fromUtf8(kStatusChangeAction),
                                                                             answer, body));
                    }
                    return;
                case ActionOutcome::Failed:
                    if (!*failureTold) {
                        *failureTold = true;
                        const QString action = QString::fromUtf8(kStatusChangeAction);
                        showFailureAlert(m_ctx.host(), textSentTo.isEmpty()
                                                           ? actionFailureText(action, answer)
                                                           : textSentButText(textSentTo, action, answer));
                    }
                    // A change that may have been made shows the day as it is now,
                    // and once more after the time the change may take to land.
                    if (saveOutcomeUnknown(answer)) {
                        const QPointer<StatusActions> self(this);
                        askAgainAfterUnknownOutcome(this, [self, idCaseHoraire, day, groomer] {
                            if (self)
                                refreshStatusDay(self, idCaseHoraire, day, groomer);
                        });
                    }
                    return;
                case ActionOutcome::Done:
                    break;
                }
                if (!textSentTo.isEmpty())
                    SentTexts::forget({SentTexts::appointmentKey(idCaseHoraire)});
                refreshStatusDay(this, idCaseHoraire, day, groomer);
            });
    }
}

void StatusActions::sendSmsConfirmation(const CaseHoraire &record, std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::Confirmation, SmsRoute::WebService, record);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, shownText(record.idCaseHoraire), shownText(record.telCell), *message, SmsItem::Confirmation,
                smsClientName(record), std::move(sent));
}

void StatusActions::sendSmsSoinsTermines(const CaseHoraire &record, std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::SoinsTermines, SmsRoute::WebService, record);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, shownText(record.idCaseHoraire), shownText(record.telCell), *message, SmsItem::SoinsTermines,
                smsClientName(record), std::move(sent));
}

void StatusActions::sendSmsRappel(const CaseHoraire &record, std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::Rappel, SmsRoute::WebService, record);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, QStringLiteral("0"), shownText(record.telCell), *message, SmsItem::Rappel, smsClientName(record),
                std::move(sent));
}

void StatusActions::sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire,
                                         const QString &telCell, const QString &animal, std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::Confirmation, SmsRoute::WebService, record, animal);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, idCaseHoraire, telCell, *message, SmsItem::Confirmation, smsClientName(record), std::move(sent));
}

void StatusActions::sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell,
                                          const QString &animal, const QString &clientName,
                                          std::function<void()> sent)
{
    const auto message = itemText(m_ctx.state(), SmsItem::SoinsTermines, SmsRoute::WebService, CaseHoraire{}, animal);
    if (!message) {
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    postSendSms(this, idCaseHoraire, telCell, *message, SmsItem::SoinsTermines,
                clientName.isEmpty() ? telCell : clientName, std::move(sent));
}

void StatusActions::updateAnimalRappel(const QString &idAnimal, int reminderMode, const QString &textSentTo)
{
    ServiceClient::instance().post(QStringLiteral("updateAnimalRappel.php"),
                                   {{kLicense, m_ctx.state().accountKey},
                                    {QStringLiteral("idAnimal"), idAnimal},
                                    {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
                                    {QStringLiteral("deltaDate"), reminderDeltaDate(reminderMode)}},
                                   this, [this, idAnimal, textSentTo](const ServiceAnswer &answer) {
                                       // A refusal (the answer whole), another status than 200
                                       // or no answer waits for "OK"; a mark that may have been
                                       // made asks the calendar again, the rest reloads nothing.
                                       const QString action = QString::fromUtf8(kReminderMarkAction);
                                       const bool afterText = !textSentTo.isEmpty();
                                       QString body;
                                       switch (actionOutcome(answer, &body)) {
                                       case ActionOutcome::Refused:
                                           showFailureAlert(m_ctx.host(),
                                                            afterText ? textSentButText(textSentTo, action, answer, body)
                                                                      : body);
                                           return;
                                       case ActionOutcome::Failed:
                                           showFailureAlert(m_ctx.host(),
                                                            afterText ? textSentButText(textSentTo, action, answer)
                                                                      : actionFailureText(action, answer));
                                           if (saveOutcomeUnknown(answer)) {
                                               const QPointer<StatusActions> self(this);
                                               askAgainAfterUnknownOutcome(this, [self] {
                                                   if (self)
                                                       self->context().calendarReload();
                                               });
                                           }
                                           return;
                                       case ActionOutcome::Done:
                                           if (afterText)
                                               SentTexts::forget({SentTexts::animalKey(idAnimal)});
                                           m_ctx.calendarReload();
                                           return;
                                       }
                                   });
}

void StatusActions::smsConfirmationItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    runSmsItem(this, SmsItem::Confirmation, record, idCaseHoraire);
}

void StatusActions::smsSoinsTerminesItem(const CaseHoraire &record, const QString &idCaseHoraire)
{
    runSmsItem(this, SmsItem::SoinsTermines, record, idCaseHoraire);
}

void StatusActions::rappelItem(const CaseHoraire &record, int reminderMode)
{
    const QString idAnimal = shownText(record.idAnimal);
    if (reminderMode == kReminderCancel) {
        updateAnimalRappel(idAnimal, kReminderCancel);
        return;
    }
    if (reminderMode != kReminderSend)
        return;
    const SmsRoute route = smsRoute(m_ctx.state().typeCompte, SmsItem::Rappel);
    const std::optional<QString> message = itemText(m_ctx.state(), SmsItem::Rappel, route, record);
    if (!message) {
        // Marking the reminder as sent without a text would lose it.
        showFailureAlert(m_ctx.host(), kMessageUnavailable);
        return;
    }
    // The reminder is marked as sent once its text went out.
    const QPointer<StatusActions> self(this);
    const QString clientName = smsClientName(record);
    auto markSent = [self, idAnimal, clientName] {
        if (self)
            self->updateAnimalRappel(idAnimal, kReminderSend, clientName);
    };
    if (route == SmsRoute::WebService) {
        const QStringList keys{SentTexts::animalKey(idAnimal)};
        auto send = [self, record, keys, markSent] {
            if (self) {
                self->sendSmsRappel(record, [keys, markSent] {
                    // Until the mark lands, the text is one the calendar may not show.
                    SentTexts::remember(keys);
                    markSent();
                });
            }
        };
        if (SentTexts::anyRemembered(keys))
            confirmAnotherText(m_ctx.host(), anotherTextQuestion(clientName), send);
        else
            send();
    } else {
        QWidget *host = m_ctx.host();
        // Handed to the device's link, the text is the user's to send.
        sendDeviceSms(shownText(record.telCell), *message, [host](const QString &text) { showFailureAlert(host, text); },
                      [self, idAnimal] {
                          if (self)
                              self->updateAnimalRappel(idAnimal, kReminderSend);
                      });
    }
}

bool StatusActions::groupStatusItem(const QString &label, const CaseHoraire &record, const QString &entryIdList)
{
    const std::optional<GroupStatusItem> item = groupStatusItemFor(label);
    if (!item)
        return false;
    const QStringList ids = groupEntryIds(entryIdList);
    showConfirmDialog(m_ctx.host(), item->title, kGroupQuestion, kDialogBlue, kGroupCancelText, item->confirmText,
                      [this, item = *item, ids, record] {
                          const QString telCell = shownText(record.telCell);
                          std::optional<QString> message;
                          SmsRoute route = SmsRoute::WebService;
                          if (item.sms) {
                              if (telCell.isEmpty()) {
                                  textToast(m_ctx.host(), kNoCellNumber);
                                  return;
                              }
                              route = smsRoute(m_ctx.state().typeCompte, *item.sms);
                              message = itemText(m_ctx.state(), *item.sms, route, record, kGroupAnimalText);
                              if (!message) {
                                  showFailureAlert(m_ctx.host(), kMessageUnavailable);
                                  return;
                              }
                          }
                          if (ids.isEmpty())
                              return;
                          if (!item.sms) {
                              updateStatuts(ids, item.idStatut);
                              return;
                          }
                          // The group's statuses say that its text went out: they follow it.
                          // Its appointments are read again first: none cancelled elsewhere
                          // is texted about, and the text goes to the client as stored now.
                          const QPointer<StatusActions> self(this);
                          QWidget *host = m_ctx.host();
                          actOnStoredAppointments(
                              this, m_ctx.globalLicenceKey(), ids, QString::fromUtf8(kNoTextSent),
                              [host](const QString &text, bool) { showFailureAlert(host, text); },
                              [self, item, route, record](const QStringList &live, const StoredAppointments &stored) {
                                  // One of them stored as texted already: the text went from
                                  // another desk or phone, and another is asked about first.
                                  bool sentElsewhere = false;
                                  for (const QString &id : live)
                                      sentElsewhere = sentElsewhere
                                          || shownText(stored.value(id).idStatut).trimmed() == item.idStatut;
                                  if (self)
                                      self->sendGroupText(*item.sms, item.idStatut, route,
                                                          stored.value(live.first(), record), live, sentElsewhere);
                              },
                              {record});
                      });
    return true;
}

void StatusActions::sendGroupText(SmsItem sms, const QString &idStatut, SmsRoute route, const CaseHoraire &record,
                                  const QStringList &ids, bool sentElsewhere)
{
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
    for (const QString &id : ids)
        keys.append(SentTexts::appointmentKey(id));
    auto sendStatuses = [self, ids, keys, clientName, idStatut] {
        // Until its statuses land, the text is one the calendar may not show.
        SentTexts::remember(keys);
        if (self)
            self->updateStatuts(ids, idStatut, clientName);
    };
    auto send = [self, sms, record, ids, telCell, clientName, sendStatuses] {
        if (!self)
            return;
        if (sms == SmsItem::Confirmation)
            self->sendSmsConfirmationV2(record, ids.first(), telCell, kGroupAnimalText, sendStatuses);
        else
            self->sendSmsSoinsTerminesV2(ids.first(), telCell, kGroupAnimalText, clientName, sendStatuses);
    };
    if (sentElsewhere || SentTexts::anyRemembered(keys))
        confirmAnotherText(m_ctx.host(), anotherTextQuestion(clientName), send);
    else
        send();
}
