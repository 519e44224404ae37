/*
 * Exercises CaseHoraire, the schedule slot record: its four text forms for each slot kind, the
 * phone prefix, the choice of colour, JSON decoding of single records and of lists, and toJson.
 * Tests start from one baseline appointment and change fields by key through the fields() table,
 * so a row can set a text or make a field absent without naming the member. typeCase chooses the
 * layout that each text form and getColor use. Missing or unreadable inputs a layout needs must
 * raise ConversionError instead of giving partial text. Decoding accepts only strings or null
 * under each key, and one bad record fails a whole list answer.
 */
#include "records/casehoraire.h"
#include "service/serviceClient.h"
#include "utils/utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

using Fields = QList<QPair<QString, RecordText>>;
// RecordText can be absent (std::nullopt) as well as hold a text; declaring it lets QTest use it
// as a data column.
Q_DECLARE_METATYPE(RecordText)

namespace {

// Looks the key up in the record's field table and writes through the member pointer; a key not in
// the table stops the run with qFatal, so a misspelt key in a test row cannot pass silently.
void setField(CaseHoraire &slot, const QString &key, const RecordText &value)
{
    for (const RecordField<CaseHoraire> &field : CaseHoraire::fields()) {
        if (field.key == key) {
            slot.*field.member = value;
            return;
        }
    }
    qFatal("no field %s", qPrintable(key));
}

// Takes the slot by value so the caller's record stays as it was; changes apply in list order, so
// a later change to the same key wins.
CaseHoraire with(CaseHoraire slot, const Fields &changes)
{
    for (const auto &[key, value] : changes)
        setField(slot, key, value);
    return slot;
}

// An appointment of Monday 6 May 2024, 13:30 to 14:15.
CaseHoraire appointment()
{
    CaseHoraire slot;
    slot.typeCase = u"1"_s;
    slot.idCaseHoraire = u"501"_s;
    slot.prenomClient = u"Élise"_s;
    slot.nomClient = u"Côté"_s;
    slot.nomAnimal = u"Filou"_s;
    slot.nomFr = u"Caniche"_s;
    slot.idStatut = u"1"_s;
    slot.dateJour = u"2024-05-06"_s;
    // Hours are decimal: 13.5 reads as 13:30 and 14.25 as 14:15, as the expected texts show.
    slot.hreDebut = u"13.5"_s;
    slot.hreFin = u"14.25"_s;
    slot.codeSoins = u"BAIN"_s;
    // The extras are separated by semicolons; the long form prints them after the bracketed care
    // code with the semicolons dropped, as GRON.
    slot.codeSoinsExtras = u"GR;ON;"_s;
    // tel equals telCell here, which gives the C prefix; see phonePrefix for the other cases.
    slot.tel = u"5145551234"_s;
    slot.telCell = u"5145551234"_s;
    slot.telMaison = u"4505550000"_s;
    // The price uses a comma as decimal separator and prints as 65.50$, with a dot and two
    // decimals.
    slot.prixFinal = u"65,5"_s;
    slot.couleur = u"#3366cc"_s;
    slot.descFr = u"Rendez-vous"_s;
    // The notes are present but empty, so the long form adds no note lines for them.
    slot.noteRDV = u""_s;
    slot.noteClient = u""_s;
    slot.noteAnimal = u""_s;
    return slot;
}

// Sets typeCase first and then the row's changes, so a change list could still override the kind.
CaseHoraire slotOfKind(const QString &kind, const Fields &changes)
{
    return with(with(appointment(), {{u"typeCase"_s, kind}}), changes);
}

// Lets one data-driven test pick among the four text methods of CaseHoraire.
enum class Form { Long, Short, SingleLine, Plain };

QString textOf(const CaseHoraire &slot, Form form)
{
    switch (form) {
    case Form::Long: return slot.toStringLong();
    case Form::Short: return slot.toStringShort();
    case Form::SingleLine: return slot.toStringSingleLine();
    case Form::Plain: return slot.toString();
    }
    return {};
}

// Wraps JSON as an answered 200 reply, with body and text both holding the same JSON.
ServiceAnswer answerOf(const QByteArray &json)
{
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.body = json;
    answer.text = QString::fromUtf8(json);
    return answer;
}

} // namespace

