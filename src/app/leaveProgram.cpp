#include "app/leaveProgram.h"

#include "app/editorLeave.h"
#include "app/unsavedChangesGuard.h"
#include "widgets/navigation.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

UnsavedChangesGuard *guardOf(const Page *page)
{
    return page->findChild<UnsavedChangesGuard *>(QString(), Qt::FindDirectChildrenOnly);
}

bool holdsUnsavedEdits(const Page *page)
{
    const UnsavedChangesGuard *guard = guardOf(page);
    return guard && guard->isModified();
}

// The open pages above `floor`, the top one first.
QList<Page *> pagesAbove(const Navigator *navigator, const Page *floor)
{
    const QList<Page *> stack = navigator->pages();
    QList<Page *> above;
    for (auto it = stack.crbegin(); it != stack.crend() && *it != floor; ++it)
        above.append(*it);
    return above;
}

// One round of questions, from the top page down; it goes when it ends.
class LeaveRound : public QObject
{
    Q_OBJECT
public:
    LeaveRound(Navigator *navigator, Page *floor, std::function<void()> proceed)
        : QObject(navigator)
        , m_navigator(navigator)
        , m_floor(floor)
        , m_hasFloor(floor != nullptr)
        , m_proceed(std::move(proceed))
    {
    }

    void step()
    {
        // The screen the round was for is gone: nothing to go on with.
        if (m_hasFloor && !m_floor)
            return end();
        const QList<Page *> pages = pagesAbove(m_navigator, m_floor);
        qsizetype asked = 0;
        while (asked < pages.size() && !holdsUnsavedEdits(pages.at(asked)))
            ++asked;
        if (asked == pages.size()) {
            std::function<void()> proceed = std::move(m_proceed);
            end();
            if (proceed)
                proceed();
            return;
        }
        Page *top = pages.first();
        if (asked > 0) {
            const UnsavedChangesGuard *guard = guardOf(top);
            top->closePage(guard ? editorLeaveRule(guard->kind()).unmodifiedResult : std::nullopt);
            QTimer::singleShot(0, this, [this] { step(); });
            return;
        }
        const QPointer<LeaveRound> self(this);
        guardOf(top)->askBeforeLeaving([self](bool left) {
            if (!self)
                return;
            if (left)
                QTimer::singleShot(0, self.data(), [self] { self->step(); });
            else
                self->end();
        });
    }

    bool isOver() const { return m_ended; }

Q_SIGNALS:
    void ended();

private:
    void end()
    {
        m_ended = true;
        deleteLater();
        Q_EMIT ended();
    }

private:
    QPointer<Navigator> m_navigator;
    QPointer<Page> m_floor;
    bool m_hasFloor;
    std::function<void()> m_proceed;
    bool m_ended = false;
};

LeaveRound *openRound(const Navigator *navigator)
{
    for (LeaveRound *round : navigator->findChildren<LeaveRound *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!round->isOver())
            return round;
    }
    return nullptr;
}

class WindowCloseGuard : public QObject
{
    Q_OBJECT
public:
    explicit WindowCloseGuard(Navigator *navigator)
        : QObject(navigator)
        , m_navigator(navigator)
    {
        navigator->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: while the navigator is destroyed, the events of its
        // children still pass here, and it is no navigator any more.
        if (event->type() != QEvent::Close || m_leaving || watched != m_navigator)
            return QObject::eventFilter(watched, event);
        if (!hasUnsavedEditors(m_navigator, nullptr) && !openRound(m_navigator))
            return QObject::eventFilter(watched, event);
        // The window stays until every editor was saved or left.
        event->ignore();
        const QPointer<WindowCloseGuard> self(this);
        leaveOpenEditors(m_navigator, nullptr, [self] {
            if (!self || !self->m_navigator)
                return;
            self->m_leaving = true;
            self->m_navigator->close();
        });
        return true;
    }

private:
    QPointer<Navigator> m_navigator;
    bool m_leaving = false;
};

} // namespace

bool hasUnsavedEditors(const Navigator *navigator, const Page *floor)
{
    if (!navigator)
        return false;
    const QList<Page *> pages = pagesAbove(navigator, floor);
    return std::any_of(pages.cbegin(), pages.cend(), holdsUnsavedEdits);
}

void leaveOpenEditors(Navigator *navigator, Page *floor, std::function<void()> proceed)
{
    if (!navigator) {
        if (proceed)
            proceed();
        return;
    }
    // The questions already on screen are answered first; asking again would
    // stack a second question over the first.
    if (openRound(navigator))
        return;
    auto *round = new LeaveRound(navigator, floor, std::move(proceed));
    round->step();
}

void guardWindowClose(Navigator *navigator)
{
    if (navigator)
        new WindowCloseGuard(navigator);
}

void answerSessionEnd(Navigator *navigator, const std::function<bool()> &mayInteract,
                      const std::function<void()> &cancel)
{
    if (!navigator || (!hasUnsavedEditors(navigator, nullptr) && !openRound(navigator)))
        return;
    if (!mayInteract())
        return;
    // The session manager waits for the answer: the questions run in a loop
    // of their own until the round ends.
    leaveOpenEditors(navigator, nullptr, {});
    const QPointer<Navigator> window(navigator);
    if (LeaveRound *round = openRound(navigator)) {
        QEventLoop loop;
        QObject::connect(round, &LeaveRound::ended, &loop, &QEventLoop::quit);
        QObject::connect(round, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (window && hasUnsavedEditors(window, nullptr))
        cancel();
}

#include "leaveProgram.moc"
