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

// A stored value as text (a number too); none: no such key, or no scalar there.
std::optional<QString> storedText(const QJsonObject &record, const QString &key)
{
    const auto it = record.constFind(key);
    if (it == record.constEnd())
        return std::nullopt;
    if (it->isString())
        return it->toString();
    if (it->isDouble())
        return it->toVariant().toString();
    return std::nullopt;
}

// Whether a stored text reads as a request sent it: the same text, the same
// number, or a moment of which the request sent the day.
bool readsAs(const QString &stored, const QString &sent)
{
    const QString day = sent.trimmed();
    return same(stored, sent) || (!day.isEmpty() && stored.trimmed().startsWith(day + QLatin1Char(' ')));
}

// A stored text written as the request writes it, told from how the request
// wrote the same field's stored text `before`: the day of a moment; a number
// with a decimal point with as many decimals as either has ("15" goes as
// "15.0" where "14.5" went); else as stored.
QString asSent(const QString &stored, const QString &before, const QString &sent)
{
    const QString was = before.trimmed();
    const QString wrote = sent.trimmed();
    if (was != wrote && !wrote.isEmpty() && was.startsWith(wrote + QLatin1Char(' ')))
        return stored.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString text = stored.trimmed();
    bool number = false;
    bool sentNumber = false;
    const double x = text.toDouble(&number);
    wrote.toDouble(&sentNumber);
    const qsizetype sentPoint = wrote.indexOf(QLatin1Char('.'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (!number || !sentNumber || (sentPoint < 0 && point < 0))
        return stored;
    const int decimals = int(qMax(sentPoint < 0 ? 0 : wrote.size() - sentPoint - 1, point < 0 ? 0 : text.size() - point - 1));
    return QString::number(x, 'f', decimals);
}

// Where the record holds what a request's field sent: the key of the same
// name, else the one key whose value reads as the later send wrote it (or as
// the older one did, where the two differ): a request may name a field
// otherwise than the record ("noteClient2" for "note2"). Several keys that
// read alike leave the field unsure: `candidates` names them.
struct StoredKey
{
    std::optional<QString> key;
    QStringList candidates;
};

StoredKey storedKeyOf(const QJsonObject &record, const QString &field, const QString &later, const QString &older)
{
    if (record.contains(field))
        return {field, {field}};
    QStringList candidates;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const std::optional<QString> text = storedText(record, it.key());
        if (!text)
            continue;
        const bool asLater = !later.trimmed().isEmpty() && readsAs(*text, later);
        const bool asOlder = !older.trimmed().isEmpty() && !same(older, later) && readsAs(*text, older);
        if (asLater || asOlder)
            candidates.append(it.key());
    }
    if (candidates.size() == 1)
        return {candidates.first(), candidates};
    return {std::nullopt, candidates};
}

bool isAccountKey(const QString &field)
{
    return field == QLatin1String("license");
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A later save sent again without its editor, through the save road: its form
// is the later request itself, one field per request field; the record as the
// later save left it is what the form was loaded from, and the record read
// again is the road's merge read. A field changed elsewhere since goes out as
// stored now; one that the older send's landing changed counts as changed
// nowhere, so the later value goes again.
class RequestForm : public SaveRoadEditor, public FormLoad
{
public:
    RequestForm(const RecordRead &read, const QString &script, const FormFields &older, const FormFields &later,
                const QJsonObject &baseline)
        : m_read(read)
        , m_script(script)
        , m_older(older)
        , m_fields(later)
        , m_baseline(baseline)
    {
    }

    // The record's values as the later save left them, by field.
    QList<std::pair<int, QString>> baselineValues() const { return valuesOf(m_baseline, false); }

    QString recordId() const override { return QStringLiteral("stored"); }
    bool formModified() const override { return true; }
    FormLoad &formLoad() override { return *this; }
    QList<int> mergedFields() const override
    {
        QList<int> fields;
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            if (!isAccountKey(m_fields.at(i).first))
                fields.append(int(i));
        }
        return fields;
    }
    QString fieldText(int field) const override { return m_fields.value(field).second; }
    void writeStoredField(int field, const QString &text) override
    {
        if (field >= 0 && field < m_fields.size())
            m_fields[field].second = text;
    }
    void editField(int field, const QString &text) override { writeStoredField(field, text); }

    QString saveScript() const override { return m_script; }
    std::optional<FormFields> saveRequest(QString *) override { return m_fields; }

    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override
    {
        ServiceClient::instance().post(m_read.script, m_read.fields, context, [this, done](const ServiceAnswer &answer) {
            const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Require200);
            const std::optional<QList<QJsonObject>> records = text ? jsonObjectArray(*text) : std::nullopt;
            if (!records || !storedAnswerIsAbout(answer, m_read.fields))
                return done({StoredRecord::State::Failed, {}});
            if (records->isEmpty())
                return done({StoredRecord::State::Gone, {}});
            if (unsure(records->first()))
                return done({StoredRecord::State::Failed, {}});
            done({StoredRecord::State::Found, valuesOf(records->first(), true)});
        });
    }

private:
    QString older(int field) const { return formValue(m_older, m_fields.at(field).first).value_or(QString()); }
    QString later(int field) const { return m_fields.at(field).second; }

    // Each field the record holds, written as the request writes it. In the
    // record read now, a value that the older send's landing wrote is taken
    // for the one the later save left (changed by neither side).
    QList<std::pair<int, QString>> valuesOf(const QJsonObject &record, bool now) const
    {
        QList<std::pair<int, QString>> values;
        for (const int field : mergedFields()) {
            const StoredKey key = storedKeyOf(m_baseline, m_fields.at(field).first, later(field), older(field));
            const std::optional<QString> before = key.key ? storedText(m_baseline, *key.key) : std::nullopt;
            const std::optional<QString> stored = key.key ? storedText(record, *key.key) : std::nullopt;
            if (!before || !stored)
                continue;
            const bool landed = now && !same(older(field), later(field)) && readsAs(*stored, older(field))
                && !readsAs(*stored, later(field));
            values.append({field, asSent(landed ? *before : *stored, *before, later(field))});
        }
        return values;
    }

    // Whether a key that another desk changed may be carried by a request
    // field that the record does not tell apart from others: sent again, that
    // field could write over it, so nothing goes.
    bool unsure(const QJsonObject &now) const
    {
        for (const int field : mergedFields()) {
            const StoredKey key = storedKeyOf(m_baseline, m_fields.at(field).first, later(field), older(field));
            if (key.key)
                continue;
            for (const QString &candidate : key.candidates) {
                if (storedText(now, candidate) != storedText(m_baseline, candidate))
                    return true;
            }
        }
        return false;
    }

    RecordRead m_read;
    QString m_script;
    FormFields m_older;
    FormFields m_fields;
    QJsonObject m_baseline;
};

