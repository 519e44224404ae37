#include "calendar/calendarEntries.h"

#include "service/recordListDecoder.h"
#include "service/serviceClient.h"
#include "utils/hexColor.h"
#include "utils/utils.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kCancelled = QStringLiteral("99");
const QString kAppointment = QStringLiteral("1");
const QString kMoneyLine = QStringLiteral("0");
const QString kReminder = QStringLiteral("-98");
const QString kDayNote = QStringLiteral("-99");

// Why a record is left out, for the load's message.
const char *const kNoColumn = "toiletteur sans colonne";
const char *const kBadKind = "type illisible";
const char *const kBadTimes = "heures illisibles";
const char *const kBadText = "texte incomplet";
const char *const kBadColour = "couleur illisible";
const char *const kOutOfReach = "heures hors du calendrier";

bool is(const RecordText &value, const QString &text)
{
    return value && *value == text;
}

// A "timeFloat" hours text, read as the utility library reads it (point only).
double hoursOf(const RecordText &hours)
{
    if (!hours)
        throw ConversionError(QStringLiteral("no hours"));
    const std::optional<double> value = readDecimalPointOnly(*hours);
    if (!value)
        throw ConversionError(QStringLiteral("not a number: ") + *hours);
    return *value;
}

// A local wall-clock time `minutes` after 00:00 of the day; whole days carry
// into the date (1440 minutes is 00:00 of the next day).
QDateTime dayAt(const QDate &day, int minutes)
{
    const int days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const int rest = minutes - days * 1440;
    return localWallClock(day.addDays(days), QTime::fromMSecsSinceStartOfDay(rest * 60000));
}

int wholeMinutes(double hours)
{
    return int(std::round(hours * 60));
}

// What a record becomes (Part of the conversion's first-match table).
enum class Kind { None, Cancelled, Appointment, PastMidnight, Reminder, MoneyLine, Slot };

// `stage` names what is being read, for the message of a record left out.
Kind classify(const CaseHoraire &record, const char *&stage)
{
    const RecordText &type = record.typeCase;
    const bool cancelled = is(record.idStatut, kCancelled);
    if (is(type, kAppointment)) {
        if (cancelled)
            return Kind::Cancelled;
        stage = kBadTimes;
        const double end = hoursOf(record.hreFin);
        stage = kBadKind;
        return end <= 24 ? Kind::Appointment : Kind::PastMidnight;
    }
    if (is(type, kReminder))
        return Kind::Reminder;
    if (is(type, kMoneyLine))
        return cancelled ? Kind::None : Kind::MoneyLine;
    bool whole = false;
    const qlonglong code = type ? type->toLongLong(&whole) : 0;
    if (!whole)
        throw ConversionError(QStringLiteral("not a kind: ") + type.value_or(QString()));
    if (code >= 0 || cancelled)
        return Kind::None;
    return Kind::Slot;
}


// The text of an appointment that runs past midnight, from `from` to `to`.
QString pastMidnightText(const CaseHoraire &record, const QDateTime &from, const QDateTime &to, CalendarViewType view)
{
    if (view == CalendarViewType::Month)
        return record.toStringSingleLine();
    const QLocale french(QLocale::French, QLocale::Canada);
    const QString stay = french.toString(from, QStringLiteral("d MMM HH:mm")) + QLatin1Char('\n')
        + french.toString(to, QStringLiteral("d MMM HH:mm")) + QLatin1Char('\n');
    // Without the leading time range, which the stay replaces.
    return view == CalendarViewType::Day ? stay + record.toStringLong().mid(13) : stay + record.toStringShort().mid(12);
}

template<class At>
CalendarCaseHoraire groupEntry(const QList<std::shared_ptr<const CaseHoraire>> &records,
                               const QList<StatutInfo> &statuses, At &&dateTimeAt, bool *colourKnown);

// One conversion, record by record.
class Converter
{
public:
    // A conversion of about `records` records, given in parts one after the
    // other (add), then finished.
    Converter(const CalendarEntryRules &rules, qsizetype records)
        : m_rules(rules)
        , m_groups(rules.groups())
    {
        if (m_rules.allEmployees) {
            m_result.columns.resize(m_rules.columnIds.size());
            m_cancelledColumns.resize(m_rules.columnIds.size());
            // Room for about as many entries as records, shared by the columns.
            const qsizetype each = records / std::max<qsizetype>(1, m_rules.columnIds.size()) + 16;
            for (QList<CalendarCaseHoraire> &column : m_result.columns)
                column.reserve(each);
        } else {
            m_result.single.reserve(records);
        }
    }

