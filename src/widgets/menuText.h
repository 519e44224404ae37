#pragma once
// A menu entry made from a text of the service or of the user (a groomer, a
// template, a stored query): shown as it is, "&" being no shortcut mark.
#include <QString>

// The tooltip and title of the groomer menus (the calendar's, the editors', the export's).
inline constexpr auto kGroomerMenuText = "Liste des employés";

inline QString menuText(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}