// Needed so QFETCH can read Form and CaseHoraire columns.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(CaseHoraire)

class TestCaseHoraire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textForms_data();
    void textForms();
    void phonePrefix_data();
    void phonePrefix();
    void missingFieldFails_data();
    void missingFieldFails();
    void colour_data();
    void colour();
    void badColourFails_data();
    void badColourFails();
    void decoding_data();
    void decoding();
    void decodingInList();
    void recordsWithOtherKeys();
    void toJsonLeavesOutReceipt();
};

void TestCaseHoraire::textForms_data()
{
    QTest::addColumn<CaseHoraire>("slot");
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("expected");

    const CaseHoraire rdv = appointment();
    // A kind 1 long text: time range, phone prefix and number with the client's names, animal,
    // care code in brackets followed by the extras, breed, then the price.
    QTest::newRow("1 long, no notes")
        << rdv << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n65.50$"_s;
    // Notes are trimmed, a note holding only blanks is left out along with its label, and each
    // kept note follows an empty line.
    QTest::newRow("1 long, notes trimmed, blank note left out")
        << with(rdv, {{u"noteRDV"_s, u"  arrive tôt "_s},
                      {u"noteClient"_s, u"   "_s},
                      {u"noteAnimal"_s, u"\tmord\n"_s}})
        << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n65.50$"
           "\n\nNote RDV: arrive tôt\n\nNote animal: mord"_s;
    // The client note's label is written in lower case, unlike the other two labels, and the
    // expected text keeps it that way.
    QTest::newRow("1 long, the three notes")
        << with(rdv, {{u"noteRDV"_s, u"a"_s}, {u"noteClient"_s, u"b"_s},
                      {u"noteAnimal"_s, u"c"_s}})
        << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n65.50$"
           "\n\nNote RDV: a\n\nnote client: b\n\nNote animal: c"_s;
    QTest::newRow("1 long, absent notes add nothing")
        << with(rdv, {{u"noteRDV"_s, std::nullopt}, {u"noteClient"_s, std::nullopt},
                      {u"noteAnimal"_s, std::nullopt}})
        << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n65.50$"_s;
    QTest::newRow("1 long, no extras")
        << with(rdv, {{u"codeSoinsExtras"_s, u""_s}}) << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]\nCaniche\n65.50$"_s;
    // An absent or unreadable price prints as 0.00$ instead of raising ConversionError, unlike the
    // fields listed in missingFieldFails.
    QTest::newRow("1 long, absent price")
        << with(rdv, {{u"prixFinal"_s, std::nullopt}}) << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n0.00$"_s;
    QTest::newRow("1 long, unreadable price")
        << with(rdv, {{u"prixFinal"_s, u"abc"_s}}) << Form::Long
        << u"13:30 - 14:15\nC514-555-1234 Élise Côté\nFilou\n[BAIN]GRON\nCaniche\n0.00$"_s;
    // The short form puts start and end on their own lines, drops the phone, names, extras and
    // notes, and ends with a space after the price.
    QTest::newRow("1 short")
        << with(rdv, {{u"noteRDV"_s, u"note"_s}}) << Form::Short
        << u"13:30\n14:15\nFilou\n[BAIN]\nCaniche\n65.50$ "_s;
    QTest::newRow("1 single line") << rdv << Form::SingleLine
                                   << u"C514-555-1234 [BAIN] Filou Côté"_s;
    QTest::newRow("1 plain") << rdv << Form::Plain << u"Filou (Côté)"_s;
    // An end of 34 reads as 34 - 24 = 10, giving 10:00 for a slot that runs past midnight, while
    // the start 17 gives 17:00.
    QTest::newRow("1 ending past midnight")
        << with(rdv, {{u"hreDebut"_s, u"17"_s}, {u"hreFin"_s, u"34"_s}}) << Form::Short
        << u"17:00\n10:00\nFilou\n[BAIN]\nCaniche\n65.50$ "_s;

    // Kind 0 is a money line: every form shows only the amount, -12,5 giving -12.50$.
    const CaseHoraire money = slotOfKind(u"0"_s, {{u"prixFinal"_s, u"-12,5"_s}});
    QTest::newRow("0 long") << money << Form::Long << u"-12.50$"_s;
    QTest::newRow("0 short") << money << Form::Short << u"-12.50$"_s;
    QTest::newRow("0 single line") << money << Form::SingleLine << u"-12.50$"_s;
    // An absent amount prints 0.00$, though getColor fails for the same slot (see badColourFails).
    QTest::newRow("0 absent amount")
        << slotOfKind(u"0"_s, {{u"prixFinal"_s, std::nullopt}}) << Form::Long << u"0.00$"_s;

    // Kind -1 shows Ouvert, the end hour (9 gives 09:00) and the note; the start of 0 is not
    // shown.
    const CaseHoraire opening = slotOfKind(
        u"-1"_s, {{u"hreDebut"_s, u"0"_s}, {u"hreFin"_s, u"9"_s}, {u"noteRDV"_s, u"Bienvenue"_s}});
    QTest::newRow("-1 long") << opening << Form::Long << u"Ouvert\n09:00\nBienvenue"_s;
    QTest::newRow("-1 short") << opening << Form::Short << u"Ouvert\n09:00\nBienvenue"_s;
    QTest::newRow("-1 single line") << opening << Form::SingleLine << u"Ouvert 09:00 Bienvenue\n"_s;

    // Kind -2 shows Fermé and the start hour, 17.5 giving 17:30; the expected texts are kept
    // exactly as the code writes them, trailing parts included.
    const CaseHoraire closing = slotOfKind(
        u"-2"_s, {{u"hreDebut"_s, u"17.5"_s}, {u"hreFin"_s, u"24"_s}, {u"noteRDV"_s, u""_s}});
    QTest::newRow("-2 long") << closing << Form::Long << u"Fermé\n17:30\n"_s;
    QTest::newRow("-2 short") << closing << Form::Short << u"Fermé\n17:30\n"_s;
    QTest::newRow("-2 single line") << closing << Form::SingleLine << u"Fermé 17:30 \n1"_s;

    // For kind -98 the long form gives the range, description and note, and the short form only
    // Rappel and the start.
    const CaseHoraire reminder = slotOfKind(u"-98"_s, {{u"hreDebut"_s, u"10"_s},
                                                        {u"hreFin"_s, u"10.5"_s},
                                                        {u"descFr"_s, u"Rappel vaccin"_s},
                                                        {u"noteRDV"_s, u"Filou"_s}});
    QTest::newRow("-98 long") << reminder << Form::Long << u"10:00 - 10:30\nRappel vaccin\nFilou"_s;
    QTest::newRow("-98 short") << reminder << Form::Short << u"Rappel\n10:00"_s;
    QTest::newRow("-98 single line") << reminder << Form::SingleLine << u"Rappel vaccin Filou"_s;

    // Kind -99 gives the note as it stands in every form, not trimmed, and needs neither a start
    // hour nor a date.
    const CaseHoraire dayNote = slotOfKind(u"-99"_s, {{u"noteRDV"_s, u"Inventaire\n à 16 h "_s},
                                                       {u"hreDebut"_s, std::nullopt},
                                                       {u"dateJour"_s, std::nullopt}});
    QTest::newRow("-99 long") << dayNote << Form::Long << u"Inventaire\n à 16 h "_s;
    QTest::newRow("-99 short") << dayNote << Form::Short << u"Inventaire\n à 16 h "_s;
    QTest::newRow("-99 single line") << dayNote << Form::SingleLine << u"Inventaire\n à 16 h "_s;

    // 12.75 reads as 12:45, the quarter hours following the same decimal rule.
    const CaseHoraire holidays = slotOfKind(u"-4"_s, {{u"hreDebut"_s, u"8"_s},
                                                       {u"hreFin"_s, u"12.75"_s},
                                                       {u"descFr"_s, u"Vacances"_s},
                                                       {u"noteRDV"_s, u""_s}});
    QTest::newRow("-4 long") << holidays << Form::Long << u"08:00 - 12:45\nVacances\n"_s;
    QTest::newRow("-4 short") << holidays << Form::Short << u"08:00\n12:45\nVacances\n"_s;
    QTest::newRow("-4 single line") << holidays << Form::SingleLine << u"Vacances "_s;

    // Kind -100 has no short row here; its long form follows the range, description, note layout
    // of -98.
    const CaseHoraire offered = slotOfKind(u"-100"_s, {{u"hreDebut"_s, u"9.25"_s},
                                                        {u"hreFin"_s, u"10"_s},
                                                        {u"descFr"_s, u"Disponible"_s},
                                                        {u"noteRDV"_s, u"web"_s}});
    QTest::newRow("-100 long") << offered << Form::Long << u"09:15 - 10:00\nDisponible\nweb"_s;
    QTest::newRow("-100 single line") << offered << Form::SingleLine << u"Disponible web"_s;

    // With typeCase absent, the short text is the same as the one kind -4 gives for these fields,
    // instead of a ConversionError.
    QTest::newRow("absent kind reads as a slot")
        << with(holidays, {{u"typeCase"_s, std::nullopt}}) << Form::Short
        << u"08:00\n12:45\nVacances\n"_s;
}

