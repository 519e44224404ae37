#include "app/laterSaveResend.h"

#include "app/saveRoad.h"
#include "app/sentValues.h"
#include "service/serviceClient.h"
#include "utils/utils.h"

#include <QJsonObject>

using namespace SentValues;
using FixedTexts::s;

namespace {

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

} // namespace

void resendLaterSave(const LaterSave &order)
{
    auto *resend = new LaterSaveResend(order.read, order.script, order.older, order.later, order.baseline, order.say,
                                       order.showAgain, &PendingWrites::instance());
    resend->send();
}