    void addPart(const std::shared_ptr<const QList<CaseHoraire>> &part)
    {
        const QList<CaseHoraire> &records = *part;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const CaseHoraire &record = records.at(i);
            m_result.lastIdCaseHoraire = record.idCaseHoraire.value_or(QString());
            m_stage = kBadKind;
            try {
                convert(std::shared_ptr<const CaseHoraire>(part, &record));
            } catch (const ConversionError &) {
                skip(record);
            }
        }
    }

    CalendarConversion finish()
    {
        countUncolouredGroup();
        m_result.withoutStatuses = m_rules.statuses.isEmpty();
        stack(m_cancelledSingle, m_result.single);
        for (qsizetype c = 0; c < m_cancelledColumns.size(); ++c)
            stack(m_cancelledColumns[c], m_result.columns[c]);
        return std::move(m_result);
    }

private:
    using Record = std::shared_ptr<const CaseHoraire>;

    const CalendarEntryRules &m_rules;
    const bool m_groups;
    CalendarConversion m_result;
    QList<Record> m_cancelledSingle;
    QList<QList<Record>> m_cancelledColumns;
    const char *m_stage = kBadKind;

    // A local date-time made by the conversion, with its instant, so that
    // durations need not ask the time zone again.
    struct Moment
    {
        QDateTime value;
        qint64 msecs = 0; // since the epoch
    };
    // One date text of the answer: its day, whether the day has one offset
    // from UTC from 00:00 to 24:00 (no clock change), and the date-times made
    // on it so far, by hours text.
    struct Day
    {
        QDate date;
        bool steady = false;
        qint64 midnight = 0; // 00:00 of a steady day, in ms since the epoch
        QHash<QString, Moment> times;
    };
    // The days by date text; the answer comes day by day, so the day last
    // used is kept at hand.
    QHash<QString, Day> m_days;
    QString m_lastDate;
    Day *m_lastDay = nullptr;
    // The wall-clock times of the calendar's hours, by day and minute.
    QHash<qint64, QDateTime> m_wallClock;

    // The grouping memory: the previous appointment entry's start and column,
    // the records of the current group and where its entry lies.
    QDateTime m_groupStart;
    int m_groupColumn = -2;
    QList<Record> m_groupRecords;
    qsizetype m_groupEntry = -1;
    bool m_groupUncoloured = false; // the current group's colour could not be looked up

    // The group that ends counts when its colour could not be looked up.
    void countUncolouredGroup()
    {
        if (std::exchange(m_groupUncoloured, false))
            ++m_result.uncolouredGroups;
    }

    void skip(const CaseHoraire &record)
    {
        if (m_result.skipped++ == 0) {
            m_result.firstSkippedId = record.idCaseHoraire.value_or(QString());
            m_result.firstSkippedReason = QString::fromUtf8(m_stage);
        }
    }

    // The offset from UTC is read once per day: a plain date whose 00:00 and
    // next 00:00 are 24 hours apart at the same offset has no clock change.
    static Day dayOfText(const QString &text)
    {
        Day day;
        if (text.size() != 10)
            return day; // a date with a time of day: every value made in full
        day.date = readServiceDay(text);
        if (!day.date.isValid())
            return day;
        const QDateTime start = localWallClock(day.date, QTime(0, 0));
        const QDateTime end = localWallClock(day.date.addDays(1), QTime(0, 0));
        if (!start.isValid() || !end.isValid() || start.time() != QTime(0, 0) || end.time() != QTime(0, 0)
            || start.date() != day.date)
            return day;
        const qint64 from = start.toMSecsSinceEpoch();
        day.steady = end.toMSecsSinceEpoch() - from == 24LL * 3600 * 1000 && start.offsetFromUtc() == end.offsetFromUtc();
        day.midnight = from;
        return day;
    }

    // A time of a steady day from its hours text, from the day's offset:
    // nothing when the hours do not fall inside the day or the wall clock
    // does not come out as asked (the full way decides then).
    static std::optional<Moment> steadyMoment(const Day &day, const QString &hours)
    {
        const std::optional<double> value = readDecimalPointOnly(hours);
        if (!value)
            return std::nullopt;
        const double minutes = std::round(*value * 60);
        if (!(minutes >= 0 && minutes < 1440))
            return std::nullopt;
        const qint64 msecs = day.midnight + qint64(minutes) * 60000;
        Moment moment{QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime), msecs};
        if (moment.value.date() != day.date
            || moment.value.time() != QTime::fromMSecsSinceStartOfDay(int(minutes) * 60000))
            return std::nullopt;
        return moment;
    }

    // The date-time of a date text and decimal hours, as the utility library
    // makes it; each pair is made once per conversion.
    Moment moment(const RecordText &date, const RecordText &hours)
    {
        if (!date || !hours)
            throw ConversionError(QStringLiteral("no date or hours"));
        if (!m_lastDay || m_lastDate != *date) {
            // (A new day may move the others; only this one is held.)
            auto found = m_days.find(*date);
            if (found == m_days.end())
                found = m_days.insert(*date, dayOfText(*date));
            m_lastDay = &*found;
            m_lastDate = *date;
        }
        const auto found = m_lastDay->times.constFind(*hours);
        if (found != m_lastDay->times.constEnd())
            return *found;
        std::optional<Moment> made;
        if (m_lastDay->steady)
            made = steadyMoment(*m_lastDay, *hours);
        if (!made) {
            const QDateTime value = getDateTimeFromStrings(date, hours);
            made = Moment{value, value.toMSecsSinceEpoch()};
        }
        m_lastDay->times.insert(*hours, *made);
        return *made;
    }

    QDateTime dateTimeAt(const RecordText &date, const RecordText &hours) { return moment(date, hours).value; }

    // dayAt, each day and minute made once per conversion.
    QDateTime wallClock(const QDate &day, int minutes)
    {
        const qint64 key = day.toJulianDay() * 4096 + minutes;
        auto found = m_wallClock.constFind(key);
        if (found == m_wallClock.constEnd())
            found = m_wallClock.insert(key, dayAt(day, minutes));
        return *found;
    }

    QDate dayOf(const CaseHoraire &record) { return dateTimeAt(record.dateJour, QStringLiteral("0")).date(); }

    QList<CalendarCaseHoraire> &listOf(int column)
    {
        return column < 0 ? m_result.single : m_result.columns[column];
    }

    // The list a record's entries go to: its column when all groomers are
    // shown, else the one-groomer calendar.
    int columnFor(const CaseHoraire &record)
    {
        if (!m_rules.allEmployees)
            return -1;
        m_stage = kNoColumn;
        const int column = m_rules.columnOf(record);
        if (column < 0)
            throw ConversionError(QStringLiteral("no column"));
        return column;
    }

    CalendarCaseHoraire entry(const Record &record, QString text, const QDateTime &from, const QDateTime &to,
                              const QColor &colour, bool allDay = false) const
    {
        return CalendarCaseHoraire{std::move(text), from, to, colour, allDay,
                                   record->idCaseHoraire.value_or(QString()), record->typeCase.value_or(QString()),
                                   record, {}};
    }

    // Start and end of the record's day and hours, the end at least 30 minutes
    // after the start at an interval of 30.
    std::pair<QDateTime, QDateTime> times(const CaseHoraire &record)
    {
        m_stage = kBadTimes;
        const Moment from = moment(record.dateJour, record.hreDebut);
        const Moment to = moment(record.dateJour, record.hreFin);
        if (m_rules.calendarInterval == 30 && to.msecs - from.msecs < 30 * 60 * 1000)
            return {from.value, from.value.addSecs(30 * 60)};
        return {from.value, to.value};
    }

    // Start and end kept inside the calendar's hours.
    std::pair<QDateTime, QDateTime> clampedTimes(const CaseHoraire &record)
    {
        auto [from, to] = times(record);
        if (hoursOf(record.hreDebut) < m_rules.calendarStartHour)
            from = wallClock(dayOf(record), wholeMinutes(m_rules.calendarStartHour));
        if (hoursOf(record.hreFin) > m_rules.calendarEndHour)
            to = wallClock(dayOf(record), wholeMinutes(m_rules.calendarEndHour));
        return {from, to};
    }

    QColor colourOf(const CaseHoraire &record)
    {
        m_stage = kBadColour;
        return record.getColor();
    }

    // Times the calendar can show, before anything is made of them: a value
    // of the service's as large as it likes never becomes a part per day.
    void requireTimesWithinReach(const CaseHoraire &record)
    {
        m_stage = kBadTimes;
        const double start = hoursOf(record.hreDebut);
        const double end = hoursOf(record.hreFin);
        m_stage = kOutOfReach;
        if (!calendarTimesWithinReach(start, end))
            throw ConversionError(QStringLiteral("times out of the calendar's reach"));
    }

    void convert(const Record &record)
    {
        const Kind kind = classify(*record, m_stage);
        if (kind != Kind::None)
            requireTimesWithinReach(*record);
        switch (kind) {
        case Kind::None:
            return;
        case Kind::Cancelled: {
            const int column = columnFor(*record);
            (column < 0 ? m_cancelledSingle : m_cancelledColumns[column]).append(record);
            return;
        }
        case Kind::Appointment:
            appointment(record);
            return;
        case Kind::PastMidnight:
            pastMidnight(record);
            return;
        case Kind::Reminder: {
            const auto [from, to] = clampedTimes(*record);
            m_stage = kBadText;
            QString text = requireField(record->descFr, u"descFr") + QStringLiteral(": ")
                + requireField(record->nomAnimal, u"nomAnimal") + QLatin1Char(' ')
                + phoneFormat(record->tel, QStringLiteral("-")) + QLatin1Char('\n');
            const QColor colour = colourOf(*record);
            // Reminders always go to the one-groomer calendar.
            m_result.single.append(entry(record, std::move(text), from, to, colour));
            return;
        }
        case Kind::MoneyLine: {
            const int column = columnFor(*record);
            const auto [from, to] = times(*record);
            m_stage = kBadText;
            QString text = record->toStringShort();
            const QColor colour = colourOf(*record);
            listOf(column).append(entry(record, std::move(text), from, to, colour));
            return;
        }
        case Kind::Slot: {
            const bool dayNote = is(record->typeCase, kDayNote);
            // A day note stands in every column; another slot needs its own.
            const int column = dayNote && m_rules.allEmployees ? -1 : columnFor(*record);
            const auto [from, to] = clampedTimes(*record);
            m_stage = kBadText;
            QString text = entryTextByView(*record, m_rules.view, m_rules.infoAbrege);
            const QColor colour = colourOf(*record);
            const bool allDay = dayNote && m_rules.view != CalendarViewType::Month;
            CalendarCaseHoraire made = entry(record, std::move(text), from, to, colour, allDay);
            if (dayNote && m_rules.allEmployees) {
                for (QList<CalendarCaseHoraire> &list : m_result.columns)
                    list.append(made);
            } else {
                listOf(column).append(std::move(made));
            }
            return;
        }
        }
    }

    void appointment(const Record &record)
    {
        const int column = columnFor(*record);
        const auto [from, to] = times(*record);
        m_stage = kBadText;
        QString text = entryTextByView(*record, m_rules.view, m_rules.infoAbrege);
        const QColor colour = colourOf(*record);
        QList<CalendarCaseHoraire> &list = listOf(column);
        if (m_groups && m_groupEntry >= 0 && from == m_groupStart && column == m_groupColumn) {
            // It joins the group: the group's entry keeps its start, its place
            // and its first record, and takes the rest from the whole group.
            QList<Record> members = m_groupRecords;
            members.append(record);
            m_stage = kBadTimes;
            bool colourKnown = true;
            const CalendarCaseHoraire group = groupEntry(
                members, m_rules.statuses,
                [this](const RecordText &date, const RecordText &hours) { return dateTimeAt(date, hours); }, &colourKnown);
            m_groupUncoloured = !colourKnown;
            CalendarCaseHoraire &shown = list[m_groupEntry];
            shown.eventName = group.eventName;
            shown.idCaseHoraire = group.idCaseHoraire;
            shown.typeCase = group.typeCase;
            shown.background = group.background;
            shown.to = group.to;
            shown.groupRecords = group.groupRecords;
            m_groupRecords = std::move(members);
            return;
        }
        list.append(entry(record, std::move(text), from, to, colour));
        countUncolouredGroup();
        m_groupRecords = {record};
        m_groupEntry = list.size() - 1;
        m_groupStart = from;
        m_groupColumn = column;
    }

    void pastMidnight(const Record &record)
    {
        const int column = columnFor(*record);
        m_stage = kBadTimes;
        const QDateTime from = dateTimeAt(record->dateJour, record->hreDebut);
        const QDateTime to = dateTimeAt(record->dateJour, record->hreFin);
        const int days = int(std::floor(hoursOf(record->hreFin) / 24));
        m_stage = kBadText;
        const QString text = pastMidnightText(*record, from, to, m_rules.view);
        const QColor colour = colourOf(*record);
        const QDate first = from.date();
        const int startMinutes = wholeMinutes(m_rules.calendarStartHour);
        const int endMinutes = wholeMinutes(m_rules.calendarEndHour);
        // One part per day: from the start to the end of the calendar's hours,
        // the calendar's hours of each day between, then from the start of the
        // hours of the last day to the end. A stay that begins after the hours
        // runs to midnight on its first day, one that ends before them runs from
        // midnight on its last, so that both days show it (the calendar widens
        // its hours to hold them).
        QList<std::pair<QDateTime, QDateTime>> parts;
        const QDate last = first.addDays(std::max(days, 1));
        const QDateTime firstEnd = wallClock(first, endMinutes);
        parts.append({from, from < firstEnd ? firstEnd : wallClock(first.addDays(1), 0)});
        for (int i = 1; i < days; ++i)
            parts.append({dayAt(first.addDays(i), startMinutes), dayAt(first.addDays(i), endMinutes)});
        const QDateTime lastStart = wallClock(last, startMinutes);
        parts.append({lastStart < to ? lastStart : wallClock(last, 0), to});
        QList<CalendarCaseHoraire> &list = listOf(column);
        bool drawn = false;
        for (const auto &[partFrom, partTo] : parts) {
            if (partTo <= partFrom)
                continue;
            list.append(entry(record, text, partFrom, partTo, colour));
            drawn = true;
        }
        // A stay that lies wholly outside the hours is still shown once.
        if (!drawn)
            list.append(entry(record, text, from, to, colour));
    }

    // A day's cancellations of one list, one all-day entry per run of records
    // of the same day, after every other entry of the list.
    void stack(const QList<Record> &cancelled, QList<CalendarCaseHoraire> &list)
    {
        const QString *previousDay = nullptr;
        qsizetype last = -1;
        for (const Record &record : cancelled) {
            m_result.lastIdCaseHoraire = record->idCaseHoraire.value_or(QString());
            try {
                m_stage = kBadText;
                const QString block = QStringLiteral("\n==========\n") + requireField(record->prenomClient, u"prenomClient")
                    + QLatin1Char(' ') + requireField(record->nomClient, u"nomClient") + QLatin1Char('\n')
                    + phoneFormat(record->tel, QStringLiteral("-")) + QLatin1Char('\n') + record->toStringShort();
                const QString id = record->idCaseHoraire.value_or(QString()) + QLatin1Char(';');
                const QString &day = requireField(record->dateJour, u"dateJour");
                if (previousDay && *previousDay == day && last >= 0) {
                    list[last].eventName += block;
                    list[last].idCaseHoraire += id;
                    list[last].groupRecords.append(record);
                } else {
                    m_stage = kBadTimes;
                    const QDateTime from = dateTimeAt(record->dateJour, record->hreDebut);
                    const QDateTime to = dateTimeAt(record->dateJour, record->hreFin);
                    list.append(CalendarCaseHoraire{QStringLiteral("Annulation") + block + QLatin1Char('\n'), from, to,
                                                    QColor::fromRgba(kCancellationStackColour), true, id,
                                                    CalendarEntryKind::cancellationStack, record, {record}});
                    last = list.size() - 1;
                }
                previousDay = &day;
            } catch (const ConversionError &) {
                skip(*record);
            }
        }
    }
};

