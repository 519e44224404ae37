#pragma once

// A save road over an editor's model, for the model's own tests: its view
// tells what the screen would show through the model's signals (the failure
// alert as alertRequested with "OK", a passing word as toastRequested, the
// close as closeRequested, the opener asked again as outcomeUnknown), and
// keeps the questions it was asked, answered by `answerQuestions` when set.
//
//     m_road = std::make_unique<ModelSaveRoad<Model>>(*model);
//     m_road->road().save();

#include "app/saveRoad.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

template<class Model>
class ModelSaveRoad : public SaveRoadView
{
public:
    explicit ModelSaveRoad(Model &model)
        : m_model(model)
        , m_road(new SaveRoad(model, &model))
    {
        m_road->setView(this);
        QObject::connect(&model, &Model::recordLoaded, m_road,
                         [road = m_road](const QList<std::pair<int, QString>> &values) { road->recordLoaded(values); });
        if constexpr (requires { &Model::partLoaded; })
            QObject::connect(&model, &Model::partLoaded, m_road,
                             [road = m_road](const QList<std::pair<int, QString>> &values) { road->fieldsLoaded(values); });
    }
    ~ModelSaveRoad() override
    {
        if (m_road)
            m_road->setView(nullptr);
    }

    SaveRoad &road() { return *m_road; }

    // The questions asked, and the button that answers them (none: they wait).
    QStringList questions;
    std::optional<int> answerQuestions;
    std::function<void(int)> pendingAnswer;
    QStringList lastingAlerts;

    void setSaving(bool) override {}
    void failureAlert(const QString &text) override
    {
        Q_EMIT m_model.alertRequested(QString(), text, QStringLiteral("OK"));
    }
    void notice(const QString &text) override { Q_EMIT m_model.toastRequested(text); }
    void ask(const QString &message, const QStringList &, std::function<void(int)> answer) override
    {
        questions.append(message);
        if (answerQuestions)
            answer(*answerQuestions);
        else
            pendingAnswer = std::move(answer);
    }
    void close(const QString &result) override { Q_EMIT m_model.closeRequested(result); }
    void tellOpener(const QString &result) override { Q_EMIT m_model.outcomeUnknown(result); }
    std::function<void(const QString &)> lastingAlert() override
    {
        auto alerts = m_lasting;
        return [alerts](const QString &text) { alerts->append(text); };
    }
    QStringList lasting() const { return *m_lasting; }

private:
    Model &m_model;
    QPointer<SaveRoad> m_road;
    std::shared_ptr<QStringList> m_lasting = std::make_shared<QStringList>();
};
