/*
 * Builds, as raw JSON bytes, a fixed year of calendar records in the service's answer shape, with
 * the matching groomers answer and week rules. YearWriter walks each day except Sundays and, for
 * each groomer, writes opening, closing and lunch slots, then appointments that fill the day.
 * begin clears and fills the shared values array, the callers set further fields, and end_
 * serialises the array into json. One seeded generator makes every random choice, so the output
 * depends only on the order of the draw calls, and reordering any draw changes the whole year.
 */
#include "yearOfAppointments.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace YearOfAppointments {
namespace {

// Indexed by groomer number g from 0 to kGroomers - 1; in every record and in the rules, the
// groomer's id is g + 1.
const char *const kGroomerNames[kGroomers] = {"Sophie", "Mélanie", "Julien", "Émilie",
                                              "Gaëlle", "Noé", "François", "Chloé"};
const char *const kClients[][2] = {{"Éloïse", "Tremblay"}, {"Jean-François", "Gagnon"}, {"Zoé", "Roy"},
                                   {"Benoît", "Côté"},    {"Marie-Ève", "Bouchard"},  {"Luc", "Gauthier"},
                                   {"Hélène", "Morin"},   {"Mathéo", "Lavoie"},       {"Chloé", "Fortin"},
                                   {"Noël", "Gélinas"}};
const char *const kAnimals[][2] = {{"Béluga", "Bichon maltais"}, {"Caramel", "Golden retriever"},
                                   {"Filou", "Schnauzer nain"},  {"Noisette", "Yorkshire"},
                                   {"Titan", "Terre-Neuve"},     {"Mimi", "Caniche royal"},
                                   {"Pépite", "Shih Tzu"},       {"Réglisse", "Chat persan"}};
const char *const kCares[][2] = {{"TC", "Toilettage complet"}, {"BA", "Bain"}, {"CG", "Coupe de griffes"},
                                 {"TE", "Tonte été"}, {"PE", "Pension"}};
const char *const kColours[] = {"#2196F3", "#4CAF50", "#FF9800", "#9C27B0", "#795548", "#009688"};
// Regular appointments draw their status from this list; writeDay also writes "99" on Wednesdays
// and "2" for the Friday boarding directly.
const char *const kStatuses[] = {"1", "2", "3", "6", "7"};

// The 56 keys in the service's order.
const char *const kKeys[] = {
    "typeCase", "idCaseHoraire", "idClient", "prenomClient", "nomClient", "idAnimal", "nomAnimal", "nomFr",
    "idStatut", "dateJour", "dateJourYear", "dateJourMonth", "dateJourDay", "hreDebut", "hreFin", "idSoins",
    "codeSoins", "descFr", "idEspece", "proprioPresent", "couleur", "descCouleur", "prenomToiletteur",
    "nomToiletteur", "note", "codeDifficulte", "codeDegriffe", "tel", "telCell", "telMaison", "tarifExtra",
    "soinsTempsExtra", "tarifEstime", "tarifDeBase", "tempsDeBase", "noteClient", "noteClient2",
    "noteClient3", "noteClient4", "idToiletteur", "codeToiletteur", "codeDisplay", "noteRDV", "prixFinal",
    "prixAvTx", "tauxTPS", "tauxTVQ", "adresseDep", "courriel", "descSoins", "idRecu", "noteAnimal",
    "descSoinsExtras", "codeSoinsExtras", "montantExtras", "dureeExtras"};
// The static_assert ties the positional indices used in begin, appointment and end_ to exactly
// this list of keys.
constexpr int kKeyCount = int(std::size(kKeys));
static_assert(kKeyCount == 56);

// A JSON text as the service's encoder writes it: every character beyond ASCII
// as \uXXXX, the slash escaped.
void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The slash is escaped too, so "a/b" is written as "a\/b", matching the service's bytes.
        if (u == '"' || u == '\\' || u == '/') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u > 0x7E) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        } else {
            out += char(u);
        }
    }
    out += '"';
}

QString hours(double h)
{
    // Up to ten significant digits and no trailing zeros: 8.5 gives "8.5", 13.0 gives "13" and
    // 12.25 gives "12.25".
    return QString::number(h, 'g', 10);
}

class YearWriter
{
public:
    QByteArray json;
    int records = 0;

    // Reserving the buffer up front keeps appending a year of records from reallocating again and
    // again.
    YearWriter() { json.reserve(48 * 1024 * 1024); }

    void write()
    {
        json += '[';
        // Walks each day of one calendar year, skips Sundays, and writes all groomers for a day,
        // groomer 0 first, before moving on to the next day.
        for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
            if (day.dayOfWeek() == Qt::Sunday)
                continue;
            for (int g = 0; g < kGroomers; ++g)
                writeDay(day, g);
        }
        json += ']';
    }

