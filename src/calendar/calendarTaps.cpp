// What a tap or a long press on the calendar does, and the details bar.
#include "calendar/calendarTaps.h"

#include "calendar/calendarEntries.h"
#include "calendar/calendarView.h"
#include "calendar/mainCalendarState.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"

#include <QLocale>

namespace {

// "HH:mm" of a record's date and decimal hours; "00:00" when they cannot be read.
QString recordTime(const RecordText &date, const RecordText &hours)
{
    // Only ConversionError is caught here; any other exception from the parsing or formatting
    // reaches the caller.
    try {
        return getTimePart(getDateTimeFromStrings(date, hours));
    } catch (const ConversionError &) {
        return QStringLiteral("00:00");
    }
}

QString formattedPhone(const RecordText &phone)
{
    // An unformattable phone gives an empty string, so the details line keeps its C or M prefix
    // with nothing after it.
    try {
        return phoneFormat(phone, QStringLiteral("-"));
    } catch (const ConversionError &) {
        return QString();
    }
}

} // namespace

// ---- Tap details ---------------------------------------------------------

CalendarTapDetails CalendarTapDetails::fromHit(const CalendarHit &hit, const CalendarDataSource *source)
{
    CalendarTapDetails tap;
    tap.element = hit.element;
    tap.dateTime = hit.dateTime;
    tap.entryHit = hit.entryHit();
    // Entries are resolved only for a CalendarCaseHoraireDataSource. Any other source, or a null
    // one, fails the cast and leaves the list empty. Indices are taken in the hit's order, so the
    // hit entry stays first.
    if (const auto *entries = dynamic_cast<const CalendarCaseHoraireDataSource *>(source)) {
        const QList<CalendarCaseHoraire> &list = entries->appointments();
        for (int index : hit.entries) {
            if (index >= 0 && index < list.size())
                tap.entries.append(list.at(index));
        }
    }
    // When nothing was resolved, entryHit is cleared, so a tap from fromHit that claims an entry
    // always carries at least one.
    if (tap.entries.isEmpty())
        tap.entryHit = false;
    return tap;
}

CalendarTapDetails CalendarTapDetails::emptyPlace(const QDateTime &dateTime, CalendarElement element)
{
    CalendarTapDetails tap;
    tap.element = element;
    tap.dateTime = dateTime;
    return tap;
}

CalendarTapDetails CalendarTapDetails::onEntry(const CalendarCaseHoraire &entry, const QDateTime &dateTime)
{
    CalendarTapDetails tap;
    tap.element = CalendarElement::Entry;
    // A null or invalid dateTime falls back to the entry's own start.
    tap.dateTime = dateTime.isValid() ? dateTime : entry.from;
    tap.entryHit = true;
    tap.entries = {entry};
    return tap;
}

bool CalendarTapDetails::isDayPlace() const
{
    // A time slot that starts at midnight is a time slot, not a day.
    return !entryHit && element != CalendarElement::TimeSlot && dateTime.isValid()
        && dateTime.time().hour() == 0 && dateTime.time().minute() == 0;
}

// ---- Texts of the details bar and the toasts -----------------------------------------------------

QString detailsBarLeftText(const CaseHoraire &record)
{
    QString left;
    left += recordTime(record.dateJour, record.hreDebut) + QStringLiteral(" - ")
        + recordTime(record.dateJour, record.hreFin) + QLatin1Char('\n');
    // C is shown when the main phone equals the mobile one, and M otherwise. The number follows,
    // formatted with '-' as separator.
    left += (record.tel == record.telCell ? QStringLiteral("C") : QStringLiteral("M")) + formattedPhone(record.tel)
        + QLatin1Char('\n');
    left += shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient) + QLatin1Char('\n');
    left += shownText(record.nomAnimal) + QStringLiteral("  ") + shownText(record.nomFr) + QLatin1Char('\n');
    left += QLatin1Char('[') + shownText(record.codeSoins) + QLatin1Char(']') + shownText(record.codeSoinsExtras)
        + QLatin1Char(' ') + getMoneyFormat(record.prixFinal) + QLatin1Char('$');
    return left;
}

QString detailsBarRightText(const CaseHoraire &record)
{
    QString right;
    const QString client = shownText(record.noteClient).trimmed();
    const QString animal = shownText(record.noteAnimal).trimmed();
    const QString rdv = shownText(record.noteRDV).trimmed();
    // Each note appears only when it is non-blank after trimming. The final trim drops the leading
    // newline when the client note is missing, so a lone animal note reads "NA: ...".
    if (!client.isEmpty())
        right += QStringLiteral("NC") + QStringLiteral(": ") + client;
    if (!animal.isEmpty())
        right += QStringLiteral("\nNA") + QStringLiteral(": ") + animal;
    if (!rdv.isEmpty())
        right += QStringLiteral("\nNR") + QStringLiteral(": ") + rdv;
    return right.trimmed();
}

QList<NotificationText> detailsContent(const CaseHoraire &record)
{
    NotificationText left;
    left.text = detailsBarLeftText(record);
    left.pixelSize = 13;
    left.stretch = 1;
    left.alignment = Qt::AlignLeft | Qt::AlignTop;
    NotificationText right;
    right.text = detailsBarRightText(record);
    right.pixelSize = 12;
    // The notes get three times the stretch of the left part, with a font one pixel smaller.
    right.stretch = 3;
    right.alignment = Qt::AlignLeft | Qt::AlignTop;
    return {left, right};
}

QString weekdayToastText(const QDateTime &dateTime)
{
    // The locale is fixed to fr_CA here rather than taken from the calendar settings.
    const QLocale french(QStringLiteral("fr_CA"));
    return french.dayName(dateTime.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
        + getTimePart(dateTime);
}
