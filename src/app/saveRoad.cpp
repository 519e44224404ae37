#include "app/saveRoad.h"

#include "app/laterSaveResend.h"
#include "app/pendingWrites.h"
#include "platform/appSettings.h"
#include "platform/clock.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QTimer>

using FixedTexts::s;

namespace {

const QString *valueOf(const QList<std::pair<int, QString>> &values, int field)
{
    for (const auto &value : values) {
        if (value.first == field)
            return &value.second;
    }
    return nullptr;
}

void setValue(QList<std::pair<int, QString>> &values, int field, const QString &text)
{
    for (auto &value : values) {
        if (value.first == field) {
            value.second = text;
            return;
        }
    }
    values.append({field, text});
}

// Whether two requests of one creation differ, field by field.
bool requestsDiffer(const FormFields &a, const FormFields &b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return true;
    }
    return false;
}

} // namespace

bool sentAs(const FormFields &sent, const QString &stored, const char *name)
{
    return stored.trimmed() == formValue(sent, QString::fromLatin1(name)).value_or(QString()).trimmed();
}

SaveOutcome readSaveOutcome(const ServiceAnswer &answer)
{
    // Only the service's own 200 answer says what the save did.
    switch (writeOutcome(answer)) {
    case WriteOutcome::Unknown:
        return {SaveOutcome::Kind::Unknown, {}};
    case WriteOutcome::NotArrived:
        return {SaveOutcome::Kind::NoAnswer, {}};
    case WriteOutcome::Answered:
        break;
    }
    const QString *text = &*answer.text;
    switch (saveStatus(*text)) {
    case SaveStatus::Success:
        return {SaveOutcome::Kind::Saved, *text};
    case SaveStatus::Duplicate:
        return {SaveOutcome::Kind::Duplicate, *text};
    case SaveStatus::Failure:
        break;
    }
    return {SaveOutcome::Kind::Refused, *text};
}

SaveRoad::SaveRoad(SaveRoadEditor &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
}

SaveRoad::~SaveRoad() = default;

void SaveRoad::recordLoaded(const QList<std::pair<int, QString>> &values)
{
    // Every field the merge goes over, as the form shows it now; a field whose
    // record value the editor does not tell was loaded as the form shows it.
    m_loadedTexts.clear();
    for (const int field : m_editor.mergedFields())
        m_loadedTexts.append({field, m_editor.fieldText(field)});
    m_loadedValues = m_loadedTexts;
    for (const auto &[field, text] : values)
        setValue(m_loadedValues, field, text);
    m_hasLoaded = true;
}

void SaveRoad::fieldsLoaded(const QList<std::pair<int, QString>> &values)
{
    for (const auto &[field, text] : values) {
        setValue(m_loadedTexts, field, m_editor.fieldText(field));
        setValue(m_loadedValues, field, text);
    }
    m_hasLoaded = true;
}

void SaveRoad::save()
{
    if (!m_view || m_view->closing() || !m_gate.begin())
        return; // one save at a time
    const FormLoad &load = m_editor.formLoad();
    if (load.isLoadFailed()) {
        stop(m_notSavedText);
        return;
    }
    if (!load.isLoaded()) {
        m_gate.end();
        m_view->notice(s(kStillLoadingText));
        Q_EMIT saveEnded();
        return;
    }
    if (!m_editor.formModified() && m_editor.unmodifiedCancels() && !m_unknownSent) {
        close(m_editor.cancelResult());
        return;
    }
    QString refusal;
    const std::optional<FormFields> request = m_editor.saveRequest(&refusal);
    if (!request) {
        stop(refusal);
        return;
    }
    afterValidation(*request);
}

void SaveRoad::afterValidation(const FormFields &request)
{
    const bool reads = m_hasLoaded && (m_editor.creates() ? m_editor.rereadsCreation() : m_editor.rereads());
    if (reads) {
        m_view->setSaving(true);
        m_editor.readStored(this, [this, request](const StoredRecord &stored) {
            m_view->setSaving(false);
            merge(stored, request);
        });
        return;
    }
    afterRead(request);
}