void TestCaseHoraire::textForms()
{
    QFETCH(CaseHoraire, slot);
    QFETCH(Form, form);
    QFETCH(QString, expected);
    QCOMPARE(textOf(slot, form), expected);
}

// The prefix is C when tel equals telCell and M otherwise, which includes an absent telCell; a
// ten-digit number is grouped 3-3-4, anything else is printed as it is.
void TestCaseHoraire::phonePrefix_data()
{
    QTest::addColumn<RecordText>("tel");
    QTest::addColumn<RecordText>("telCell");
    QTest::addColumn<QString>("singleLine");

    QTest::newRow("mobile") << RecordText(u"5145551234"_s) << RecordText(u"5145551234"_s)
                            << u"C514-555-1234 [BAIN] Filou Côté"_s;
    QTest::newRow("home") << RecordText(u"4505550000"_s) << RecordText(u"5145551234"_s)
                          << u"M450-555-0000 [BAIN] Filou Côté"_s;
    QTest::newRow("no mobile") << RecordText(u"4505550000"_s) << RecordText()
                               << u"M450-555-0000 [BAIN] Filou Côté"_s;
    QTest::newRow("not ten digits, kept as is")
        << RecordText(u"555-1234"_s) << RecordText(u"555-1234"_s)
        << u"C555-1234 [BAIN] Filou Côté"_s;
}