// The day of an entry as a view on its record's date, or empty.
QStringView recordDay(const CalendarCaseHoraire &entry)
{
    if (!entry.caseHoraire || !entry.caseHoraire->dateJour || entry.caseHoraire->dateJour->size() < 10)
        return {};
    return QStringView(*entry.caseHoraire->dateJour).left(10);
}

} // namespace

bool calendarTimesWithinReach(double startHours, double endHours)
{
    return startHours >= 0 && startHours < 24 && endHours >= startHours
        && endHours - startHours <= kLongestCalendarStayHours;
}

bool CalendarEntryRules::groups() const
{
    return (groupRdvDay && view == CalendarViewType::Day) || (groupRdvWeek && view == CalendarViewType::Week);
}

int CalendarEntryRules::columnOf(const CaseHoraire &record) const
{
    // By the id alone: a first name may be several groomers'.
    return record.idToiletteur ? int(columnIds.indexOf(*record.idToiletteur)) : -1;
}

CalendarConversion convertCaseHoraireList(const std::shared_ptr<const QList<CaseHoraire>> &records,
                                          const CalendarEntryRules &rules)
{
    if (!records) {
        CalendarConversion none;
        if (rules.allEmployees)
            none.columns.resize(rules.columnIds.size());
        return none;
    }
    Converter converter(rules, records->size());
    converter.addPart(records);
    return converter.finish();
}

