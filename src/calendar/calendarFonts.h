#pragma once

#include <QString>

// The calendar's typeface: Roboto, whose figures all have the same width, in its
// medium weight (upright and italic). Loaded once, from the system's copy when
// there is one (Debian's fonts-roboto), else from the copy compiled into the
// program's resources. Gives the family name, or an empty text when neither
// could be loaded (the default font is used then).
QString calendarFontFamily();
