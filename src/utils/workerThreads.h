#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <type_traits>
#include <utility>

class QThreadPool;

// The threads of the program's long work: reading and converting large
// answers, letting go of the lists they replace. Qt's painting hands parts of
// large fills to the global pool and waits for them, so work of ours there
// would hold up the interface thread's paints.
//
// Every program that uses them, whatever its main, has them stopped and
// waited for when its application object goes (stopWorkers runs first in the
// application's destruction): no task runs on while the program's static
// objects are destroyed.
QThreadPool *workerPool();

// Hands a task to the workers; once they are stopped, runs it on the calling
// thread. A task handed over before that but not begun when they stop is
// dropped unrun (what it holds is let go of all the same).
void runOnWorkers(std::function<void()> task);

// Runs `work` on `pool` (the workers when none is given) and gives its future.
// Work that has not begun when the workers stop never begins: its future
// gives `whenStopped`.
template<class Work, class Result = std::invoke_result_t<Work &>>
QFuture<Result> startOnWorkers(Work work, Result whenStopped = Result(), QThreadPool *pool = nullptr);

// Whether the workers take no more work: the program is quitting.
bool workersStopped();

// Stops handing work to the workers and waits until they are done with what
// they hold. Runs when the application object goes; a program may call it
// earlier, when it quits, before the objects that the work may use go.
void stopWorkers();

template<class Work, class Result>
QFuture<Result> startOnWorkers(Work work, Result whenStopped, QThreadPool *pool)
{
    return QtConcurrent::run(pool ? pool : workerPool(),
                             [work = std::move(work), whenStopped = std::move(whenStopped)]() mutable -> Result {
                                 if (workersStopped())
                                     return std::move(whenStopped);
                                 return work();
                             });
}