std::optional<CalendarConversion> convertCaseHoraireAnswer(const ServiceAnswer &given,
                                                           const CalendarEntryRules &rules)
{
    if (!given.answered || given.timedOut)
        return std::nullopt;
    ServiceAnswer answer = given;
    // A large answer is read in parts side by side, each converted as soon as
    // it and those before it are read.
    if (const std::optional<QByteArray> utf8 = RecordListDecoder::answerUtf8(answer)) {
        static const std::vector<std::string> keys = RecordListDecoder::utf8Keys<CaseHoraire>(CaseHoraire::fields());
        std::vector<RecordListDecoder::ListSink<CaseHoraire>> sinks;
        RecordListDecoder::PartReading reading(*utf8, keys, RecordListDecoder::kPartBytes);
        for (qsizetype i = 0; i < reading.count(); ++i)
            sinks.emplace_back(CaseHoraire::fields());
        reading.start([&sinks](qsizetype part) -> RecordListDecoder::Sink & { return sinks[size_t(part)]; });
        Converter converter(rules, utf8->size() / 1000);
        bool read = true;
        for (qsizetype i = 0; i < reading.count() && read; ++i) {
            read = reading.wait(i);
            if (read)
                converter.addPart(std::make_shared<const QList<CaseHoraire>>(std::move(sinks[size_t(i)].records)));
        }
        if (read)
            return converter.finish();
        // A cut fell inside a text or a value: the answer in one part.
        if (reading.count() > 1) {
            if (std::optional<QList<CaseHoraire>> records = fastRecordList<CaseHoraire>(*utf8, utf8->size()))
                return convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(std::move(*records)), rules);
        }
    }
    // The plain reader decides, from the decoded text.
    decodeAnswerText(answer);
    std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    if (!records)
        return std::nullopt;
    return convertCaseHoraireList(std::make_shared<const QList<CaseHoraire>>(std::move(*records)), rules);
}