// The road's screen while it sends again without an editor: a question (a
// record changed beside a warning) is not asked, so nothing goes; the end is
// told over whatever is shown, and what lies beneath is asked again.
class ResendView : public SaveRoadView
{
public:
    ResendView(std::function<void(bool saved)> ended)
        : m_ended(std::move(ended))
    {
    }
    void setSaving(bool) override {}
    void failureAlert(const QString &) override {}
    void notice(const QString &) override {}
    void ask(const QString &, const QStringList &, std::function<void(int)> answer) override { answer(0); }
    void close(const QString &) override { m_ended(true); }
    void tellOpener(const QString &) override {}
    std::function<void(const QString &)> lastingAlert() override { return {}; }

private:
    std::function<void(bool)> m_ended;
};

} // namespace

// A later save sent again through the road: its form, its screen, its road,
// which live until its end.
class LaterSaveResend : public QObject
{
public:
    LaterSaveResend(const RecordRead &read, const QString &script, const FormFields &older, const FormFields &later,
                    const QJsonObject &baseline, std::function<void(const QString &)> say,
                    std::function<void()> showAgain, QObject *parent)
        : QObject(parent)
        , m_form(read, script, older, later, baseline)
        , m_view([this](bool saved) { end(saved); })
        , m_road(new SaveRoad(m_form, this))
        , m_say(std::move(say))
        , m_showAgain(std::move(showAgain))
    {
        m_road->setView(&m_view);
        m_road->recordLoaded(m_form.baselineValues());
        connect(m_road, &SaveRoad::saveEnded, this, [this] { end(false); });
    }
    void send() { m_road->save(); }

private:
    void end(bool saved)
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_say)
            m_say(s(saved ? PendingWrites::kOlderLandedText : PendingWrites::kOlderLandedFailedText));
        // What lies beneath shows the record as stored now.
        if (m_showAgain)
            m_showAgain();
        deleteLater();
    }

    RequestForm m_form;
    ResendView m_view;
    SaveRoad *m_road;
    std::function<void(const QString &)> m_say;
    std::function<void()> m_showAgain;
    bool m_ended = false;
};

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
                                std::function<void(const QString &)> say, std::function<void()> showAgain)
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
        auto *resend = new LaterSaveResend(watch->read, watch->script, watch->older, watch->later, baseline,
                                           watch->say, watch->showAgain, this);
        resend->send();
    });
}
