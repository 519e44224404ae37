#pragma once

// The screen's side of a save road for the model tests: what the road said
// (alerts, passing words, questions), the close with its result and the opener
// asked again, and the answers to give to its questions, in turn.

#include "app/saveRoad.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class SaveViewSpy : public SaveRoadView
{
public:
    // Hands the road's overlay to the model (its loading flag).
    explicit SaveViewSpy(std::function<void(bool)> saving = {})
        : m_saving(std::move(saving))
    {
    }

    void setSaving(bool saving) override
    {
        if (m_saving)
            m_saving(saving);
    }
    void failureAlert(const QString &text) override { alerts.append(text); }
    void notice(const QString &text) override { notices.append(text); }
    void ask(const QString &message, const QStringList &buttons, std::function<void(int)> answer) override
    {
        questions.append(message);
        questionButtons.append(buttons);
        const int button = answers.isEmpty() ? 0 : answers.takeFirst();
        QTimer::singleShot(0, QCoreApplication::instance(), [answer, button] { answer(button); });
    }
    void close(const QString &result) override
    {
        closes.append(result);
        m_closed = true;
    }
    void tellOpener(const QString &result) override { told.append(result); }
    bool closing() const override { return m_closed; }
    std::function<void(const QString &)> lastingAlert() override
    {
        return [words = lasting](const QString &text) { words->append(text); };
    }

    QStringList alerts;
    QStringList notices;
    QStringList questions;
    QList<QStringList> questionButtons;
    QStringList closes;
    QStringList told;
    std::shared_ptr<QStringList> lasting = std::make_shared<QStringList>();
    // The button index each next question gets (none left: 0, the first).
    QList<int> answers;

private:
    std::function<void(bool)> m_saving;
    bool m_closed = false;
};
