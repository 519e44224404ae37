// A year of appointments for 8 groomers (about 30,000 records, every key of the
// record as the service writes it) decoded into records and converted into
// calendar entries, beside the bare parse of the same bytes by
// QJsonDocument::fromJson. Prints both figures and their ratio, and the share of
// the conversion into entries in the whole answer; asserts no time.
#include "calendar/calendarEntries.h"
#include "platform/localTimeZone.h"
#include "records/casehoraire.h"
#include "service/recordListDecoder.h"
#include "service/serviceClient.h"
#include "yearOfAppointments.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The time of one run of `work`, in milliseconds; what the run makes is
// destroyed after its time is taken.
template<class Work>
double timeOf(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    auto made = work();
    return timer.nsecsElapsed() / 1e6;
}

int entryCount(const CalendarConversion &conversion)
{
    int count = int(conversion.single.size());
    for (const auto &column : conversion.columns)
        count += int(column.size());
    return count;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // The heap keeps what it was given between the runs, as it does in a
    // program that reloads its calendar: no run pays the kernel for fresh
    // pages that an earlier run handed back.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    // As the program does at start-up.
    pinSystemTimeZone();
    QCoreApplication app(argc, argv);
    const YearOfAppointments::Year year = YearOfAppointments::write();
    std::printf("%d records, %.1f MB of JSON, as the service writes them\n", year.records, year.json.size() / 1e6);

    // The answer as the exchange hands it over: the body and its decoded text.
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = year.json;
    answer.text = QString::fromUtf8(year.json);
    const CalendarEntryRules rules = YearOfAppointments::weekOfAllGroomers();
    const QJsonArray parsedArray = QJsonDocument::fromJson(year.json).array();

    // The records the conversion starts from.
    const auto records =
        std::make_shared<const QList<CaseHoraire>>(*recordListAnswer<CaseHoraire>(answer, StatusCheck::Any));
    // Rounds of the four measures one after the other, so that a busy moment of
    // the machine weighs on all of them alike; the best of each is kept. The
    // first round only warms the heap up.
    constexpr int rounds = 10;
    double parse = 1e300, decode = 1e300, convert = 1e300, whole = 1e300, fastDecode = 1e300, fastWhole = 1e300;
    int decoded = 0, entries = 0, skipped = 0;
    for (int round = 0; round <= rounds; ++round) {
        // 1. The bare parse of the bytes.
        const double p = timeOf([&] {
            QJsonDocument document = QJsonDocument::fromJson(year.json);
            decoded = int(document.array().size());
            return document;
        });
        // 2. The records made from the parsed answer (CaseHoraire::fromJson).
        const double d = timeOf([&] {
            auto made = std::make_shared<QList<CaseHoraire>>();
            made->reserve(parsedArray.size());
            for (const QJsonValue &value : parsedArray)
                made->append(*CaseHoraire::fromJson(value.toObject()));
            return made;
        });
        // 3. Their conversion into the entries of the 8 columns.
        const double c = timeOf([&] {
            CalendarConversion conversion = convertCaseHoraireList(records, rules);
            entries = entryCount(conversion);
            skipped = conversion.skipped;
            return conversion;
        });
        // 4. The whole way the calendar goes: the exchange's text read as records
        //    (its UTF-8 copy, the parse, the objects, the records), then converted.
        const double w = timeOf([&] {
            std::optional<QList<CaseHoraire>> list = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
            const auto shared = std::make_shared<const QList<CaseHoraire>>(std::move(*list));
            return convertCaseHoraireList(shared, rules);
        });
        // 5. The fast reader's records, and 6. the whole way with it.
        const double fd = timeOf([&] { return fastRecordParts<CaseHoraire>(answer.body); });
        const double fw = timeOf([&] { return convertCaseHoraireAnswer(answer, rules); });
        if (round == 0)
            continue;
        fastDecode = std::min(fastDecode, fd);
        fastWhole = std::min(fastWhole, fw);
        parse = std::min(parse, p);
        decode = std::min(decode, d);
        convert = std::min(convert, c);
        whole = std::min(whole, w);
    }
    std::printf("bare parse (QJsonDocument::fromJson):     %8.1f ms (%d objects)\n", parse, decoded);
    std::printf("decoding (CaseHoraire::fromJson):         %8.1f ms\n", decode);
    std::printf("conversion into entries:                  %8.1f ms (%d entries, %d left out)\n", convert, entries,
                skipped);
    std::printf("decoding and conversion:                  %8.1f ms, %.2f x the bare parse (goal: below 2)\n",
                decode + convert, (decode + convert) / parse);
    std::printf("the whole answer, text to entries:        %8.1f ms, %.2f x the bare parse\n", whole, whole / parse);
    std::printf("fast reader, text to records (in parts):  %8.1f ms\n", fastDecode);
    std::printf("fast reader, the whole answer:            %8.1f ms, %.2f x the bare parse (goal: at most 0.3)\n",
                fastWhole, fastWhole / parse);
    std::printf("the conversion's share of it:             %8.1f ms of records into entries, %.0f %% of the whole "
                "answer (%.2f x the bare parse)\n",
                convert, 100 * convert / fastWhole, convert / parse);
    return 0;
}
