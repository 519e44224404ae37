#pragma once

// The groomer a schedule screen opens with: its place in the employee lists.

#include "utils/utils.h"

#include <QString>
#include <QStringList>

// The place of the groomer of id `employeeId` named `employeeName`: the id tells
// apart two groomers of one name. Without the id among the ids (or with another
// name at its place), the first employee of that name; -1 when none.
inline int employeePosition(const QStringList &employeeIds, const QStringList &employeeNames,
                            const QString &employeeName, const QString &employeeId)
{
    const qsizetype byId = employeeId.isEmpty() ? -1 : employeeIds.indexOf(employeeId);
    if (byId >= 0 && byId < employeeNames.size() && employeeNames.at(byId) == employeeName)
        return int(byId);
    return findInArrayString(employeeNames, employeeName);
}
