/*
 * Resolves the platform the program behaves as: the test override when one is set, otherwise the
 * platform fixed at compile time.
 */
#include "platform/platform.h"

#include <optional>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {
// Empty means no override; setCurrent fills it and reset empties it.
std::optional<PlatformKind> g_override;
}

PlatformKind Platform::buildPlatform()
{
#if defined(Q_OS_WIN) || defined(_WIN32)
    return PlatformKind::Windows;
#elif defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
#  if TARGET_OS_IPHONE
    return PlatformKind::IOS;
#  else
    // Apple builds without TARGET_OS_IPHONE count as macOS.
    return PlatformKind::MacOS;
#  endif
#else
    // Any other system counts as Linux.
    return PlatformKind::Linux;
#endif
}

PlatformKind Platform::current()
{
    return g_override ? *g_override : buildPlatform();
}

void Platform::setCurrent(PlatformKind kind)
{
    g_override = kind;
}

void Platform::reset()
{
    g_override.reset();
}