private:
    QRandomGenerator m_rng{20240101};
    // Every record takes the next idCaseHoraire from this counter, so ids rise by one across the
    // whole output, in write order.
    int m_nextId = 100000;

    int draw(int n) { return int(m_rng.bounded(n)); }

    // One string per entry of kKeys, reused for each record; begin clears them all so no value
    // carries over from the previous record.
    QString values[kKeyCount];

    void begin(const char *typeCase, const QDate &day, int g, double start, double end)
    {
        for (QString &v : values)
            v.clear();
        values[0] = QString::fromLatin1(typeCase);
        values[1] = QString::number(m_nextId++);
        values[8] = QStringLiteral("1");
        values[9] = day.toString(QStringLiteral("yyyy-MM-dd"));
        values[10] = QString::number(day.year());
        values[11] = QString::number(day.month());
        values[12] = QString::number(day.day());
        values[13] = hours(start);
        values[14] = hours(end);
        // The colour is drawn even for slots, which then overwrite it with grey; the draw still
        // advances the generator and so shapes every later record.
        values[20] = QString::fromLatin1(kColours[draw(int(std::size(kColours)))]);
        values[21] = QStringLiteral("Bleu");
        values[22] = QString::fromUtf8(kGroomerNames[g]);
        values[23] = QStringLiteral("Lefebvre");
        values[39] = QString::number(g + 1);
        // codeToiletteur is the first two letters of the name in upper case, so a name starting
        // "Ab" gives "AB".
        values[40] = QString::fromUtf8(kGroomerNames[g]).left(2).toUpper();
        values[43] = QStringLiteral("0.00");
        values[45] = QStringLiteral("0.05");
        values[46] = QStringLiteral("0.09975");
    }

    void slot(const char *typeCase, const QDate &day, int g, double start, double end, const char *desc,
              const char *note = "")
    {
        begin(typeCase, day, g, start, end);
        values[17] = QString::fromUtf8(desc);
        values[42] = QString::fromUtf8(note);
        values[20] = QStringLiteral("#9E9E9E");
        end_();
    }

    void appointment(const QDate &day, int g, double start, double end, const QString &status, int client = -1)
    {
        begin("1", day, g, start, end);
        const int c = client >= 0 ? client : draw(int(std::size(kClients)));
        // The animal is the client's index or the next one, modulo the eight animals: client 9
        // gets animal 1 or 2.
        const int a = (c + draw(2)) % int(std::size(kAnimals));
        // The last care (index 4) is used only for a stay that ends past midnight; every other
        // appointment draws one of the first four.
        const int care = end > 24 ? 4 : draw(4);
        values[2] = QString::number(5000 + c);
        values[3] = QString::fromUtf8(kClients[c][0]);
        values[4] = QString::fromUtf8(kClients[c][1]);
        values[5] = QString::number(8000 + a);
        values[6] = QString::fromUtf8(kAnimals[a][0]);
        values[7] = QString::fromUtf8(kAnimals[a][1]);
        values[8] = status;
        values[15] = QString::number(300 + care);
        values[16] = QString::fromLatin1(kCares[care][0]);
        values[17] = QStringLiteral("Rendez-vous");
        values[18] = a == 7 ? QStringLiteral("2") : QStringLiteral("1");
        values[19] = QString::number(draw(2));
        // The phone suffix is 1000 + 37c padded to four digits, so client 2 gets the suffix 1074.
        const QString phone = QStringLiteral("514555%1").arg(1000 + c * 37, 4, 10, QLatin1Char('0'));
        values[27] = phone;
        values[28] = draw(3) ? phone : QStringLiteral("4505550000");
        values[29] = QStringLiteral("4505550000");
        values[30] = QStringLiteral("0.00");
        values[31] = QStringLiteral("0");
        values[32] = QStringLiteral("65.00");
        values[33] = QStringLiteral("60.00");
        // tempsDeBase is the length in hours, so an appointment from 9 to 10.25 gets "1.25".
        values[34] = hours(end - start);
        values[35] = draw(4) == 0 ? QStringLiteral("Client ponctuel, préfère le matin") : QString();
        values[41] = QString::fromLatin1(kCares[care][0]);
        values[42] = draw(5) == 0 ? QStringLiteral("Attention aux oreilles") : QString();
        // prixFinal is a whole amount from 40.00 to 119.00, and prixAvTx copies it.
        values[43] = QString::number(40 + draw(80)) + QStringLiteral(".00");
        values[44] = values[43];
        values[47] = QStringLiteral("1234, rue Saint-Hubert, Montréal");
        values[48] = QStringLiteral("client%1@exemple.ca").arg(c);
        values[49] = QString::fromUtf8(kCares[care][1]);
        values[51] = draw(6) == 0 ? QStringLiteral("Nerveux au séchoir") : QString();
        // One record in five has two extras, and the four extras fields hold matching lists
        // separated by semicolons.
        if (draw(5) == 0) {
            values[52] = QStringLiteral("Parfum;Boucle");
            values[53] = QStringLiteral("PA;BO;");
            values[54] = QStringLiteral("5.00;3.00");
            values[55] = QStringLiteral("0.25;0");
        }
        end_();
    }

    void end_()
    {
        // records counts the records already written, so a comma comes before each record except
        // the first.
        if (records)
            json += ',';
        json += '{';
        for (int k = 0; k < kKeyCount; ++k) {
            if (k)
                json += ',';
            json += '"';
            json += kKeys[k];
            json += "\":";
            // Only idRecu is written as null when empty; every other empty value is written as "".
            if (k == 50 && values[k].isEmpty())
                json += "null"; // no receipt yet
            else
                appendJsonString(json, values[k]);
        }
        json += '}';
        ++records;
    }

    void writeDay(const QDate &day, int g)
    {
        const bool saturday = day.dayOfWeek() == Qt::Saturday;
        const double open = saturday ? 9.0 : 8.5;
        const double close = saturday ? 15.0 : 17.5;
        slot("-1", day, g, 0, open, "Ouverture");
        slot("-2", day, g, close, 24, "Fermeture", "Fermé");
        // Lunch runs from 12 to 13 on weekdays and from 12 to 12.5 on Saturday.
        slot("-3", day, g, 12, 12.5 + (saturday ? 0 : 0.5), "Dîner");
        if (day.dayOfWeek() == Qt::Monday && g == 0)
            slot("-99", day, g, 8.5, 9, "Note", "Livraison de shampooing");
        // Both draws happen once for each groomer-day, before any appointment, so they decide up
        // front whether the day has a group and whether the group shares one client.
        const bool group = draw(6) == 0;
        const bool oneClient = draw(2) == 0;
        double t = open;
        bool grouped = false;
        // A cursor that lands in the noon hour jumps to 13 without writing anything; the loop
        // stops once less than half an hour is left before closing.
        while (t < close - 0.5) {
            if (t >= 12 && t < 13) {
                t = 13;
                continue;
            }
            const double length = 0.5 + 0.25 * draw(5);
            const QString status = QString::fromLatin1(kStatuses[draw(int(std::size(kStatuses)))]);
            // On a grouped day, the first time the cursor reaches 10 o'clock it writes three
            // appointments that start together, each a quarter hour longer than the last (for a
            // length of 0.5: 0.5, 0.75 and 1.0). The cursor then moves on by the first length
            // only, so the next appointment overlaps the longer two.
            if (group && !grouped && t >= 10) {
                const int client = draw(int(std::size(kClients)));
                for (int i = 0; i < 3; ++i)
                    appointment(day, g, t, t + length + 0.25 * i, status, oneClient ? client : -1);
                grouped = true;
            } else {
                // A single appointment is clipped at closing time; the grouped ones are not.
                appointment(day, g, t, std::min(t + length, close), status);
            }
            t += length;
        }
        if (day.dayOfWeek() == Qt::Wednesday)
            appointment(day, g, 9, 10, QStringLiteral("99"));
        if (day.dayOfWeek() == Qt::Friday) {
            // Friday's product sale: typeCase "0", from 17 to 17.25, with only a price from 25.00
            // to 84.00.
            begin("0", day, g, 17, 17.25);
            values[43] = QString::number(25 + draw(60)) + QStringLiteral(".00");
            values[17] = QStringLiteral("Vente de produits");
            end_();
            if (g == 3)
                appointment(day, g, 16, 33, QStringLiteral("2")); // a night of boarding
        }
    }
};

} // namespace