void TestCaseHoraire::phonePrefix()
{
    QFETCH(RecordText, tel);
    QFETCH(RecordText, telCell);
    QFETCH(QString, singleLine);
    const CaseHoraire slot = with(appointment(), {{u"tel"_s, tel}, {u"telCell"_s, telCell}});
    QCOMPARE(slot.toStringSingleLine(), singleLine);
    const QString secondLine = slot.toStringLong().split(u'\n').at(1);
    // The long form's second line must open with the same prefix and number as the single line,
    // the part before its first space.
    QVERIFY(secondLine.startsWith(singleLine.left(singleLine.indexOf(u' '))));
}

// Each row removes a field that its kind and form need, or gives a value that cannot be read; 13,5
// fails as an hour although prices accept a comma, and 6 mai fails as a date where 2024-05-06 is
// read.
void TestCaseHoraire::missingFieldFails_data()
{
    QTest::addColumn<CaseHoraire>("slot");
    QTest::addColumn<Form>("form");

    const auto without = [](const QString &kind, const QString &key) {
        return slotOfKind(kind, {{key, std::nullopt}});
    };
    QTest::newRow("1 long, no animal") << without(u"1"_s, u"nomAnimal"_s) << Form::Long;
    QTest::newRow("1 long, no phone") << without(u"1"_s, u"tel"_s) << Form::Long;
    QTest::newRow("1 long, no extras") << without(u"1"_s, u"codeSoinsExtras"_s) << Form::Long;
    QTest::newRow("1 long, no end") << without(u"1"_s, u"hreFin"_s) << Form::Long;
    QTest::newRow("1 short, no breed") << without(u"1"_s, u"nomFr"_s) << Form::Short;
    QTest::newRow("1 short, no date") << without(u"1"_s, u"dateJour"_s) << Form::Short;
    QTest::newRow("1 single line, no phone") << without(u"1"_s, u"tel"_s) << Form::SingleLine;
    QTest::newRow("1 single line, no care") << without(u"1"_s, u"codeSoins"_s) << Form::SingleLine;
    QTest::newRow("1 long, unreadable start")
        << slotOfKind(u"1"_s, {{u"hreDebut"_s, u"13,5"_s}}) << Form::Long;
    QTest::newRow("1 long, unreadable date")
        << slotOfKind(u"1"_s, {{u"dateJour"_s, u"6 mai"_s}}) << Form::Long;
    QTest::newRow("-1 long, no end") << without(u"-1"_s, u"hreFin"_s) << Form::Long;
    QTest::newRow("-1 single line, no note") << without(u"-1"_s, u"noteRDV"_s) << Form::SingleLine;
    QTest::newRow("-2 short, no start") << without(u"-2"_s, u"hreDebut"_s) << Form::Short;
    QTest::newRow("-98 short, no start") << without(u"-98"_s, u"hreDebut"_s) << Form::Short;
    QTest::newRow("-99 long, no note") << without(u"-99"_s, u"noteRDV"_s) << Form::Long;
    QTest::newRow("-4 long, no description") << without(u"-4"_s, u"descFr"_s) << Form::Long;
    QTest::newRow("-4 single line, no note") << without(u"-4"_s, u"noteRDV"_s) << Form::SingleLine;
    QTest::newRow("plain, no client") << without(u"1"_s, u"nomClient"_s) << Form::Plain;
}