void SaveRoad::afterRead(const FormFields &request)
{
    if (m_editor.creates()) {
        if (m_unknownSent && m_editor.creationLook(request).has_value()) {
            lookForUnknownCreation();
            return;
        }
        if (m_editor.creationLook(request).has_value()) {
            readCandidates(request);
            return;
        }
        send(request, true);
        return;
    }
    send(request, false);
}

void SaveRoad::merge(const StoredRecord &stored, const FormFields &request)
{
    switch (stored.state) {
    case StoredRecord::State::Failed:
        stop(s(kRereadFailedText));
        return;
    case StoredRecord::State::Gone:
        stop(m_editor.goneText());
        if (!m_editor.creates())
            m_view->tellOpener(m_editor.unknownResult(request));
        return;
    case StoredRecord::State::Found:
        break;
    }
    if (!stored.warning.isEmpty()) {
        // Said before anything goes; the save goes on only if the user says so.
        StoredRecord rest = stored;
        rest.warning.clear();
        m_view->ask(stored.warning, {s(kCancel), s(kSaveAnyway)}, [this, rest, request](int button) {
            if (button != 1) {
                m_gate.end();
                Q_EMIT saveEnded();
                return;
            }
            merge(rest, request);
        });
        return;
    }

    // The fields merged one by one, or a group of them together (amounts that
    // add up): each unit is taken whole from one side.
    struct Unit
    {
        int group = -1;
        QList<std::pair<int, QString>> stored; // field, stored text
        bool here = false;
        bool elsewhere = false;
        bool differs = false; // the form now and the store disagree on one of its fields
    };
    QList<Unit> units;
    // Every field as the user left it, before any stored value is written (a
    // field's text may follow another's).
    QList<std::pair<int, QString>> before;
    for (const auto &[field, storedText] : stored.values) {
        if (m_editor.followsOthers(field))
            continue;
        const QString now = m_editor.fieldText(field);
        before.append({field, now});
        const QString *loadedValue = valueOf(m_loadedValues, field);
        const QString *loadedText = valueOf(m_loadedTexts, field);
        const int group = m_editor.mergeGroup(field);
        Unit *unit = nullptr;
        if (group >= 0) {
            for (Unit &u : units) {
                if (u.group == group)
                    unit = &u;
            }
        }
        if (!unit) {
            units.append(Unit{group, {}, false, false, false});
            unit = &units.last();
        }
        unit->stored.append({field, storedText});
        unit->here = unit->here || (loadedText && now != *loadedText);
        unit->elsewhere = unit->elsewhere || (loadedValue && storedText != *loadedValue);
        unit->differs = unit->differs || now != storedText;
    }

    auto takeStored = [this](const Unit &unit) {
        for (const auto &[field, text] : unit.stored)
            m_editor.writeStoredField(field, text);
        for (const auto &[field, text] : unit.stored) {
            setValue(m_loadedValues, field, text);
            setValue(m_loadedTexts, field, m_editor.fieldText(field));
        }
    };
    auto seeStored = [this](const Unit &unit) {
        // The stored values are now the ones seen: a later save asks only of
        // what changes elsewhere after it.
        for (const auto &[field, text] : unit.stored)
            setValue(m_loadedValues, field, text);
    };

    struct Conflict
    {
        int field;
        QString here;
        QString elsewhere;
    };
    QList<Unit> conflicting;
    QList<Conflict> lines;
    for (const Unit &unit : units) {
        if (!unit.elsewhere)
            continue;
        if (!unit.here) {
            // Changed elsewhere only: the stored values, which the form now shows.
            takeStored(unit);
        } else if (unit.differs) {
            conflicting.append(unit);
            for (const auto &[field, text] : unit.stored) {
                const QString now = *valueOf(before, field);
                if (now != text)
                    lines.append({field, now, text});
            }
        } else {
            // Both wrote the same: nothing left to settle.
            seeStored(unit);
        }
    }
    m_view->refresh();
    auto goOn = [this] {
        // The request again, built from the merged form.
        QString refusal;
        const std::optional<FormFields> request = m_editor.saveRequest(&refusal);
        if (!request) {
            stop(refusal);
            return;
        }
        afterRead(*request);
    };
    if (conflicting.isEmpty()) {
        goOn();
        return;
    }
    QString message = m_editor.changedElsewhereText();
    for (const Conflict &conflict : lines) {
        message += QStringLiteral("\n\n") + m_editor.fieldLabel(conflict.field) + QLatin1Char('\n') + s(kHere)
                   + conflict.here + QLatin1Char('\n') + s(kElsewhere) + conflict.elsewhere;
    }
    m_view->ask(message, {s(kCancel), s(kKeepMine), s(kTakeTheirs)},
                [this, conflicting, goOn, takeStored, seeStored](int button) {
                    if (button == 0) {
                        m_gate.end();
                        Q_EMIT saveEnded();
                        return;
                    }
                    for (const Unit &unit : conflicting) {
                        if (button == 2)
                            takeStored(unit);
                        else
                            seeStored(unit);
                    }
                    m_view->refresh();
                    goOn();
                });
}

