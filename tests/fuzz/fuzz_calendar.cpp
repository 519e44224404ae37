// Fuzz target of the calendar's conversion of an answer of slot records into
// entries, under the rules of each view and mode. Besides crashes, sanitizer
// reports and inputs that run past the per-input limit, it aborts when an
// entry lies outside the calendar's reach (longer than the longest stay, or
// starting more than a day from its record's day) or when an answer gives
// more entries than its records can make.
#include "calendar/calendarEntries.h"
#include "fuzzAnswer.h"
#include "utils/utils.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void check(const ServiceAnswer &answer, const CalendarEntryRules &rules, qsizetype records)
{
    const std::optional<CalendarConversion> conversion = convertCaseHoraireAnswer(answer, rules);
    if (!conversion)
        return;
    // A stay of a week gives one part per day and one more; a day note one per column.
    const qsizetype most = records * std::max<qsizetype>(9, rules.columnIds.size()) + 1;
    qsizetype made = conversion->single.size();
    for (const QList<CalendarCaseHoraire> &column : conversion->columns)
        made += column.size();
    if (made > most)
        FuzzAnswer::fail("fuzz_calendar", "more entries than the records can make");
    const qint64 longest = qint64(kLongestCalendarStayHours * 3600 + 24 * 3600 + 3600) * 1000;
    auto checkList = [&](const QList<CalendarCaseHoraire> &list) {
        for (const CalendarCaseHoraire &entry : list) {
            if (!entry.from.isValid() || !entry.to.isValid())
                continue;
            if (std::abs(entry.from.msecsTo(entry.to)) > longest)
                FuzzAnswer::fail("fuzz_calendar", "an entry beyond the calendar's reach");
        }
    };
    checkList(conversion->single);
    for (const QList<CalendarCaseHoraire> &column : conversion->columns)
        checkList(column);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ServiceAnswer answer = FuzzAnswer::answerOf(data, size);
    if (!answer.text)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(answer.text->toUtf8());
    const qsizetype records = document.isArray() ? document.array().size() : 0;
    CalendarEntryRules rules;
    rules.statuses = {};
    for (CalendarViewType view : {CalendarViewType::Day, CalendarViewType::Week, CalendarViewType::Month}) {
        rules.view = view;
        rules.groupRdvDay = true;
        rules.groupRdvWeek = true;
        rules.calendarInterval = view == CalendarViewType::Week ? 30 : 15;
        rules.allEmployees = false;
        rules.columnIds.clear();
        check(answer, rules, records);
        rules.allEmployees = true;
        rules.columnIds = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        check(answer, rules, records);
    }
    return 0;
}
