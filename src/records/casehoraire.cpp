/*
 * Reads and writes the service's calendar slots through a 56-entry field table and turns a slot
 * into the calendar's texts and colour. Each text builder picks a layout by typeCase, then reads
 * the fields it shows with requireField, so a missing one throws instead of leaving a gap. Times,
 * prices and colours go through per-thread caches keyed by their source text, which keeps repeated
 * conversions cheap without a lock, since no two threads share a cache.
 */
#include "records/casehoraire.h"

#include "utils/hexColor.h"
#include "utils/utils.h"

#include <QHash>

namespace {

using F = RecordField<CaseHoraire>;

// The writtenBack flag on idRecu is the only one set to false; every other entry is both read and
// written.
constexpr F _fields[] = {
    {u"typeCase", &CaseHoraire::typeCase},
    {u"idCaseHoraire", &CaseHoraire::idCaseHoraire},
    {u"idClient", &CaseHoraire::idClient},
    {u"prenomClient", &CaseHoraire::prenomClient},
    {u"nomClient", &CaseHoraire::nomClient},
    {u"idAnimal", &CaseHoraire::idAnimal},
    {u"nomAnimal", &CaseHoraire::nomAnimal},
    {u"nomFr", &CaseHoraire::nomFr},
    {u"idStatut", &CaseHoraire::idStatut},
    {u"dateJour", &CaseHoraire::dateJour},
    {u"dateJourYear", &CaseHoraire::dateJourYear},
    {u"dateJourMonth", &CaseHoraire::dateJourMonth},
    {u"dateJourDay", &CaseHoraire::dateJourDay},
    {u"hreDebut", &CaseHoraire::hreDebut},
    {u"hreFin", &CaseHoraire::hreFin},
    {u"idSoins", &CaseHoraire::idSoins},
    {u"codeSoins", &CaseHoraire::codeSoins},
    {u"descFr", &CaseHoraire::descFr},
    {u"idEspece", &CaseHoraire::idEspece},
    {u"proprioPresent", &CaseHoraire::proprioPresent},
    {u"couleur", &CaseHoraire::couleur},
    {u"descCouleur", &CaseHoraire::descCouleur},
    {u"prenomToiletteur", &CaseHoraire::prenomToiletteur},
    {u"nomToiletteur", &CaseHoraire::nomToiletteur},
    {u"note", &CaseHoraire::note},
    {u"codeDifficulte", &CaseHoraire::codeDifficulte},
    {u"codeDegriffe", &CaseHoraire::codeDegriffe},
    {u"tel", &CaseHoraire::tel},
    {u"telCell", &CaseHoraire::telCell},
    {u"telMaison", &CaseHoraire::telMaison},
    {u"tarifExtra", &CaseHoraire::tarifExtra},
    {u"soinsTempsExtra", &CaseHoraire::soinsTempsExtra},
    {u"tarifEstime", &CaseHoraire::tarifEstime},
    {u"tarifDeBase", &CaseHoraire::tarifDeBase},
    {u"tempsDeBase", &CaseHoraire::tempsDeBase},
    {u"noteClient", &CaseHoraire::noteClient},
    {u"noteClient2", &CaseHoraire::noteClient2},
    {u"noteClient3", &CaseHoraire::noteClient3},
    {u"noteClient4", &CaseHoraire::noteClient4},
    {u"idToiletteur", &CaseHoraire::idToiletteur},
    {u"codeToiletteur", &CaseHoraire::codeToiletteur},
    {u"codeDisplay", &CaseHoraire::codeDisplay},
    {u"noteRDV", &CaseHoraire::noteRDV},
    {u"prixFinal", &CaseHoraire::prixFinal},
    {u"prixAvTx", &CaseHoraire::prixAvTx},
    {u"tauxTPS", &CaseHoraire::tauxTPS},
    {u"tauxTVQ", &CaseHoraire::tauxTVQ},
    {u"adresseDep", &CaseHoraire::adresseDep},
    {u"courriel", &CaseHoraire::courriel},
    {u"descSoins", &CaseHoraire::descSoins},
    {u"idRecu", &CaseHoraire::idRecu, /*writtenBack=*/false},
    {u"noteAnimal", &CaseHoraire::noteAnimal},
    {u"descSoinsExtras", &CaseHoraire::descSoinsExtras},
    {u"codeSoinsExtras", &CaseHoraire::codeSoinsExtras},
    {u"montantExtras", &CaseHoraire::montantExtras},
    {u"dureeExtras", &CaseHoraire::dureeExtras},
};
// Ties the table to the header's stated count: adding or dropping an entry fails the build until
// both agree.
static_assert(std::size(_fields) == 56);

// An absent typeCase matches no code, so each builder falls to its last branch for it.
bool _isKind(const RecordText &typeCase, QStringView code)
{
    return typeCase && *typeCase == code;
}

// What a thread made last of each text: the calendar reads thousands of
// records that repeat their days, hours, prices and colours, and making each
// again (a local date-time, a rounded number, a colour) is most of the work.
// Each value depends on its text alone; a few hundred are kept at most.
template<class Value, class Make>
Value _recent(QHash<QString, Value> &made, const QString &text, Make &&make)
{
    const auto found = made.constFind(text);
    if (found != made.constEnd())
        return *found;
    // Full at 512 distinct texts, the whole cache is emptied rather than trimmed: the 513th text
    // leaves one entry behind.
    if (made.size() >= 512)
        made.clear();
    // make() runs before insert, so a text whose making throws is never stored and throws again on
    // every later call.
    Value value = make();
    made.insert(text, value);
    return value;
}

// "HH:mm" of the date with the decimal hours (those of the day last asked kept).
QString _clockTime(const RecordText &dateJour, const RecordText &hours, QStringView hoursName)
{
    // Both fields are required before any cache is touched, so an absent one throws without
    // clearing the day's cache.
    const QString &date = requireField(dateJour, u"dateJour");
    const QString &hoursText = requireField(hours, hoursName);
    thread_local QString day;
    thread_local QHash<QString, QString> clocks;
    // The cache key is the hours text alone, so results made for another date must not be reused;
    // switching dates empties it, and alternating between two days rebuilds it each time.
    if (date != day) {
        day = date;
        clocks.clear();
    }
    // Decimal hours "9.5" on the day give "09:30".
    return _recent(clocks, hoursText, [&] { return getTimePart(getDateTimeFromStrings(date, hoursText)); });
}

QString _moneyText(const CaseHoraire &slot)
{
    // An absent price has no text to key on, so it skips the cache and is formatted directly.
    if (!slot.prixFinal)
        return getMoneyFormat(slot.prixFinal);
    thread_local QHash<QString, QString> texts;
    return _recent(texts, *slot.prixFinal, [&] { return getMoneyFormat(slot.prixFinal); });
}

// A colour text read (ConversionError when it cannot be).
QColor _colour(const QString &text)
{
    thread_local QHash<QString, QColor> colours;
    return _recent(colours, text, [&] { return QColor(HexColor(text)); });
}

// "C" when the phone shown is the mobile number, "M" otherwise.
QString _phonePrefix(const CaseHoraire &slot)
{
    // Both numbers absent compare equal as optionals, so the prefix is then "C"; a tel equal to
    // telMaison but not to telCell gives "M".
    return slot.tel == slot.telCell ? QStringLiteral("C") : QStringLiteral("M");
}

QString _phone(const CaseHoraire &slot)
{
    // Unlike the prefix, the number itself requires tel and throws when it is absent.
    return phoneFormat(requireField(slot.tel, u"tel"), QStringLiteral("-"));
}

// "\n\n" + label + ": " + the trimmed note, when the note holds more than blanks.
QString _noteLine(const RecordText &note, QStringView label)
{
    // An absent note becomes an empty text and adds nothing; "  nerveux " under the label "Note
    // RDV" adds "\n\nNote RDV: nerveux".
    const QString trimmed = note.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {};
    return QStringLiteral("\n\n") + label.toString() + QStringLiteral(": ") + trimmed;
}

} // namespace