void SaveRoad::readCandidates(const FormFields &request)
{
    // The records that already look like this creation: after an unknown
    // outcome, none of them is taken for the one it made.
    find(request, [this, request](const FoundRecords &found) {
        if (!found) {
            stop(s(kNoAnswerText));
            return;
        }
        QSet<QString> ids;
        for (const FoundRecord &record : *found)
            ids.insert(record.id);
        m_before = ids;
        m_sends = 0;
        send(request, true);
    });
}

void SaveRoad::lookForUnknownCreation()
{
    const FormFields sent = *m_unknownSent;
    find(sent, [this, sent](const FoundRecords &found) {
        if (!found) {
            // Looked for again at the next save; nothing goes out meanwhile.
            stop(s(kNoAnswerText));
            return;
        }
        for (const FoundRecord &record : *found) {
            if (m_before && m_before->contains(record.id))
                continue;
            // The form as it would go now, before the record is taken: the edits
            // made since the send go out at once as an update of it.
            QString refusal;
            const std::optional<FormFields> now = m_editor.saveRequest(&refusal);
            takeFound(record);
            if (now && requestsDiffer(*now, sent)) {
                const std::optional<FormFields> update = m_editor.saveRequest(&refusal);
                if (update) {
                    send(*update, false);
                    return;
                }
            }
            m_editor.formSaved();
            stop(s(SaveRoad::kCreationFoundText));
            // [pending] The record made is shown by the opener, as after a save
            // (what it reloads after a send of unknown outcome: the days, the list).
            m_view->tellOpener(m_editor.unknownResult(sent));
            return;
        }
        // Not there yet: the first send may still land, so nothing goes out
        // again unless the user says so.
        m_view->ask(s(kNotFoundQuestion), {s(kCancel), s(kSendAgain)}, [this](int button) {
            if (button != 1) {
                m_gate.end();
                Q_EMIT saveEnded();
                return;
            }
            QString refusal;
            const std::optional<FormFields> request = m_editor.saveRequest(&refusal);
            if (!request) {
                stop(refusal);
                return;
            }
            // [pending] The first send stays pending until a send is known.
            send(*request, true);
        });
    });
}

void SaveRoad::find(const FormFields &sent, std::function<void(const FoundRecords &)> done)
{
    const std::optional<CreationLook> look = m_editor.creationLook(sent);
    if (!look) {
        done(std::nullopt);
        return;
    }
    m_view->setSaving(true);
    ServiceClient::instance().post(look->script, look->fields, this, [this, read = look->read, done](const ServiceAnswer &answer) {
        m_view->setSaving(false);
        done(read(answer));
    });
}

void SaveRoad::takeFound(const FoundRecord &record)
{
    if (record.take)
        record.take();
    m_editor.recordMade(record.id);
    m_unknownSent.reset();
    m_before.reset();
    m_sends = 0;
    m_view->refresh();
}

void SaveRoad::send(const FormFields &request, bool creating)
{
    if (creating) {
        ++m_sends;
        m_lastCreation = request;
    }
    const QDateTime left = Clock::now();
    m_view->setSaving(true);
    ServiceClient::instance().post(m_editor.saveScript(), request, this,
                                   [this, request, creating, left](const ServiceAnswer &answer) {
                                       onAnswer(answer, request, creating, left);
                                   });
}

