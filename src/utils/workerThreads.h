#pragma once

class QThreadPool;

// The threads of the program's long work: reading and converting large
// answers, letting go of the lists they replace. Qt's painting hands parts of
// large fills to the global pool and waits for them, so work of ours there
// would hold up the interface thread's paints.
QThreadPool *workerPool();
