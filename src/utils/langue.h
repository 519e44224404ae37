#pragma once

#include <QString>

// Fixed texts of the user interface.
class Langue
{
public:
    // The pseudo-groomer that stands for all groomers.
    static QString tous();
    // The text that accompanies a shared CSV export.
    static QString exportCSVBody();
};
