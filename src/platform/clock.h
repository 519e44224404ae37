#pragma once

#include <QDateTime>

// The program's clock. Everything that needs "now" asks here so tests can set it.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    static void setNow(const QDateTime &fixed); // tests: the clock stands at this time
    static void reset();
};
