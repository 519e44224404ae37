#pragma once

// Blocks of 4 MB and more (an answer's text, the lists made from it) are each
// mapped on their own and handed back to the system as soon as they are freed.
// The C library otherwise raises that bound after the first large block is
// freed, up to 32 MB, and keeps the later ones in its heap: a year's answer,
// read and let go, would stay resident; and trimming the heap afterwards holds
// its lock while it works, so that the interface thread's allocations wait.
// Called once at start-up, before any other thread.
void handLargeBlocksBackWhenFreed();
