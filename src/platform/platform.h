#pragma once

// Which platform the program behaves as. It comes from the build; tests set it
// so that every platform branch runs on Linux.
enum class PlatformKind { Windows, MacOS, Linux, Android, IOS };

class Platform
{
public:
    static PlatformKind current();
    static void setCurrent(PlatformKind kind); // tests
    static void reset();                       // back to the build's platform

    static bool isWindows() { return current() == PlatformKind::Windows; }
    static bool isMacOS() { return current() == PlatformKind::MacOS; }
    static bool isLinux() { return current() == PlatformKind::Linux; }
    static bool isAndroid() { return current() == PlatformKind::Android; }
    static bool isIOS() { return current() == PlatformKind::IOS; }
    static bool isMobile() { return isAndroid() || isIOS(); }

    static PlatformKind buildPlatform();
};