RecordFieldTable<CaseHoraire> CaseHoraire::fields()
{
    return _fields;
}

std::optional<CaseHoraire> CaseHoraire::fromJson(const QJsonObject &object)
{
    return recordFromJson<CaseHoraire>(object, _fields);
}

QJsonObject CaseHoraire::toJson() const
{
    return recordToJson<CaseHoraire>(*this, _fields);
}

QString CaseHoraire::toStringLong() const
{
    if (_isKind(typeCase, u"1")) {
        // Extra codes lose their separators and join the main code: "[TC]" followed by "AB;CD"
        // shows "[TC]ABCD".
        QString codes = requireField(codeSoinsExtras, u"codeSoinsExtras");
        codes.remove(QLatin1Char(';'));
        QString text = _clockTime(dateJour, hreDebut, u"hreDebut") + QStringLiteral(" - ")
            + _clockTime(dateJour, hreFin, u"hreFin") + QLatin1Char('\n')
            + _phonePrefix(*this) + _phone(*this) + QLatin1Char(' ')
            + requireField(prenomClient, u"prenomClient") + QLatin1Char(' ')
            + requireField(nomClient, u"nomClient") + QLatin1Char('\n')
            + requireField(nomAnimal, u"nomAnimal") + QLatin1Char('\n')
            + QLatin1Char('[') + requireField(codeSoins, u"codeSoins") + QLatin1Char(']') + codes
            + QLatin1Char('\n')
            + requireField(nomFr, u"nomFr") + QLatin1Char('\n')
            + _moneyText(*this) + QLatin1Char('$');
        // Notes come after the price in this order; a blank one adds no line and no gap.
        text += _noteLine(noteRDV, u"Note RDV");
        text += _noteLine(noteClient, u"note client");
        text += _noteLine(noteAnimal, u"Note animal");
        return text;
    }
    if (_isKind(typeCase, u"0"))
        return _moneyText(*this) + QLatin1Char('$');
    // The closed time before opening shows where it ends, that is the opening hour; "-2" below
    // shows where closing begins.
    if (_isKind(typeCase, u"-1"))
        return QStringLiteral("Ouvert\n") + _clockTime(dateJour, hreFin, u"hreFin")
            + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
    if (_isKind(typeCase, u"-2"))
        return QStringLiteral("Fermé\n") + _clockTime(dateJour, hreDebut, u"hreDebut")
            + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
    if (_isKind(typeCase, u"-99"))
        return requireField(noteRDV, u"noteRDV");
    // Reminders ("-98") and every unavailability slot land here in this density, so a reminder
    // needs its times, descFr and noteRDV to be present.
    return _clockTime(dateJour, hreDebut, u"hreDebut") + QStringLiteral(" - ")
        + _clockTime(dateJour, hreFin, u"hreFin") + QLatin1Char('\n')
        + requireField(descFr, u"descFr") + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
}

