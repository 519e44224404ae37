#include "utils/workerThreads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool *workerPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setObjectName(QStringLiteral("workers"));
        threads->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return threads;
    }();
    return pool;
}
