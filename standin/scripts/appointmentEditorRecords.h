#pragma once

// What the appointment editor's scripts share: a positive whole-number id of a
// form field, and the answer of a script that fetches one record by its id.

#include "standinServer.h"
#include "standinStore.h"

#include <QString>

#include <optional>

namespace AppointmentEditorRecords {

// The field as a positive whole number, or nothing.
std::optional<qint64> positiveId(const QString &text);

// The account's row of `table` whose `idColumn` is the request's field of the
// same name, as a one-record array; an empty array when there is none or the id
// cannot be read. `table` and `idColumn` are the script's own names, never the
// request's.
StandinResponse recordById(const StandinRequest &request, const StandinStore &store, const QString &table,
                           const QString &idColumn);

} // namespace AppointmentEditorRecords
