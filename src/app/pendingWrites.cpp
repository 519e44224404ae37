#include "app/pendingWrites.h"

#include "platform/appSettings.h"
#include "platform/clock.h"
#include "service/serviceClient.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

std::chrono::seconds g_landingSpan = std::chrono::minutes(15);

// The least time between two looks brought by reads of the program: a
// calendar's load is several reads in a row.
constexpr auto kLeastBetweenLooks = std::chrono::seconds(2);

// Whether a stored text and a sent one say the same ("5" and "5.00" too).
bool same(const QString &a, const QString &b)
{
    if (a.trimmed() == b.trimmed())
        return true;
    bool readA = false;
    bool readB = false;
    const double x = a.trimmed().toDouble(&readA);
    const double y = b.trimmed().toDouble(&readB);
    return readA && readB && x - y <= 0.004 && y - x <= 0.004;
}

std::optional<QString> storedText(const QJsonObject &record, const QString &key)
{
    const auto it = record.constFind(key);
    if (it == record.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

// The key under which the record holds what a request's field sent: the key
// of the same name, else the one key whose value, right after the later save,
// reads as that save sent it (a request may name a field otherwise than the
// record: "noteClient2" for "note2").
std::optional<QString> storedKeyOf(const QJsonObject &baseline, const QString &field, const QString &sent)
{
    if (baseline.contains(field))
        return field;
    if (sent.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QString> found;
    for (auto it = baseline.constBegin(); it != baseline.constEnd(); ++it) {
        if (!it->isString() || !same(it->toString(), sent))
            continue;
        if (found)
            return std::nullopt; // more than one: none is taken
        found = it.key();
    }
    return found;
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

struct PendingWrites::Watch
{
    enum class Kind { Twins, Update } kind = Kind::Twins;
    QDateTime until;
    std::function<void(const QString &)> say;
    bool busy = false;
    QDateTime lastLook; // when a read of the program last brought a look

    // Twins.
    std::optional<CreationLook> look;
    QSet<QString> before;

    // An update.
    RecordRead read;
    QString script;
    FormFields older;
    FormFields later;
    std::optional<QJsonObject> baseline; // the record as stored right after the later save
};

PendingWrites::PendingWrites(QObject *parent)
    : QObject(parent)
{
    connect(&ServiceClient::instance(), &ServiceClient::readAnswered, this, &PendingWrites::onRead);
}

PendingWrites &PendingWrites::instance()
{
    static PendingWrites *writes = new PendingWrites(QCoreApplication::instance());
    return *writes;
}

std::chrono::seconds PendingWrites::landingSpan()
{
    return g_landingSpan;
}

void PendingWrites::setLandingSpan(std::chrono::seconds span)
{
    g_landingSpan = span;
}

QString PendingWrites::twinName(const QString &description, const QString &id)
{
    const QString number = QStringLiteral("n° ") + id;
    if (description.contains(number))
        return description;
    return description.isEmpty() ? number : description + QStringLiteral(", ") + number;
}

void PendingWrites::watchTwins(const CreationLook &look, const QSet<QString> &before, const QDateTime &firstSent,
                               std::function<void(const QString &)> say)
{
    auto watch = std::make_shared<Watch>();
    watch->kind = Watch::Kind::Twins;
    watch->until = firstSent.addSecs(landingSpan().count());
    watch->say = std::move(say);
    watch->look = look;
    watch->before = before;
    add(watch);
}

void PendingWrites::watchUpdate(const RecordRead &read, const QString &script, const FormFields &older,
                                const FormFields &later, const QDateTime &olderSent,
                                std::function<void(const QString &)> say)
{
    auto watch = std::make_shared<Watch>();
    watch->kind = Watch::Kind::Update;
    watch->until = olderSent.addSecs(landingSpan().count());
    watch->say = std::move(say);
    watch->read = read;
    watch->script = script;
    watch->older = older;
    watch->later = later;
    add(watch);
    // The record as the later save left it, from which what lands after is told.
    run(watch);
}

void PendingWrites::add(std::shared_ptr<Watch> watch)
{
    m_watches.append(watch);
    // One time-out after the later send: a send given up then would have been too.
    const int seconds = qMax(1, AppSettings::instance().requestTimeoutSeconds);
    const std::weak_ptr<Watch> weak = watch;
    QTimer::singleShot(std::chrono::seconds(seconds), this, [this, weak] {
        if (const auto alive = weak.lock())
            run(alive);
    });
}

void PendingWrites::end(const std::shared_ptr<Watch> &watch)
{
    m_watches.removeAll(watch);
}

void PendingWrites::onRead(const QString &script)
{
    if (m_ownReads > 0 || m_watches.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<std::shared_ptr<Watch>> watches = m_watches;
    for (const auto &watch : watches) {
        // What lies beneath a creation is the read it is looked for in (the
        // groomer's day, the list); beneath an update, whatever is read again.
        if (watch->kind == Watch::Kind::Twins && watch->look->script != script)
            continue;
        if (watch->lastLook.isValid() && watch->lastLook.secsTo(now) < kLeastBetweenLooks.count())
            continue;
        watch->lastLook = now;
        run(watch);
    }
}

void PendingWrites::lookAgain()
{
    const QList<std::shared_ptr<Watch>> watches = m_watches;
    for (const auto &watch : watches)
        run(watch);
}

void PendingWrites::run(const std::shared_ptr<Watch> &watch)
{
    if (!m_watches.contains(watch) || watch->busy)
        return;
    // Once the first send can no longer land, nothing more is looked for;
    // the update's first read (its baseline) is made whatever the time.
    if (Clock::now() > watch->until && (watch->kind == Watch::Kind::Twins || watch->baseline)) {
        end(watch);
        return;
    }
    watch->busy = true;
    ++m_ownReads;
    const std::weak_ptr<Watch> weak = watch;
    const QString script = watch->kind == Watch::Kind::Twins ? watch->look->script : watch->read.script;
    const FormFields fields = watch->kind == Watch::Kind::Twins ? watch->look->fields : watch->read.fields;
    ServiceClient::instance().post(script, fields, this, [this, weak](const ServiceAnswer &answer) {
        --m_ownReads;
        const auto watch = weak.lock();
        if (!watch)
            return;
        watch->busy = false;
        if (watch->kind == Watch::Kind::Twins) {
            const FoundRecords found = watch->look->read(answer);
            if (!found)
                return;
            QStringList made;
            for (const FoundRecord &record : *found) {
                if (!watch->before.contains(record.id))
                    made.append(twinName(record.description, record.id));
            }
            if (made.size() < 2)
                return;
            end(watch);
            if (watch->say)
                watch->say(s(kTwoMadeText) + made.join(QStringLiteral(" ; ")) + QLatin1Char('.'));
            return;
        }

        // An update: the record as stored now.
        const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Require200);
        const std::optional<QList<QJsonObject>> records = text ? jsonObjectArray(*text) : std::nullopt;
        if (!records)
            return; // looked at again later
        if (records->isEmpty()) {
            end(watch); // removed elsewhere: nothing to send again
            return;
        }
        const QJsonObject now = records->first();
        const bool first = !watch->baseline;
        if (first)
            watch->baseline = now;
        const QJsonObject &baseline = *watch->baseline;
        // A field is read back as it is sent when the record, right after the
        // later save, held it as that save sent it.
        const auto readsAsSent = [&](const QString &key, const QString &sent) {
            const std::optional<QString> stored = storedText(baseline, key);
            return stored && same(*stored, sent);
        };
        bool replaced = false;
        FormFields again = watch->later;
        for (auto &[field, laterValue] : again) {
            const QString olderValue = formValue(watch->older, field).value_or(QString());
            const bool differs = !same(olderValue, laterValue);
            const std::optional<QString> key =
                differs ? storedKeyOf(baseline, field, laterValue) : std::optional<QString>(field);
            const std::optional<QString> stored = key ? storedText(now, *key) : std::nullopt;
            if (!stored)
                continue;
            if (differs) {
                // A field the two sends set apart: the older value is back.
                const bool back = readsAsSent(*key, laterValue)
                    ? same(*stored, olderValue)
                    : (first ? same(*stored, olderValue) : *stored != storedText(baseline, *key).value_or(*stored));
                if (back && !same(*stored, laterValue))
                    replaced = true;
            } else if (!first && readsAsSent(*key, laterValue) && !same(*stored, laterValue)) {
                // Changed by another desk since the later save: it stays.
                laterValue = *stored;
            }
        }
        if (!replaced)
            return;
        end(watch);
        const auto say = watch->say;
        ServiceClient::instance().post(watch->script, again, this, [say](const ServiceAnswer &answer) {
            const bool saved = writeOutcome(answer) == WriteOutcome::Answered
                && saveStatus(*answer.text) == SaveStatus::Success;
            if (say)
                say(s(saved ? kOlderLandedText : kOlderLandedFailedText));
        });
    });
}