void retextEntries(QList<CalendarCaseHoraire> &list, CalendarViewType view, bool infoAbrege)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CalendarCaseHoraire &entry = list.at(i);
        // A group or a stack says the same in every view.
        if (!entry.caseHoraire || entry.typeCase == CalendarEntryKind::group
            || entry.typeCase == CalendarEntryKind::clientGroup || entry.typeCase == CalendarEntryKind::cancellationStack)
            continue;
        const CaseHoraire &record = *entry.caseHoraire;
        try {
            const char *stage = kBadKind;
            QString text;
            bool allDay = entry.isAllDay;
            switch (classify(record, stage)) {
            case Kind::Appointment:
                text = entryTextByView(record, view, infoAbrege);
                break;
            case Kind::Slot:
                text = entryTextByView(record, view, infoAbrege);
                allDay = is(record.typeCase, kDayNote) && view != CalendarViewType::Month;
                break;
            case Kind::PastMidnight:
                text = pastMidnightText(record, getDateTimeFromStrings(record.dateJour, record.hreDebut),
                                        getDateTimeFromStrings(record.dateJour, record.hreFin), view);
                break;
            default:
                continue; // the same in every view
            }
            if (text != entry.eventName || allDay != entry.isAllDay) {
                CalendarCaseHoraire &changed = list[i];
                changed.eventName = std::move(text);
                changed.isAllDay = allDay;
            }
        } catch (const ConversionError &) {
            // It converted once with these values: it keeps its text.
        }
    }
}