void TestCaseHoraire::missingFieldFails()
{
    QFETCH(CaseHoraire, slot);
    QFETCH(Form, form);
    QVERIFY_THROWS_EXCEPTION(ConversionError, textOf(slot, form));
}

void TestCaseHoraire::colour_data()
{
    QTest::addColumn<CaseHoraire>("slot");
    QTest::addColumn<QColor>("expected");

    // A # with six digits gives full alpha, while eight digits without # keep their own alpha
    // byte.
    QTest::newRow("appointment: its colour")
        << appointment() << QColor::fromRgba(0xFF3366CC);
    QTest::newRow("eight digits keep their alpha")
        << with(appointment(), {{u"couleur"_s, u"80ff0000"_s}}) << QColor::fromRgba(0x80FF0000);
    // For a money line the colour depends only on the amount's sign: anything below zero, even
    // -0.01, gives one colour, zero and above another.
    QTest::newRow("money line below zero")
        << slotOfKind(u"0"_s, {{u"prixFinal"_s, u"-0.01"_s}}) << QColor::fromRgba(0xFF92CA2C);
    QTest::newRow("money line of zero")
        << slotOfKind(u"0"_s, {{u"prixFinal"_s, u"0"_s}}) << QColor::fromRgba(0xFFCA2C92);
    QTest::newRow("money line above zero")
        << slotOfKind(u"0"_s, {{u"prixFinal"_s, u"12,5"_s}}) << QColor::fromRgba(0xFFCA2C92);
    // The day note gets a fixed colour, while the reminder and holidays kinds use the record's
    // couleur like an appointment.
    QTest::newRow("day note") << slotOfKind(u"-99"_s, {}) << QColor::fromRgba(0xFFDEC742);
    QTest::newRow("reminder: its colour") << slotOfKind(u"-98"_s, {}) << QColor::fromRgba(0xFF3366CC);
    QTest::newRow("holidays: its colour") << slotOfKind(u"-4"_s, {}) << QColor::fromRgba(0xFF3366CC);
}

void TestCaseHoraire::colour()
{
    QFETCH(CaseHoraire, slot);
    QFETCH(QColor, expected);
    QCOMPARE(slot.getColor().rgba(), expected.rgba());
}

