#pragma once

// What the scripts of the weekly schedule templates share: the account's
// templates in the order the lists show them, the slots of one template, the
// groomers a request names ("1001" is every groomer) and the writing of one
// template's day into a groomer's calendar.

#include "slotWrites.h"

#include <QJsonArray>

namespace ScheduleTemplates {

// Every template of the account, by name.
QJsonArray templateRows(const StandinStore &store, qint64 account);

// The slots of one template of the account, in their order.
QJsonArray itemRows(const StandinStore &store, qint64 account, qint64 idModeleHoraire);

// A positive whole id of a form, or nothing.
std::optional<qint64> positiveId(const QString &text);

// The groomers of "idToiletteur": the one it names, or every groomer of the
// account for "1001"; nothing when it names none.
std::optional<QList<SlotWrites::Groomer>> groomersOf(const StandinStore &store, qint64 account, const QString &id);

// The kinds of slot that the removal of a range takes away: the grey ones, not
// the appointments, money lines, reminders, day notes and offered slots.
extern const QString kGreySlotCondition;

} // namespace ScheduleTemplates
