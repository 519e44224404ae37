/*
 * Installs itself as the process-wide places service on construction and removes itself on
 * destruction. Each request is recorded in `asked`. It is then either queued while held, for
 * answerHeld() to answer later, or answered on a zero-time timer with the answer set at the moment
 * of the request. choosePlace polls for up to five seconds for a visible tile whose first text
 * matches, and clicks the tile's centre.
 */
#include "fakePlaces.h"

#include "widgets/listDialog.h"
#include "widgets/placesSearch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

FakePlaces::FakePlaces(const QStringList &descriptions)
    : m_answer(PlacesAnswer::predictions(descriptions))
{
    setPlacesAutocompleteForTests(this);
}

FakePlaces::~FakePlaces()
{
    setPlacesAutocompleteForTests(nullptr);
}

void FakePlaces::predictions(const QString &text, QObject *context,
                             std::function<void(const PlacesAnswer &)> done)
{
    asked.append(text);
    // hasContext tells a request made without a context apart from one whose context has since
    // been destroyed. The QPointer is null in both cases, and only the second drops the answer.
    Pending pending{context, context != nullptr, std::move(done)};
    if (m_held) {
        m_pending.append(std::move(pending));
        return;
    }
    // The answer is captured now, so a later setAnswer does not change requests already waiting on
    // the timer.
    QTimer::singleShot(0, QCoreApplication::instance(), [pending = std::move(pending), answer = m_answer] {
        if (pending.hasContext && !pending.context)
            return;
        pending.done(answer);
    });
}

bool FakePlaces::answerHeld(const PlacesAnswer &answer, int index)
{
    if (index < 0 || index >= m_pending.size())
        return false;
    // takeAt removes the request even when its context is gone, so that case still returns true
    // and lowers heldCount().
    const Pending pending = m_pending.takeAt(index);
    if (pending.hasContext && !pending.context)
        return true;
    pending.done(answer);
    return true;
}

bool choosePlace(QWidget *screen, const QString &description)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (PlacesSearch *search = PlacesSearch::openIn(screen)) {
            for (ListTile *tile : search->tiles()) {
                // A tile that matches but is hidden is passed over, and the loop keeps waiting.
                if (tile->texts().value(0) == description && tile->isVisible()) {
                    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(tile->width() / 2, tile->height() / 2));
                    return true;
                }
            }
        }
        // Lets events run for up to 20 ms each round, so the search can open and its tiles can
        // show before the next check.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}
