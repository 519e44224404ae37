#include "app/pendingWrites.h"

#include "app/sentValues.h"
#include "utils/utils.h"

#include "platform/appSettings.h"
#include "platform/clock.h"
#include "service/serviceClient.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <optional>

using namespace SentValues;
using FixedTexts::s;

namespace {

std::chrono::seconds g_landingSpan = std::chrono::minutes(15);

// The least time between two looks brought by reads of the program: a
// calendar's load is several reads in a row.
constexpr auto kLeastBetweenLooks = std::chrono::seconds(2);

} // namespace

struct PendingWrites::Watch
{
    enum class Kind { Twins, Update } kind = Kind::Twins;
    QDateTime until;
    std::function<void(const QString &)> say;
    std::function<void()> showAgain; // what lies beneath loads again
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
    std::function<void(const LaterSave &)> resend;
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
                               std::function<void(const QString &)> say, std::function<void()> showAgain)
{
    auto watch = std::make_shared<Watch>();
    watch->kind = Watch::Kind::Twins;
    watch->until = firstSent.addSecs(landingSpan().count());
    watch->say = std::move(say);
    watch->look = look;
    watch->before = before;
    watch->showAgain = std::move(showAgain);
    add(watch);
}

void PendingWrites::watchUpdate(const RecordRead &read, const QString &script, const FormFields &older,
                                const FormFields &later, const QDateTime &olderSent,
                                std::function<void(const QString &)> say, std::function<void()> showAgain,
                                std::function<void(const LaterSave &)> resend)
{
    auto watch = std::make_shared<Watch>();
    watch->kind = Watch::Kind::Update;
    watch->until = olderSent.addSecs(landingSpan().count());
    watch->say = std::move(say);
    watch->read = read;
    watch->script = script;
    watch->older = older;
    watch->later = later;
    watch->showAgain = std::move(showAgain);
    watch->resend = std::move(resend);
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
            // Both are shown where the records lie, whatever closed since.
            if (watch->showAgain)
                watch->showAgain();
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
        // A field the two sends set apart holds the older value again (right
        // away at the first read; since the later save left it, after).
        bool replaced = false;
        for (const auto &[field, laterValue] : watch->later) {
            const QString olderValue = formValue(watch->older, field).value_or(QString());
            if (isAccountKey(field) || same(olderValue, laterValue))
                continue;
            const StoredKey key = storedKeyOf(baseline, field, laterValue, olderValue);
            const std::optional<QString> stored = key.key ? storedText(now, *key.key) : std::nullopt;
            if (!stored || !readsAs(*stored, olderValue) || readsAs(*stored, laterValue))
                continue;
            const std::optional<QString> before = storedText(baseline, *key.key);
            if (first || (before && (readsAs(*before, laterValue) || *before != *stored)))
                replaced = true;
        }
        if (!replaced)
            return;
        end(watch);
        // The later save goes again through the road, over what another desk
        // stored since.
        if (watch->resend)
            watch->resend({watch->read, watch->script, watch->older, watch->later, baseline, watch->say,
                           watch->showAgain});
    });
}
