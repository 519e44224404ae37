#include "utils/workerThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> g_stopped{false};

} // namespace

QThreadPool *workerPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setObjectName(QStringLiteral("workers"));
        threads->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        // Waited for at the application's end, in every program: the first
        // thing the application object's destruction does, while the static
        // objects that the tasks read are still there.
        qAddPostRoutine(stopWorkers);
        return threads;
    }();
    return pool;
}

void runOnWorkers(std::function<void()> task)
{
    if (workersStopped()) {
        task();
        return;
    }
    workerPool()->start([task = std::move(task)] {
        if (!workersStopped())
            task();
    });
}

bool workersStopped()
{
    return g_stopped.load();
}

void stopWorkers()
{
    g_stopped.store(true);
    // A conversion waits for the parts of its answer that it hands to the
    // readers' threads: waiting for the workers waits for those too.
    workerPool()->waitForDone();
}
