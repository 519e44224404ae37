#pragma once

#include <functional>

class QThreadPool;

// The threads of the program's long work: reading and converting large
// answers, letting go of the lists they replace. Qt's painting hands parts of
// large fills to the global pool and waits for them, so work of ours there
// would hold up the interface thread's paints.
QThreadPool *workerPool();

// Hands a task to the workers; once they are stopped, runs it on the calling
// thread.
void runOnWorkers(std::function<void()> task);

// Whether the workers take no more work: the program is quitting.
bool workersStopped();

// Stops handing work to the workers and waits until they are done with what
// they hold. The program calls it when it quits, before its application object
// and the static objects that the work may use go.
void stopWorkers();
