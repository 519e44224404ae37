#pragma once

// A places service for the screen tests: canned predictions, zero results, an
// error or no answer, installed as the process-wide one for its lifetime.
//
//     FakePlaces places({"1000 Rue Sherbrooke O, Montréal, QC, Canada"});
//     QTest::mouseClick(pinButton, Qt::LeftButton);
//     QVERIFY(choosePlace(page, "1000 Rue Sherbrooke O, Montréal, QC, Canada"));

#include "service/placesAutocomplete.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

class FakePlaces : public PlacesAutocomplete
{
public:
    explicit FakePlaces(const QStringList &descriptions = {});
    ~FakePlaces() override;

    // What every later request answers.
    void setAnswer(const PlacesAnswer &answer) { m_answer = answer; }
    void setPredictions(const QStringList &descriptions) { m_answer = PlacesAnswer::predictions(descriptions); }
    void setError(const QString &errorMessage) { m_answer = PlacesAnswer::serviceError(errorMessage); }

    // Held requests wait for answerHeld(), oldest first; others are answered on
    // the next turn of the event loop, as a real answer comes.
    void setHeld(bool held) { m_held = held; }
    // Answers the held request at `index` (the oldest by default) with `answer`.
    bool answerHeld(const PlacesAnswer &answer, int index = 0);
    int heldCount() const { return int(m_pending.size()); }

    // The texts asked, in order.
    QStringList asked;

    void predictions(const QString &text, QObject *context,
                     std::function<void(const PlacesAnswer &)> done) override;

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const PlacesAnswer &)> done;
    };
    PlacesAnswer m_answer;
    bool m_held = false;
    QList<Pending> m_pending;
};

// Chooses the prediction of that description in the open places search of
// `screen`'s window as a user does (it types nothing; it clicks the tile), waiting
// a few seconds for the tile to show. False when no such search or tile shows.
bool choosePlace(QWidget *screen, const QString &description);