void SaveRoad::onAnswer(const ServiceAnswer &answer, const FormFields &sent, bool creating, const QDateTime &left)
{
    m_view->setSaving(false);
    const SaveOutcome outcome = m_editor.readAnswer(answer);
    // [pending] A later send of a creation or an update whose earlier send
    // may still land: what it may do is watched for.
    if (creating && m_unknownSent
        && (outcome.kind == SaveOutcome::Kind::Saved || outcome.kind == SaveOutcome::Kind::Unknown))
        watchTwins();
    if (!creating && m_unknownUpdate && outcome.kind == SaveOutcome::Kind::Saved)
        watchOlderUpdate(sent);
    switch (outcome.kind) {
    case SaveOutcome::Kind::Saved:
        m_unknownSent.reset();
        if (creating) {
            m_before.reset();
            m_sends = 0;
        }
        if (!m_editor.afterSaved(outcome, sent))
            close(m_editor.savedResult(outcome, sent));
        return;
    case SaveOutcome::Kind::Refused:
    case SaveOutcome::Kind::Duplicate:
        stop(outcome.kind == SaveOutcome::Kind::Refused ? m_editor.refusalText(outcome) : m_editor.duplicateText(outcome));
        return;
    case SaveOutcome::Kind::NoAnswer:
        stop(s(kNoAnswerText));
        return;
    case SaveOutcome::Kind::Unknown:
        onUnknownOutcome(answer, sent, creating, left);
        return;
    }
}

void SaveRoad::onUnknownOutcome(const ServiceAnswer &answer, const FormFields &sent, bool creating,
                                const QDateTime &left)
{
    // [pending] The earliest send of unknown outcome is the one that may land
    // last: it stays pending until the program knows.
    if (creating && m_editor.creationLook(sent) && !m_unknownSent) {
        m_unknownSent = sent;
        m_unknownSentAt = left;
    }
    if (!creating && !m_unknownUpdate)
        m_unknownUpdate = std::pair(sent, left);
    stop(m_editor.unknownOutcomeText(answer));
    m_view->tellOpener(m_editor.unknownResult(sent));
}

void SaveRoad::watchOlderUpdate(const FormFields &later)
{
    const std::optional<RecordRead> read = m_editor.recordRead();
    if (read) {
        PendingWrites::instance().watchUpdate(*read, m_editor.saveScript(), m_unknownUpdate->first, later,
                                              m_unknownUpdate->second, m_view->lastingAlert(),
                                              showAgain(m_editor.unknownResult(later)), &resendLaterSave);
    }
    m_unknownUpdate.reset();
}

void SaveRoad::watchTwins()
{
    // Both sends may land: the look outlives the editor, whose last word this may be.
    const std::optional<CreationLook> look = m_editor.creationLook(m_lastCreation);
    if (!look || !m_before || m_twinsWatched)
        return;
    m_twinsWatched = true;
    PendingWrites::instance().watchTwins(*look, *m_before, m_unknownSentAt, m_view->lastingAlert(),
                                         showAgain(m_editor.unknownResult(m_lastCreation)));
}

std::function<void()> SaveRoad::showAgain(const QString &result) const
{
    const std::function<void(const QString &)> opener = m_view->lastingOpener();
    if (!opener)
        return {};
    return [opener, result] { opener(result); };
}

void SaveRoad::stop(const QString &alert)
{
    m_gate.end();
    if (!alert.isEmpty())
        m_view->failureAlert(alert);
    Q_EMIT saveEnded();
}

void SaveRoad::close(const QString &result)
{
    // The gate stays shut: the editor goes.
    m_view->close(result);
}

void SaveRoad::stay()
{
    m_gate.end();
    m_view->refresh();
    Q_EMIT saveEnded();
}

bool storedAnswerIsAbout(const ServiceAnswer &answer, const FormFields &fields)
{
    if (!answer.text)
        return false;
    const std::optional<QList<QJsonObject>> objects = jsonObjectArray(*answer.text);
    if (!objects)
        return false;
    if (objects->isEmpty())
        return true;
    for (const auto &field : fields) {
        if (field.first == QLatin1String("license"))
            continue;
        const QJsonValue id = objects->first().value(field.first);
        return id.isString() && id.toString().trimmed() == field.second.trimmed() && !field.second.trimmed().isEmpty();
    }
    return true;
}