QString entryTextByView(const CaseHoraire &record, CalendarViewType view, bool infoAbrege)
{
    switch (view) {
    case CalendarViewType::Day:
        return record.toStringLong();
    case CalendarViewType::Week:
        return infoAbrege ? record.toStringShort() : record.toStringLong();
    case CalendarViewType::Month:
        break;
    }
    return record.toStringSingleLine();
}

QColor groupEntryColour(const QList<std::shared_ptr<const CaseHoraire>> &records, bool sameClient,
                        const QList<StatutInfo> &statuses, bool *known)
{
    const auto statusColour = [&statuses](const QString &id) -> std::optional<QColor> {
        const std::optional<StatutInfo> status = findInStatutInfoList(statuses, id);
        if (!status || !status->couleur)
            return std::nullopt;
        try {
            return HexColor(*status->couleur).color();
        } catch (const ConversionError &) {
            return std::nullopt;
        }
    };
    const auto has = [&records](const QString &id) {
        for (const auto &record : records) {
            if (is(record->idStatut, id))
                return true;
        }
        return false;
    };

    std::optional<QColor> colour;
    if (sameClient) {
        // The record of the highest status above 1 (the first of equals).
        const CaseHoraire *highest = nullptr;
        qlonglong highestStatus = 1;
        for (const auto &record : records) {
            bool whole = false;
            const qlonglong status = record->idStatut ? record->idStatut->toLongLong(&whole) : 0;
            if (whole && status > highestStatus) {
                highest = record.get();
                highestStatus = status;
            }
        }
        if (highest) {
            try {
                colour = highest->getColor();
            } catch (const ConversionError &) {
                colour.reset();
            }
        } else {
            colour = statusColour(QStringLiteral("102"));
        }
    } else if (has(QStringLiteral("1"))) {
        colour = statusColour(QStringLiteral("101"));
    } else if (has(QStringLiteral("2"))) {
        colour = statusColour(QStringLiteral("2"));
    } else if (has(QStringLiteral("6"))) {
        colour = statusColour(QStringLiteral("6"));
    } else if (has(QStringLiteral("3"))) {
        colour = statusColour(QStringLiteral("3"));
    } else {
        colour = QColor::fromRgba(kGroupFallbackColour);
    }

    // One status for the whole group: its colour.
    const RecordText &first = records.first()->idStatut;
    bool oneStatus = first.has_value();
    for (const auto &record : records)
        oneStatus = oneStatus && record->idStatut == first;
    if (oneStatus) {
        if (*first == QLatin1String("1"))
            colour = statusColour(sameClient ? QStringLiteral("102") : QStringLiteral("101"));
        else
            colour = statusColour(*first);
    }
    if (known)
        *known = colour.has_value();
    return colour.value_or(QColor::fromRgba(kGroupFallbackColour));
}