// Rows cover a value that is not hexadecimal, an absent one and a lone #.
void TestCaseHoraire::badColourFails_data()
{
    QTest::addColumn<CaseHoraire>("slot");

    // The own colour is read first for every kind, also where it is not used.
    for (const QString &kind : {u"1"_s, u"0"_s, u"-99"_s, u"-4"_s}) {
        QTest::addRow("%s, not hexadecimal", qPrintable(kind))
            << slotOfKind(kind, {{u"couleur"_s, u"#ggg000"_s}});
        QTest::addRow("%s, absent", qPrintable(kind))
            << slotOfKind(kind, {{u"couleur"_s, std::nullopt}});
        QTest::addRow("%s, empty", qPrintable(kind)) << slotOfKind(kind, {{u"couleur"_s, u"#"_s}});
    }
    // For money lines an unreadable or absent amount also fails here, although the text forms
    // print 0.00$ for the same slot.
    QTest::newRow("money line, amount not a number")
        << slotOfKind(u"0"_s, {{u"prixFinal"_s, u"abc"_s}});
    QTest::newRow("money line, no amount") << slotOfKind(u"0"_s, {{u"prixFinal"_s, std::nullopt}});
}

void TestCaseHoraire::badColourFails()
{
    QFETCH(CaseHoraire, slot);
    QVERIFY_THROWS_EXCEPTION(ConversionError, slot.getColor());
}

// Only strings and null decode: null or a missing key gives an absent field, an empty string stays
// an empty text, and a number, object, list or boolean under a known key fails the record.
void TestCaseHoraire::decoding_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<RecordText>("nomAnimal");

    QTest::newRow("text") << QByteArray(R"({"nomAnimal":"Filou"})") << true << RecordText(u"Filou"_s);
    QTest::newRow("empty text") << QByteArray(R"({"nomAnimal":""})") << true << RecordText(u""_s);
    QTest::newRow("missing key") << QByteArray(R"({"nomClient":"Côté"})") << true << RecordText();
    QTest::newRow("null") << QByteArray(R"({"nomAnimal":null})") << true << RecordText();
    // Unknown keys are skipped whatever their value, even a number or an object that would fail
    // under a known key.
    QTest::newRow("unknown key ignored")
        << QByteArray(R"({"nomAnimal":"Filou","inconnu":12,"autre":{"a":1}})") << true
        << RecordText(u"Filou"_s);
    QTest::newRow("number") << QByteArray(R"({"nomAnimal":12})") << false << RecordText();
    // The number sits under another key than nomAnimal, showing that a bad value anywhere fails
    // the record.
    QTest::newRow("number as id") << QByteArray(R"({"nomAnimal":"Filou","idCaseHoraire":501})")
                                  << false << RecordText();
    QTest::newRow("object") << QByteArray(R"({"nomAnimal":{"a":"b"}})") << false << RecordText();
    QTest::newRow("list") << QByteArray(R"({"nomAnimal":["Filou"]})") << false << RecordText();
    QTest::newRow("boolean") << QByteArray(R"({"proprioPresent":true})") << false << RecordText();
}

void TestCaseHoraire::decoding()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, decodes);
    QFETCH(RecordText, nomAnimal);

    const std::optional<CaseHoraire> slot
        = CaseHoraire::fromJson(QJsonDocument::fromJson(object).object());
    QCOMPARE(slot.has_value(), decodes);
    if (slot)
        QCOMPARE(slot->nomAnimal, nomAnimal);

    // In a list, one record that does not decode fails the whole answer.
    const QByteArray list = "[" + QByteArray(R"({"nomAnimal":"Autre"})") + "," + object + "]";
    const std::optional<QList<CaseHoraire>> records
        = recordListAnswer<CaseHoraire>(answerOf(list), StatusCheck::Any);
    QCOMPARE(records.has_value(), decodes);
    if (records) {
        QCOMPARE(records->size(), 2);
        QCOMPARE(records->at(0).nomAnimal, RecordText(u"Autre"_s));
    }
}