Year write()
{
    YearWriter writer;
    writer.write();
    // The buffer is moved out, so the large array is not copied.
    return Year{std::move(writer.json), writer.records};
}

QByteArray groomersJson()
{
    QJsonArray groomers;
    for (int g = 0; g < kGroomers; ++g) {
        // The ids and names match what write puts in idToiletteur and prenomToiletteur for each
        // groomer.
        groomers.append(QJsonObject{{QStringLiteral("idToiletteur"), QString::number(g + 1)},
                                    {QStringLiteral("prenomToiletteur"), QString::fromUtf8(kGroomerNames[g])}});
    }
    return QJsonDocument(groomers).toJson(QJsonDocument::Compact);
}

CalendarEntryRules weekOfAllGroomers()
{
    CalendarEntryRules rules;
    rules.view = CalendarViewType::Week;
    rules.infoAbrege = true;
    rules.groupRdvWeek = true;
    rules.allEmployees = true;
    rules.calendarInterval = 30;
    rules.calendarStartHour = 8;
    rules.calendarEndHour = 19;
    for (int g = 0; g < kGroomers; ++g) {
        // One column per groomer, with the same ids as the records.
        rules.columnIds.append(QString::number(g + 1));
    }
    // Covers each status that write emits ("1", "2", "3", "6", "7" and "99"), plus "101" and
    // "102", which it never produces.
    const char *const statuses[][2] = {{"1", "#2196F3"}, {"2", "#4CAF50"}, {"3", "#FF9800"}, {"6", "#9C27B0"},
                                       {"7", "#795548"}, {"99", "#F44336"}, {"101", "#673AB7"}, {"102", "#3F51B5"}};
    for (const auto &[id, colour] : statuses) {
        StatutInfo status;
        status.idStatut = QString::fromLatin1(id);
        status.couleur = QString::fromLatin1(colour);
        rules.statuses.append(status);
    }
    return rules;
}

} // namespace YearOfAppointments