namespace {

// The group entry, its date-times made by `dateTimeAt` (as getDateTimeFromStrings makes them).
template<class At>
CalendarCaseHoraire groupEntry(const QList<std::shared_ptr<const CaseHoraire>> &records,
                               const QList<StatutInfo> &statuses, At &&dateTimeAt, bool *colourKnown)
{
    const CaseHoraire &first = *records.first();
    const QDateTime from = dateTimeAt(first.dateJour, first.hreDebut);
    QDateTime to;
    bool sameClient = true;
    QString ids;
    QStringList codes;
    QList<int> counts;
    for (const auto &record : records) {
        const QDateTime end = dateTimeAt(record->dateJour, record->hreFin);
        if (!to.isValid() || end > to)
            to = end;
        sameClient = sameClient && record->idClient == first.idClient;
        ids += record->idCaseHoraire.value_or(QString()) + QLatin1Char(';');
        const QString code = record->codeSoins.value_or(QString());
        const qsizetype at = codes.indexOf(code);
        if (at < 0) {
            codes.append(code);
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    QString lines;
    for (qsizetype i = 0; i < codes.size(); ++i)
        lines += QString::number(counts.at(i)) + QLatin1Char('[') + codes.at(i) + QStringLiteral("]\n");
    const QString times = getTimePart(from) + QLatin1Char('\n') + getTimePart(to) + QLatin1Char('\n');
    QString text;
    if (sameClient)
        text = QStringLiteral("GROUPE CLIENT\n") + times + first.prenomClient.value_or(QString()) + QLatin1Char(' ')
            + first.nomClient.value_or(QString()) + QLatin1Char('\n') + lines;
    else
        text = QStringLiteral("GROUPE\n") + times + lines;
    return CalendarCaseHoraire{text,
                               from,
                               to,
                               groupEntryColour(records, sameClient, statuses, colourKnown),
                               false,
                               ids,
                               sameClient ? CalendarEntryKind::clientGroup : CalendarEntryKind::group,
                               records.first(),
                               records};
}

} // namespace

CalendarCaseHoraire getInfosFromListCaseHoraire(const QList<std::shared_ptr<const CaseHoraire>> &records,
                                                const QList<StatutInfo> &statuses, bool *colourKnown)
{
    return groupEntry(records, statuses, [](const RecordText &date, const RecordText &hours) {
        return getDateTimeFromStrings(date, hours);
    }, colourKnown);
}

int recolourGroupEntries(QList<CalendarCaseHoraire> &list, const QList<StatutInfo> &statuses)
{
    int uncoloured = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CalendarCaseHoraire &entry = list.at(i);
        const bool group = entry.typeCase == CalendarEntryKind::group || entry.typeCase == CalendarEntryKind::clientGroup;
        if (!group || entry.groupRecords.isEmpty())
            continue;
        bool known = true;
        const QColor colour = groupEntryColour(entry.groupRecords, entry.typeCase == CalendarEntryKind::clientGroup,
                                               statuses, &known);
        if (!known)
            ++uncoloured;
        // Written only where it changes: the list keeps its storage otherwise.
        if (colour != entry.background)
            list[i].background = colour;
    }
    return uncoloured;
}

// ---- Partial refresh --------------------------------------------------------

QString entryServiceDay(const CalendarCaseHoraire &entry)
{
    const QStringView day = recordDay(entry);
    return day.isEmpty() ? getDatePart(entry.from) : day.toString();
}

bool isDayNoteEntry(const CalendarCaseHoraire &entry)
{
    return entry.typeCase == kDayNote;
}

bool CalendarRefreshSpan::contains(QStringView serviceDay) const
{
    return serviceDay.compare(QStringView(dateDebut).left(10)) >= 0
        && serviceDay.compare(QStringView(dateFin).left(10)) <= 0;
}

int removeRefreshedEntries(QList<CalendarCaseHoraire> &list, const CalendarRefreshCleaning &cleaning)
{
    if (cleaning.wholeDays.isEmpty() && cleaning.dayNotes.isEmpty() && cleaning.ids.isEmpty())
        return 0;
    const auto goes = [&cleaning](const CalendarCaseHoraire &entry) {
        if (cleaning.ids.contains(entry.idCaseHoraire))
            return true;
        QString fromDay;
        QStringView day = recordDay(entry);
        if (day.isEmpty()) {
            fromDay = getDatePart(entry.from);
            day = fromDay;
        }
        // A day note of another groomer stands in this list too: it stays.
        const bool otherGroomersNote = isDayNoteEntry(entry) && entry.caseHoraire
            && entry.caseHoraire->idToiletteur;
        for (const CalendarRefreshSpan &span : cleaning.wholeDays) {
            if (span.contains(day) && (!otherGroomersNote || *entry.caseHoraire->idToiletteur == span.idToiletteur))
                return true;
        }
        if (isDayNoteEntry(entry) && entry.caseHoraire) {
            for (const CalendarRefreshSpan &span : cleaning.dayNotes) {
                if (span.contains(day) && entry.caseHoraire->idToiletteur == span.idToiletteur)
                    return true;
            }
        }
        return false;
    };
    return int(list.removeIf(goes));
}