void TestCaseHoraire::recordsWithOtherKeys()
{
    // The records of one answer need not share their keys: a missing key or an
    // unknown one shifts the others, and every record still gets exactly its own.
    const QByteArray list = R"([
        {"nomAnimal":"Filou","nomClient":"Côté","prenomClient":"Éloïse"},
        {"aaa":"x","nomAnimal":"Biscotte","prenomClient":"Luc"},
        {"nomClient":"Roy"},
        {"idCaseHoraire":"7","nomAnimal":null,"nomClient":"Roy","prenomClient":"Ana","zzz":"y"},
        {"nomAnimal":"Kiwi","nomClient":"Lee","prenomClient":"Mo"}
    ])";
    const std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(answerOf(list), StatusCheck::Any);
    QVERIFY(records);
    QCOMPARE(records->size(), 5);
    const auto fields = [](const CaseHoraire &r) {
        return QList<RecordText>{r.idCaseHoraire, r.nomAnimal, r.nomClient, r.prenomClient};
    };
    // An absent field, which is what both a missing key and null give.
    const RecordText none;
    QCOMPARE(fields(records->at(0)), (QList<RecordText>{none, u"Filou"_s, u"Côté"_s, u"Éloïse"_s}));
    QCOMPARE(fields(records->at(1)), (QList<RecordText>{none, u"Biscotte"_s, none, u"Luc"_s}));
    QCOMPARE(fields(records->at(2)), (QList<RecordText>{none, none, u"Roy"_s, none}));
    QCOMPARE(fields(records->at(3)), (QList<RecordText>{u"7"_s, none, u"Roy"_s, u"Ana"_s}));
    QCOMPARE(fields(records->at(4)), (QList<RecordText>{none, u"Kiwi"_s, u"Lee"_s, u"Mo"_s}));
}

void TestCaseHoraire::decodingInList()
{
    // Every key of the table, each with its own text, lands in its own field.
    QJsonObject object;
    int n = 0;
    // Values v0, v1 and so on follow table order, so a value found in the wrong member tells which
    // key it came from.
    for (const RecordField<CaseHoraire> &field : CaseHoraire::fields())
        object.insert(field.key, QStringLiteral("v%1").arg(n++));
    const std::optional<QList<CaseHoraire>> records = recordListAnswer<CaseHoraire>(
        answerOf(QJsonDocument(QJsonArray{object, QJsonObject()}).toJson()), StatusCheck::Any);
    QVERIFY(records);
    QCOMPARE(records->size(), 2);
    n = 0;
    for (const RecordField<CaseHoraire> &field : CaseHoraire::fields()) {
        QCOMPARE((records->at(0).*field.member), RecordText(QStringLiteral("v%1").arg(n++)));
        QCOMPARE((records->at(1).*field.member), RecordText());
    }
    // The table has 56 keys: typeCase first at index 0, idRecu at 50 and dureeExtras last at 55.
    QCOMPARE(n, 56);
    QCOMPARE(records->at(0).typeCase, RecordText(u"v0"_s));
    QCOMPARE(records->at(0).idRecu, RecordText(u"v50"_s));
    QCOMPARE(records->at(0).dureeExtras, RecordText(u"v55"_s));
}

void TestCaseHoraire::toJsonLeavesOutReceipt()
{
    // The baseline sets no noteClient2; setting it to nullopt makes the null check below explicit.
    CaseHoraire slot = appointment();
    slot.idRecu = u"R-77"_s;
    slot.noteClient2 = std::nullopt;
    const QJsonObject object = slot.toJson();

    // 55 is the 56 keys of the table less idRecu; every other key is written, and absent fields
    // are written as null.
    QCOMPARE(object.size(), 55);
    QVERIFY(!object.contains(u"idRecu"));
    QStringList expectedKeys;
    for (const RecordField<CaseHoraire> &field : CaseHoraire::fields()) {
        if (field.key != u"idRecu")
            expectedKeys.append(field.key.toString());
    }
    QStringList keys = object.keys();
    // QJsonObject::keys() comes back sorted, so the expected list is sorted before comparing.
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(object.value(u"nomAnimal"), QJsonValue(u"Filou"_s));
    QVERIFY(object.value(u"noteClient2").isNull());

    // Decoding it again gives the record back, but for the receipt number.
    std::optional<CaseHoraire> again = CaseHoraire::fromJson(object);
    QVERIFY(again);
    // idRecu is cleared on the original because toJson never wrote it, so the decoded copy has it
    // absent.
    slot.idRecu = std::nullopt;
    QCOMPARE(*again, slot);
}

QTEST_GUILESS_MAIN(TestCaseHoraire)
#include "tst_caseHoraire.moc"
