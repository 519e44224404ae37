#include "platform/memoryReturn.h"

#include <cstdlib> // (names the C library, glibc or another)

#ifdef __GLIBC__
#include <malloc.h>
#endif

void handLargeBlocksBackWhenFreed()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}
