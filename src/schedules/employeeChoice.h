#pragma once

// The groomer a schedule screen opens with: its place in the employee lists.

#include "utils/utils.h"

#include <QString>
#include <QStringList>

// The place of the groomer of id `employeeId` in the employee lists; -1 when
// the id is not listed. A groomer is never found by its name, which may be
// another's.
inline int employeePosition(const QStringList &employeeIds, const QStringList &employeeNames,
                            const QString &employeeId)
{
    const qsizetype byId = employeeId.isEmpty() ? -1 : employeeIds.indexOf(employeeId);
    return byId < employeeNames.size() ? int(byId) : -1;
}