QString CaseHoraire::toStringShort() const
{
    // Same appointment data as the long form less phone, client name, extra codes and notes, with
    // each time on its own line and a space after the "$".
    if (_isKind(typeCase, u"1"))
        return _clockTime(dateJour, hreDebut, u"hreDebut") + QLatin1Char('\n')
            + _clockTime(dateJour, hreFin, u"hreFin") + QLatin1Char('\n')
            + requireField(nomAnimal, u"nomAnimal") + QLatin1Char('\n')
            + QLatin1Char('[') + requireField(codeSoins, u"codeSoins") + QLatin1Char(']')
            + QLatin1Char('\n')
            + requireField(nomFr, u"nomFr") + QLatin1Char('\n')
            + _moneyText(*this) + QStringLiteral("$ ");
    if (_isKind(typeCase, u"0"))
        return _moneyText(*this) + QLatin1Char('$');
    if (_isKind(typeCase, u"-1"))
        return QStringLiteral("Ouvert\n") + _clockTime(dateJour, hreFin, u"hreFin")
            + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
    if (_isKind(typeCase, u"-2"))
        return QStringLiteral("Fermé\n") + _clockTime(dateJour, hreDebut, u"hreDebut")
            + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
    // Only this density gives reminders their own form, which needs dateJour and hreDebut but not
    // descFr.
    if (_isKind(typeCase, u"-98"))
        return QStringLiteral("Rappel\n") + _clockTime(dateJour, hreDebut, u"hreDebut");
    if (_isKind(typeCase, u"-99"))
        return requireField(noteRDV, u"noteRDV");
    return _clockTime(dateJour, hreDebut, u"hreDebut") + QLatin1Char('\n')
        + _clockTime(dateJour, hreFin, u"hreFin") + QLatin1Char('\n')
        + requireField(descFr, u"descFr") + QLatin1Char('\n') + requireField(noteRDV, u"noteRDV");
}

QString CaseHoraire::toStringSingleLine() const
{
    // Phone first, then service code, animal and client family name; the client's first name and
    // the times are left out.
    if (_isKind(typeCase, u"1"))
        return _phonePrefix(*this) + _phone(*this) + QStringLiteral(" [")
            + requireField(codeSoins, u"codeSoins") + QStringLiteral("] ")
            + requireField(nomAnimal, u"nomAnimal") + QLatin1Char(' ')
            + requireField(nomClient, u"nomClient");
    if (_isKind(typeCase, u"0"))
        return _moneyText(*this) + QLatin1Char('$');
    if (_isKind(typeCase, u"-1"))
        return QStringLiteral("Ouvert ") + _clockTime(dateJour, hreFin, u"hreFin")
            + QLatin1Char(' ') + requireField(noteRDV, u"noteRDV") + QLatin1Char('\n');
    if (_isKind(typeCase, u"-2"))
        return QStringLiteral("Fermé ") + _clockTime(dateJour, hreDebut, u"hreDebut")
            + QLatin1Char(' ') + requireField(noteRDV, u"noteRDV") + QStringLiteral("\n1");
    if (_isKind(typeCase, u"-99"))
        return requireField(noteRDV, u"noteRDV");
    // Other kinds drop their times on one line: just the kind's description and note.
    return requireField(descFr, u"descFr") + QLatin1Char(' ') + requireField(noteRDV, u"noteRDV");
}

QString CaseHoraire::toString() const
{
    // Unlike the other records' toString, absent fields here throw rather than show as nothing.
    return requireField(nomAnimal, u"nomAnimal") + QStringLiteral(" (")
        + requireField(nomClient, u"nomClient") + QLatin1Char(')');
}

QColor CaseHoraire::getColor() const
{
    // The slot's own colour is read first, whatever the kind: an unreadable one
    // fails every kind alike.
    const QColor own = _colour(requireField(couleur, u"couleur"));
    // The amount's sign picks the colour: "-12.50" is green, while "0" or "25" is pink, so a zero
    // amount counts with the positive ones.
    if (_isKind(typeCase, u"0"))
        return strToDouble(prixFinal) < 0 ? HexColor(QStringLiteral("#92ca2c"))
                                          : HexColor(QStringLiteral("#ca2c92"));
    if (_isKind(typeCase, u"-99"))
        return HexColor(QStringLiteral("#DEC742"));
    // Appointments, closed times, reminders and unavailability slots all use the colour read
    // above.
    return own;
}
