/*
 * Pins TZ to /etc/localtime on Unix systems other than Darwin, and does nothing elsewhere.
 */
#include "platform/localTimeZone.h"

#include <QtGlobal>

#include <ctime>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <cstdlib>
#include <unistd.h>
#endif

void pinSystemTimeZone()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (std::getenv("TZ") != nullptr || ::access("/etc/localtime", R_OK) != 0)
        return;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
#endif
}
