/*
 * Serves the current time, or the fixed time a test set with setNow, until reset returns it to the
 * system clock.
 */
#include "platform/clock.h"

#include <optional>

namespace {
std::optional<QDateTime> g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime &fixed)
{
    g_fixed = fixed;
}

void Clock::reset()
{
    g_fixed.reset();
}
