#include "standinStore.h"

#include <QUuid>

// The demo salon's records
#include "scripts/appointmentEditorRecords.h"
#include "scripts/salonRecords.h"
#include "scripts/slotWrites.h"
#include "standinDemo.h"

#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Returns 32 hex digits from a fresh UUID, with no braces or hyphens. It serves both as a salt and
// as a licence key. Unlike the salon data, it differs on every run.
QString randomToken()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// Inserts the demo login row with a hash of a fixed demo password under a fresh salt. The session
// groomer is written as "1" here; DemoSalonBuilder::build later replaces it with the first
// groomer's real id. Returns whatever StandinStore::exec reports, with the error text placed in
// error.
bool seedAccount(StandinStore &store, QString *error)
{
    // The same salt has to be stored in the row and passed to the hash, so it is drawn once and
    // used twice.
    const QString salt = randomToken();
    return store.exec(QStringLiteral("INSERT INTO account (courriel, salt, passwordHash, licenseKey,"
                                     " typeCompte, idToiletteurSession) VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("demo@vostrel.test"), salt,
                       standinPasswordHash(salt, QStringLiteral("demo")), randomToken(),
                       QStringLiteral("admin"), QStringLiteral("1")},
                      error);
}

} // namespace

// ---------------------------------------------------------------------------
// The demo salon: its parameters, catalogue, clients and a year of calendar
// slots around the seeding day. Every draw comes from one generator with a
// fixed seed, so a given day always gives the same salon.

namespace {

// Converts a UTF-8 literal so that the accented French letters in the tables survive into the
// stored text.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A time of day or a duration in decimal hours, as the slots store them.
using SlotWrites::hoursText;

QString moneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

// Rounds to the cent by scaling by 100. For example, 75 × 1.14975 = 86.23125 becomes 86.23. Halves
// are rounded away from zero, following std::round.
double round2(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

using DemoFields = QList<std::pair<QString, QVariant>>;

// Inserts the demo rows with bound values, one prepared statement per shape.
// Table and column names are this file's own constants.
class DemoWriter
{
public:
    // The account id is bound as the first column of every insert, so callers never list accountId
    // among their fields.
    DemoWriter(StandinStore &store, qint64 account)
        : m_store(store)
        , m_account(account)
    {
    }

    // Builds the INSERT from the field names in the order given, binds the values by position, and
    // returns the new row's id. It returns 0 once any error has happened. Two calls with the same
    // table and the same field names in the same order reuse one cached prepared statement.
    // Adding, dropping or reordering a field therefore prepares a new statement and does not break
    // anything.
    qint64 insert(const QString &table, const DemoFields &fields)
    {
        // After the first failure every later insert does nothing and returns 0. Callers can then
        // store that 0 as an id without checking, because the whole build is reported as failed.
        if (!m_error.isEmpty())
            return 0;
        // The account column always comes first, which is why the loop below binds field i at
        // position i + 1.
        QStringList names{QStringLiteral("accountId")};
        QStringList marks{QStringLiteral("?")};
        for (const auto &field : fields) {
            names.append(field.first);
            marks.append(QStringLiteral("?"));
        }
        // The table and column names go into the text itself rather than being bound, and that
        // text doubles as the cache key. For example, "client" with two fields gives "INSERT INTO
        // client (accountId, a, b) VALUES (?, ?, ?)".
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // One prepared statement exists per distinct SQL text. For example, appointments with and
        // without a receipt number give two entries.
        auto it = m_queries.find(sql);
        if (it == m_queries.end()) {
            QSqlQuery query(m_store.database());
            if (!query.prepare(sql)) {
                m_error = query.lastError().text();
                return 0;
            }
            // The stored copy shares its prepared state with the local query, and it is the stored
            // copy that is bound and executed from here on.
            it = m_queries.insert(sql, query);
        }
        // The reference points into the hash and is not invalidated here, because nothing is
        // inserted into the hash again before exec.
        QSqlQuery &query = *it;
        // Every bind value is overwritten on each call, so no value left over from an earlier row
        // can leak into this one.
        query.bindValue(0, m_account);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QVariant &value = fields.at(i).second;
            // An empty text is stored as an empty text, never as NULL (which the
            // answers leave out).
            const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
            // Every value that is not a null text, including numbers and QString() replaced by "",
            // is bound as given.
            query.bindValue(int(i + 1), nullText ? QVariant(QStringLiteral("")) : value);
        }
        // A failed execution records the driver's message and returns 0, which also stops every
        // later write.
        if (!query.exec()) {
            m_error = query.lastError().text();
            return 0;
        }
        // The id comes from the driver's last insert id, as a 64-bit integer.
        return query.lastInsertId().toLongLong();
    }

    // Runs a statement that returns no new id, such as the UPDATEs of build and
    // writeReminderDates. It is skipped once an error has been recorded, and a failure here is
    // recorded in the same error.
    void exec(const QString &sql, const QVariantList &values)
    {
        if (m_error.isEmpty())
            m_store.exec(sql, values, &m_error);
    }

    // The error is empty while every write has succeeded. build reads it once at the end.
    const QString &error() const { return m_error; }

private:
    StandinStore &m_store;
    qint64 m_account;
    // The cached statements, keyed by their full SQL text.
    QHash<QString, QSqlQuery> m_queries;
    // Holds the first error only, because both insert and exec stop writing once it is set.
    QString m_error;
};

// One appointment status with its display colour, inserted into the statut table and looked up by
// statusOf for an appointment's colour.
struct DemoStatus
{
    const char *id;
    const char *name;
    const char *colour;
    const char *colourName;
};

// The appointment statuses, and the two colours of group entries ("101" a group
// of several clients, "102" a group of one client).
constexpr DemoStatus kStatuses[] = {
    {"1", "Inscrit", "#2196F3", "Bleu"},
    {"2", "SMS de confirmation envoyé", "#00BCD4", "Turquoise"},
    {"3", "Confirmé", "#4CAF50", "Vert"},
    {"4", "Absent", "#9E9E9E", "Gris"},
    {"5", "Message laissé", "#FF9800", "Orange"},
    {"7", "Client arrivé", "#9C27B0", "Violet"},
    {"8", "Soins terminés", "#795548", "Brun"},
    {"99", "Annulé", "#F44336", "Rouge"},
    {"101", "Groupe", "#3F51B5", "Indigo"},
    {"102", "Groupe client", "#E91E63", "Rose"},
};

// The look of a slot kind of the demo; the first one for a kind it has none for.
const DemoSalon::SlotKindLook &kindOf(const QString &code)
{
    const DemoSalon::SlotKindLook *look = DemoSalon::slotKindLook(code);
    return look ? *look : DemoSalon::slotKindLooks().front();
}

// Every groomer offers every care service of the salon; Julien's calendar holds
// dogs only.
struct DemoGroomer
{
    const char *prenom;
    const char *nom;
    const char *code;
    const char *cell;
    const char *courriel;
    const char *tailles;
    const char *soins;
    bool cats;
};

// The order of the entries is relied on elsewhere. Indices 0 and 1 have cats set and index 2 does
// not, and writeClients draws a cat's preferred groomer with draw(2) on that basis. writeCalendar
// also gives groomers 1 and 2 their special days by index. The bracketed codes are matched whole,
// brackets included, when writeCatalogue lists who gives each service.
constexpr DemoGroomer kGroomers[] = {
    {"Sophie", "Tremblay", "ST", "8195550101", "sophie@pattesdevelours.test", "[P][M][G][TG][S]",
     "[BAIN][TOIL][COUPE][CANI][PENS][GRIF][DENT][CBAIN][CLION][CGRIF]", true},
    {"Mélanie", "Gagnon", "MG", "8195550102", "melanie@pattesdevelours.test", "[P][M][G][S]",
     "[BAIN][TOIL][COUPE][CANI][PENS][GRIF][DENT][CBAIN][CLION][CGRIF]", true},
    {"Julien", "Roy", "JR", "8195550103", "julien@pattesdevelours.test", "[P][M][G][TG]",
     "[BAIN][TOIL][COUPE][CANI][PENS][GRIF][DENT][CBAIN][CLION][CGRIF]", false},
};
// This must equal the number of entries in kGroomers. Loops and draws over groomers use this
// constant rather than the size of the array.
constexpr int kGroomerCount = 3;

// The species field is an index into the speciesIds list that writeCatalogue builds from {"Chien",
// "Chat"}.
struct DemoSize
{
    const char *name;
    const char *code;
    int species; // 0 dog, 1 cat
};

// The four dog sizes come first and the single cat size last. kBreeds points into this table by
// index.
constexpr DemoSize kSizes[] = {
    {"Petit", "P", 0}, {"Moyen", "M", 0}, {"Grand", "G", 0}, {"Très grand", "TG", 0}, {"Standard", "S", 1},
};

// The hours and price are added to an appointment by priceCare. An entry with extra set is only
// ever added on top of a main service. Entries with allBreeds clear are offered only to breeds
// that have poodleCut set.
struct DemoService
{
    const char *code;
    const char *display;
    const char *desc;
    double hours;
    double price;
    int species;
    bool allBreeds;
    bool extra;
};

// The order of these entries must match the ServiceIndex enum below, because care choices index
// this table through it.
constexpr DemoService kServices[] = {
    {"BAIN", "B", "Bain et séchage", 0.5, 45.00, 0, true, false},
    {"TOIL", "T", "Toilettage complet", 1.0, 75.00, 0, true, false},
    {"COUPE", "CH", "Coupe hygiénique", 0.5, 30.00, 0, true, false},
    {"CANI", "CC", "Coupe caniche", 0.75, 85.00, 0, false, false},
    {"PENS", "P", "Pension (par nuit)", 0.0, 55.00, 0, true, false},
    {"GRIF", "G", "Taille des griffes", 0.25, 15.00, 0, true, true},
    {"DENT", "D", "Brossage des dents", 0.25, 10.00, 0, true, true},
    {"CBAIN", "CB", "Bain pour chat", 0.75, 60.00, 1, true, false},
    {"CLION", "CL", "Coupe lion", 1.0, 90.00, 1, true, false},
    {"CGRIF", "CG", "Griffes du chat", 0.25, 15.00, 1, true, true},
};
// Names each position in kServices. DemoCare stores these values and kServices is indexed by them.
enum ServiceIndex { Bain, Toil, Coupe, Cani, Pens, Grif, Dent, CBain, CLion, CGrif };

// A breed's hours and price are added to every care for an animal of that breed, on top of the
// service and of the animal's own extra.
struct DemoBreed
{
    const char *fr;
    const char *en;
    int size; // index in kSizes
    double hours;
    double price;
    bool poodleCut;
};

// Entries 0 to 9 are dogs and 10 to 13 are cats. writeClients depends on this split when it draws
// draw(10) for a dog and 10 + draw(4) for a cat.
constexpr DemoBreed kBreeds[] = {
    {"Caniche nain", "Miniature Poodle", 0, 0.0, 0.0, true},
    {"Bichon maltais", "Maltese", 0, 0.0, 0.0, true},
    {"Shih Tzu", "Shih Tzu", 0, 0.0, 5.0, false},
    {"Yorkshire", "Yorkshire Terrier", 0, 0.0, 0.0, false},
    {"Schnauzer", "Schnauzer", 1, 0.25, 10.0, false},
    {"Cocker spaniel", "Cocker Spaniel", 1, 0.25, 10.0, false},
    {"Golden retriever", "Golden Retriever", 2, 0.25, 20.0, false},
    {"Labrador", "Labrador Retriever", 2, 0.25, 15.0, false},
    {"Bouvier bernois", "Bernese Mountain Dog", 3, 0.5, 30.0, false},
    {"Terre-Neuve", "Newfoundland", 3, 0.5, 40.0, false},
    {"Persan", "Persian", 4, 0.25, 10.0, false},
    {"Maine coon", "Maine Coon", 4, 0.25, 15.0, false},
    {"Siamois", "Siamese", 4, 0.0, 0.0, false},
    {"Européen", "European Shorthair", 4, 0.0, 0.0, false},
};

// The animals field is how many animals writeClients creates for this client. An empty cell makes
// phoneOf fall back to the home number and clears the client's SMS flag.
struct DemoClient
{
    const char *prenom;
    const char *nom;
    const char *cell;
    const char *maison;
    const char *courriel;
    const char *adresse;
    const char *note;
    int animals;
};

// A client's position in this table is its index everywhere in the builder. It fixes the client's
// creation date, reminder consent and note columns through modulo tests, and the wishes in
// writeWaitingList refer to clients by this index.
constexpr DemoClient kClients[] = {
    {"Hélène", "Bouchard", "8195551201", "8195554301", "helene.bouchard@courriel.test",
     "1250, rue King Ouest, Sherbrooke (Québec) J1H 1S3", "Préfère les rendez-vous en avant-midi", 2},
    {"Éloïse", "Côté", "8195551202", "", "eloise.cote@courriel.test",
     "88, rue Wellington Nord, Sherbrooke (Québec) J1H 5B6", "", 1},
    {"François", "Lévesque", "", "8195554303", "francois.levesque@courriel.test",
     "431, rue Galt Ouest, Sherbrooke (Québec) J1H 1Y4", "Payer par virement", 3},
    {"Gaétan", "Pelletier", "8195551204", "8195554304", "",
     "17, rue de l'Ontario, Sherbrooke (Québec) J1J 3P7", "", 1},
    {"Josée", "Bélanger", "8195551205", "", "josee.belanger@courriel.test",
     "2040, rue Belvédère Sud, Sherbrooke (Québec) J1H 4C2", "Cliente depuis 2012", 2},
    {"André", "Gauthier", "8195551206", "8195554306", "andre.gauthier@courriel.test",
     "305, rue Bowen Sud, Sherbrooke (Québec) J1G 2E4", "", 1},
    {"Chloé", "Morin", "8195551207", "", "chloe.morin@courriel.test",
     "66, rue Portland, Sherbrooke (Québec) J1H 1H5", "", 1},
    {"Noémie", "Lavoie", "8195551208", "8195554308", "noemie.lavoie@courriel.test",
     "912, boulevard Jacques-Cartier Sud, Sherbrooke (Québec) J1J 2Z8", "Appeler avant 17 h", 2},
    {"Stéphane", "Fortin", "", "8195554309", "",
     "3300, rue King Est, Sherbrooke (Québec) J1G 1E9", "", 1},
    {"Marie-Ève", "Ouellet", "8195551210", "", "marie-eve.ouellet@courriel.test",
     "140, rue Frontenac, Sherbrooke (Québec) J1H 1J9", "", 2},
    {"Benoît", "Caron", "8195551211", "8195554311", "benoit.caron@courriel.test",
     "7, rue Dufferin, Sherbrooke (Québec) J1H 4M3", "", 1},
    {"Zoé", "Bergeron", "8195551212", "", "zoe.bergeron@courriel.test",
     "525, rue Murray, Sherbrooke (Québec) J1G 2K6", "", 1},
    {"Jérôme", "Leblanc", "8195551213", "8195554313", "jerome.leblanc@courriel.test",
     "1880, rue Prospect, Sherbrooke (Québec) J1J 1K6", "Allergie au latex", 3},
    {"Ginette", "Girard", "", "8195554314", "",
     "48, chemin de Sainte-Catherine, Sherbrooke (Québec) J1N 3E2", "", 1},
    {"Maxime", "Côté", "8195551215", "", "maxime.cote@courriel.test",
     "260, rue Terrill, Sherbrooke (Québec) J1H 3W3", "", 2},
    {"Amélie", "Dubé", "8195551216", "8195554316", "amelie.dube@courriel.test",
     "1015, rue Galt Est, Sherbrooke (Québec) J1G 1Y7", "", 1},
    {"Réjean", "Poirier", "8195551217", "", "rejean.poirier@courriel.test",
     "39, rue Queen, Sherbrooke (Québec) J1M 1J4", "", 1},
    {"Mégane", "Roy", "8195551218", "8195554318", "megane.roy@courriel.test",
     "702, rue du Conseil, Sherbrooke (Québec) J1G 1K6", "", 2},
    {"Gérald", "Boucher", "", "8195554319", "gerald.boucher@courriel.test",
     "4150, boulevard de Portland, Sherbrooke (Québec) J1L 2Z2", "Vient avec sa fille", 1},
    {"Sébastien", "D'Amours", "8195551220", "", "sebastien.damours@courriel.test",
     "95, rue d'Youville, Sherbrooke (Québec) J1H 4R3", "", 1},
    {"Ève", "Lachance", "8195551221", "8195554321", "eve.lachance@courriel.test",
     "1500, rue Belvédère Nord, Sherbrooke (Québec) J1H 4B1", "", 2},
    {"Frédérique", "Nadeau", "8195551222", "", "frederique.nadeau@courriel.test",
     "213, rue Alexandre, Sherbrooke (Québec) J1H 4S7", "", 1},
};

// Dog names are handed out in turn and start over after the last one. Adding names changes which
// animal gets which name.
constexpr const char *kDogNames[] = {
    "Biscuit", "Caramel", "Pépite", "Réglisse", "Noisette", "Filou", "Moka", "Chipie", "Bijou", "Gribouille",
    "Praline", "Câlin", "Ti-Loup", "Cannelle", "Frimousse", "Gâteau", "Zéphyr", "Éclair", "Nala", "Kiwi",
    "Olive", "Rocco", "Tofu", "Bella", "Charlie", "Coco", "Oréo", "Truffe", "Brioche", "Pixel",
};
// Cat names are handed out in turn, just like dog names, using a separate counter.
constexpr const char *kCatNames[] = {
    "Mistigri", "Minou", "Pacha", "Félix", "Perle", "Sushi", "Zorro", "Luna", "Grisou", "Mélodie",
};

// Three of the six entries are empty, so an animal drawn uniformly gets no note half the time.
constexpr const char *kAnimalNotes[] = {
    "", "", "", "Mord lorsqu'on touche les pattes", "Peur du séchoir", "Peau sensible : shampooing doux",
};

// writeCalendar picks one of these for about one appointment in ten. An entry may contain a line
// break.
constexpr const char *kAppointmentNotes[] = {
    "Laisser les oreilles longues",
    "Le propriétaire attend sur place",
    "Arrivera vers 10 h 15\nAppeler si retard",
    "Coupe courte pour l'été",
    "Ne pas parfumer",
};

// The salon's starting address and the suppliers that its trips go to.
constexpr const char *kDemoSalonAddress = "2150, rue King Ouest, Sherbrooke (Québec) J1J 2E8";
// These addresses are drawn from for the mileage expenses and are listed by demoAddresses.
constexpr const char *kSupplierAddresses[] = {"Animalerie du Lac, Magog (Québec)",
                                              "Distribution Toilettage Pro, Granby (Québec)"};

// These notes are used in turn, one for each Monday of the first groomer, starting over after the
// last.
constexpr const char *kDayNotes[] = {
    "Livraison de shampooing en avant-midi",
    "Réunion d'équipe à 8 h",
    "Appeler le fournisseur de toilettage",
    "Nettoyage des cages en fin de journée",
};

// One generated animal, kept in memory so that the calendar, reminders and waiting list can reuse
// its draws and its database id.
struct DemoAnimal
{
    // This stays 0 until the second loop of writeClients inserts the animal row.
    qint64 id = 0;
    int client = 0;      // index in kClients
    QString name;
    int breed = 0;       // index in kBreeds
    int species = 0;     // 0 dog, 1 cat
    // This index is stored as the animal's preferred groomer, and it also decides whose calendar
    // shows the animal's reminders.
    int groomer = 0;     // index of the preferred groomer
    // The value is either 0.25 for about one animal in five, or 0. priceCare adds it to every care
    // of the animal.
    double hours = 0.0;  // the animal's extra time
    // The value is 10.00 exactly when the animal has extra time, and 0 otherwise.
    double price = 0.0;  // the animal's extra price
    // The value is a digit from "0" to "3", written as text.
    QString difficulty;
    // The value is "1" only for some cats, and "0" for every dog.
    QString declawed;
    QString note;
};

// One appointment's care: the service, its extras, its length and its price.
struct DemoCare
{
    int service = Bain;
    QList<int> extras;
    double hours = 0.0;
    double price = 0.0;
};

// Writes the whole demo salon for one account. Its members hold the database ids and generated
// animals that later steps need. Every step draws from m_rng, so moving a step, or adding or
// removing any draw, changes everything generated after it.
class DemoSalonBuilder
{
public:
    // The generator's fixed seed, together with today's date, decides every generated row.
    DemoSalonBuilder(StandinStore &store, qint64 account, const QDate &today)
        : m_store(store)
        , m_writer(store, account)
        , m_account(account)
        , m_today(today)
        , m_rng(DemoSalon::kRandomSeed)
    {
    }

    // The order of the steps is required. Groomers come before the catalogue, which lists them per
    // service. The catalogue comes before clients and animals, which need its breed and species
    // ids. The calendar comes before the reminder dates that it collects. Waiting-list wishes and
    // stored queries use the ids from all of these.
    bool build(QString *error)
    {
        writeParameters();
        writeStatuses();
        writeGroomers();
        writeCatalogue();
        writeClients();
        writeCalendar();
        writeReminderDates();
        writeWaitingList();
        writeExpenses();
        writeTemplates();
        writeInvoices();
        writeStoredQueries();
        // This points the account's session groomer at the first groomer, replacing the
        // placeholder "1" written by seedAccount.
        m_writer.exec(QStringLiteral("UPDATE account SET idToiletteurSession = ? WHERE id = ?"),
                      {QString::number(m_groomerIds[0]), m_account});
        // One check at the end is enough, because the writer stops at the first failure and keeps
        // that failure's text.
        if (!m_writer.error().isEmpty()) {
            if (error)
                *error = m_writer.error();
            return false;
        }
        return true;
    }

private:
    // Returns a uniform integer in [0, bound). The bound must be positive.
    int draw(int bound) { return int(m_rng.bounded(quint32(bound))); }
    // Returns true with the given probability in percent. For example, chance(25) is true when
    // draw(100) is 0 to 24.
    bool chance(int percent) { return draw(100) < percent; }

    // Inserts the salon's single settings row: taxes, opening hours, message texts, the receipt
    // template, note labels and the demo credentials taken from the DemoSalon constants.
    void writeParameters()
    {
        // The receipt template is stored exactly as written, placeholder words included.
        static const char *receipt =
            "<!DOCTYPE html>\n<html lang=\"fr-CA\">\n<head><meta charset=\"utf-8\"><title>Reçu vNoFacture</title></head>\n"
            "<body style=\"font-family: sans-serif\">\n"
            "<p><img src=\"vUrlLogo\" alt=\"\" height=\"80\"></p>\n"
            "<h1>vNomSalon</h1>\n"
            "<p>Reçu no vNoFacture<br>Date : vDateJour</p>\n"
            "<p>Client : vPrenomClient vNomClient<br>Animal : vNomAnimal</p>\n"
            "<p>Soins : vSoins</p>\n"
            "<p>vNoteRdv</p>\n"
            "<table>\n"
            "<tr><td>Sous-total</td><td>vMontantTotal $</td></tr>\n"
            "<tr><td>vNoTps</td><td>vMontantTps</td></tr>\n"
            "<tr><td>vNoTvq</td><td>vMontantTvq</td></tr>\n"
            "<tr><td><b>Total</b></td><td><b>vGrandTotal $</b></td></tr>\n"
            "</table>\n"
            "<p>Merci de votre confiance!</p>\n"
            "</body>\n</html>\n";
        // Each tax rate is stored twice, once positive and once negated. The positive rates 0.05
        // and 0.09975 are written again as literals in addAppointment and writeExpenses, so a rate
        // change must be made in all three places.
        m_writer.insert(QStringLiteral("paramApp"),
                        {
                            {QStringLiteral("heureRappel"), QStringLiteral("10:00")},
                            {QStringLiteral("noTPS"), QStringLiteral("812345678 RT0001")},
                            {QStringLiteral("tauxNegTPS"), QStringLiteral("-0.05")},
                            {QStringLiteral("noTVQ"), QStringLiteral("1234567890 TQ0001")},
                            {QStringLiteral("tauxNegTVQ"), QStringLiteral("-0.09975")},
                            {QStringLiteral("nomSalon"), text(DemoSalon::kNomSalon)},
                            {QStringLiteral("urlRdv"), QStringLiteral("https://rdv.pattesdevelours.test/")},
                            {QStringLiteral("nbJourRetroAndro"), QStringLiteral("45")},
                            {QStringLiteral("nbJourRetroWin"), QStringLiteral("45")},
                            {QStringLiteral("afficherAdresse"), QStringLiteral("1")},
                            {QStringLiteral("noTVH"), QString()},
                            {QStringLiteral("msgRappel"),
                             text("Bonjour! Il est temps de prendre rendez-vous pour le toilettage de vNomAnimal. "
                                  "Répondez à ce message ou appelez-nous.")},
                            {QStringLiteral("msgTermine"),
                             text("vNomAnimal est prêt(e)! Vous pouvez venir le (la) chercher.")},
                            {QStringLiteral("msgConfirmation"),
                             text("vNomSalon : rendez-vous de vNomAnimal le vRDV. Répondez OUI pour confirmer.")},
                            {QStringLiteral("msgLegende"), text("Légende des statuts des rendez-vous")},
                            {QStringLiteral("tauxTVH"), QStringLiteral("0")},
                            {QStringLiteral("tauxTPS"), QStringLiteral("0.05")},
                            {QStringLiteral("tauxTVQ"), QStringLiteral("0.09975")},
                            {QStringLiteral("hreOuverture"), QStringLiteral("08:30")},
                            {QStringLiteral("hreFermeture"), QStringLiteral("17:30")},
                            {QStringLiteral("htmlReceipt"), text(receipt)},
                            {QStringLiteral("urlLogo"), QStringLiteral("https://www.pattesdevelours.test/logo.png")},
                            {QStringLiteral("adresseInitiale"), text(kSalonAddress)},
                            {QStringLiteral("labelNote1"), text("Note générale")},
                            {QStringLiteral("labelNote2"), text("Allergies")},
                            {QStringLiteral("labelNote3"), text("Comportement")},
                            {QStringLiteral("labelNote4"), text("Facturation")},
                            {QStringLiteral("password"), text(DemoSalon::kAdminPassword)},
                            {QStringLiteral("idkey"), text(DemoSalon::kIdKey)},
                            {QStringLiteral("token"), text(DemoSalon::kToken)},
                        });
    }

    // Writes the appointment statuses with their display order, then one typeCase row for each
    // slot kind that DemoSalon declares.
    void writeStatuses()
    {
        // The order starts at 1. The pre-increment gives the first status "1" and the last one the
        // number of entries in kStatuses.
        int order = 0;
        for (const DemoStatus &status : kStatuses) {
            m_writer.insert(QStringLiteral("statut"), {
                                                          {QStringLiteral("idStatut"), text(status.id)},
                                                          {QStringLiteral("statut"), text(status.name)},
                                                          {QStringLiteral("couleur"), text(status.colour)},
                                                          {QStringLiteral("descCouleur"), text(status.colourName)},
                                                          {QStringLiteral("ordre"), QString::number(++order)},
                                                      });
        }
        for (const DemoSalon::SlotKindLook &kind : DemoSalon::slotKindLooks()) {
            m_writer.insert(QStringLiteral("typeCase"), {
                                                            {QStringLiteral("idTypeCase"), text(kind.code)},
                                                            {QStringLiteral("typeCase"), text(kind.name)},
                                                        });
        }
    }

    // Finds a status by its id text. Any unknown id falls back to the first status, so a mistyped
    // id still gets a colour.
    static const DemoStatus &statusOf(const QString &id)
    {
        for (const DemoStatus &status : kStatuses) {
            if (id == QLatin1String(status.id))
                return status;
        }
        return kStatuses[0];
    }

    // Inserts the groomers in table order. m_groomerIds[g] then holds the row id of kGroomers[g],
    // and later steps rely on that alignment.
    void writeGroomers()
    {
        for (const DemoGroomer &groomer : kGroomers) {
            m_groomerIds.append(m_writer.insert(
                QStringLiteral("toiletteur"),
                {
                    {QStringLiteral("prenomToiletteur"), text(groomer.prenom)},
                    {QStringLiteral("nomToiletteur"), text(groomer.nom)},
                    {QStringLiteral("telMaison"), QString()},
                    {QStringLiteral("telCell"), text(groomer.cell)},
                    {QStringLiteral("courriel"), text(groomer.courriel)},
                    {QStringLiteral("blocHoraire"), QStringLiteral("0.25")},
                    {QStringLiteral("actif"), QStringLiteral("1")},
                    {QStringLiteral("idSalon"), QStringLiteral("1")},
                    {QStringLiteral("Tailles"), text(groomer.tailles)},
                    {QStringLiteral("codeToiletteur"), text(groomer.code)},
                    {QStringLiteral("codeSoinsToiletteur"), text(groomer.soins)},
                    {QStringLiteral("dispoWebToiletteur"), QStringLiteral("1")},
                }));
        }
    }

    // Writes the species, the sizes, the services and then the breeds. Each list of ids stays
    // aligned with its table, so m_sizeIds[i] is the row of kSizes[i].
    void writeCatalogue()
    {
        // The names here are in the same order as the species indices 0 and 1, so
        // species[size.species] gives the name that matches the id.
        const char *species[] = {"Chien", "Chat"};
        for (const char *name : species) {
            m_speciesIds.append(m_writer.insert(QStringLiteral("espece"),
                                                {{QStringLiteral("nomEspece"), text(name)}}));
        }
        for (const DemoSize &size : kSizes) {
            m_sizeIds.append(m_writer.insert(QStringLiteral("taille"),
                                             {
                                                 {QStringLiteral("taille"), text(size.name)},
                                                 {QStringLiteral("codeTaille"), text(size.code)},
                                                 {QStringLiteral("idEspece"), QString::number(m_speciesIds[size.species])},
                                                 {QStringLiteral("espece"), text(species[size.species])},
                                             }));
        }
        for (const DemoService &service : kServices) {
            QStringList givers;
            for (int g = 0; g < kGroomerCount; ++g) {
                // The code is matched together with its brackets, so "[GRIF]" does not match
                // inside "[CGRIF]".
                if (QByteArray(kGroomers[g].soins).contains(QByteArray(QByteArray("[") + service.code + "]")))
                    givers.append(QString::number(m_groomerIds[g]));
            }
            // Boarding is the only service flagged with an absolute price and time. It is also
            // kept off the web together with the extras.
            const bool boarding = QByteArray(service.code) == "PENS";
            m_serviceIds.append(m_writer.insert(
                QStringLiteral("soins"),
                {
                    {QStringLiteral("codeSoins"), text(service.code)},
                    {QStringLiteral("codeDisplay"), text(service.display)},
                    {QStringLiteral("soinsTempsExtra"), hoursText(service.hours)},
                    {QStringLiteral("tarifExtra"), moneyText(service.price)},
                    {QStringLiteral("idEspece"), QString::number(m_speciesIds[service.species])},
                    {QStringLiteral("nomEspece"), text(species[service.species])},
                    {QStringLiteral("toiletteurs"), givers.join(QLatin1Char(';'))},
                    {QStringLiteral("descSoins"), text(service.desc)},
                    {QStringLiteral("descSoinsWeb"), text(service.desc)},
                    {QStringLiteral("nonUtilise"), QStringLiteral("0")},
                    {QStringLiteral("tarifAbsolu"), boarding ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("tempsAbsolu"), boarding ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("dispoWeb"), service.extra || boarding ? QStringLiteral("0") : QStringLiteral("1")},
                    {QStringLiteral("allRaces"), service.allBreeds ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("isExtra"), service.extra ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("idSoinsParent"), QStringLiteral("0")},
                }));
        }
        // A breed's service codes are those of its species that are offered to all breeds, plus,
        // for poodle-cut breeds, the ones that are not. This is why only poodle-cut dog breeds
        // list CANI.
        for (const DemoBreed &breed : kBreeds) {
            const DemoSize &size = kSizes[breed.size];
            QString codes;
            for (const DemoService &service : kServices) {
                if (service.species == size.species && (service.allBreeds || breed.poodleCut))
                    codes += QLatin1Char('[') + text(service.code) + QLatin1Char(']');
            }
            m_breedIds.append(m_writer.insert(
                QStringLiteral("race"),
                {
                    {QStringLiteral("idEspece"), QString::number(m_speciesIds[size.species])},
                    {QStringLiteral("nomEspece"), text(species[size.species])},
                    {QStringLiteral("nomRaceFr"), text(breed.fr)},
                    {QStringLiteral("nomRaceEn"), text(breed.en)},
                    {QStringLiteral("idTaille"), QString::number(m_sizeIds[breed.size])},
                    {QStringLiteral("nomTaille"), text(size.name)},
                    {QStringLiteral("codeTaille"), text(size.code)},
                    {QStringLiteral("tempsExtra"), hoursText(breed.hours)},
                    {QStringLiteral("tarifExtra"), moneyText(breed.price)},
                    {QStringLiteral("actif"), QStringLiteral("1")},
                    {QStringLiteral("soins"), codes},
                }));
        }
    }

    // Returns "Chien" for species 0 and "Chat" for any other value.
    static QString speciesName(int species) { return species == 0 ? QStringLiteral("Chien") : QStringLiteral("Chat"); }

    // Uses the cell number, or the home number when the cell is empty. Both may be empty.
    QString phoneOf(const DemoClient &client) const
    {
        return *client.cell ? text(client.cell) : text(client.maison);
    }

    // Creates each client's animals in memory first, then inserts the client, and only after every
    // client inserts all the animals. An animal row needs its client's id, and DemoAnimal keeps
    // the client by index into m_clientIds.
    void writeClients()
    {
        int dogName = 0;
        int catName = 0;
        for (int c = 0; c < int(std::size(kClients)); ++c) {
            const DemoClient &client = kClients[c];
            QStringList names;
            QList<int> animals;
            for (int a = 0; a < client.animals; ++a) {
                DemoAnimal animal;
                animal.client = c;
                // About one animal in four is a cat.
                animal.species = chance(25) ? 1 : 0;
                if (animal.species == 0) {
                    // Each species has its own counter, so dog and cat names run independently.
                    // The modulo wraps a counter past the end of its list.
                    animal.name = text(kDogNames[dogName++ % std::size(kDogNames)]);
                    // A dog's breed index is 0 to 9, the dog part of kBreeds. Its preferred
                    // groomer is any of the three.
                    animal.breed = draw(10);
                    animal.groomer = draw(kGroomerCount);
                } else {
                    animal.name = text(kCatNames[catName++ % std::size(kCatNames)]);
                    // A cat's breed index is 10 to 13, the cat part of kBreeds. Its preferred
                    // groomer is 0 or 1, the two groomers with cats set.
                    animal.breed = 10 + draw(4);
                    animal.groomer = draw(2); // Julien does not groom cats
                }
                // The extra time and the extra price are drawn together, so they are both set or
                // both zero.
                animal.hours = chance(20) ? 0.25 : 0.0;
                animal.price = animal.hours > 0 ? 10.0 : 0.0;
                animal.difficulty = QString::number(draw(4));
                animal.declawed = animal.species == 1 && chance(30) ? QStringLiteral("1") : QStringLiteral("0");
                // Drawn uniformly over kAnimalNotes, so half the animals get an empty note.
                animal.note = text(kAnimalNotes[draw(int(std::size(kAnimalNotes)))]);
                names.append(animal.name);
                animals.append(int(m_animals.size()));
                m_animals.append(animal);
            }
            // Clients get older creation dates the further down the table they are. For example,
            // client 3 is dated 400 + 111 = 511 days before today.
            const QString created = serviceDateText(m_today.addDays(-400 - 37 * c));
            const qint64 id = m_writer.insert(
                QStringLiteral("client"),
                {
                    {QStringLiteral("prenomClient"), text(client.prenom)},
                    {QStringLiteral("nomClient"), text(client.nom)},
                    {QStringLiteral("telMaison"), text(client.maison)},
                    {QStringLiteral("telCell"), text(client.cell)},
                    {QStringLiteral("note"), text(client.note)},
                    {QStringLiteral("courriel"), text(client.courriel)},
                    {QStringLiteral("codeSMS"), *client.cell ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("actif"), QStringLiteral("1")},
                    {QStringLiteral("creePar"), text(kGroomers[c % kGroomerCount].prenom)},
                    {QStringLiteral("dateCreation"), created},
                    {QStringLiteral("rappelAutorise"), c % 7 == 6 ? QStringLiteral("0") : QStringLiteral("1")},
                    {QStringLiteral("adresseDep"), text(client.adresse)},
                    {QStringLiteral("note2"), c % 5 == 2 ? text("Allergique aux produits parfumés") : QString()},
                    {QStringLiteral("note3"), QString()},
                    {QStringLiteral("note4"), c % 4 == 1 ? text("Paie comptant") : QString()},
                    {QStringLiteral("anniversaire"), QString()},
                    {QStringLiteral("animaux"), names.join(QStringLiteral(", "))},
                    {QStringLiteral("disableWeb"), QStringLiteral("0")},
                    {QStringLiteral("balance"), QStringLiteral("0.00")},
                });
            m_clientIds.append(id);
            m_clientAnimals.append(animals);
        }
        // The animals are written in the order they were generated, client by client. The birthday
        // draws below come after all the client draws, and that order is part of what the fixed
        // seed reproduces.
        for (DemoAnimal &animal : m_animals) {
            const DemoBreed &breed = kBreeds[animal.breed];
            // The id stored back into m_animals is what appointments, reminders and waiting-list
            // entries use later.
            animal.id = m_writer.insert(
                QStringLiteral("animal"),
                {
                    {QStringLiteral("idClient"), QString::number(m_clientIds[animal.client])},
                    {QStringLiteral("nomAnimal"), animal.name},
                    {QStringLiteral("idRace"), QString::number(m_breedIds[animal.breed])},
                    {QStringLiteral("nomRace"), text(breed.fr)},
                    {QStringLiteral("idEspece"), QString::number(m_speciesIds[animal.species])},
                    {QStringLiteral("nomEspece"), speciesName(animal.species)},
                    {QStringLiteral("soinsTempsExtra"), hoursText(animal.hours)},
                    {QStringLiteral("tarifExtra"), moneyText(animal.price)},
                    {QStringLiteral("codeDifficulte"), animal.difficulty},
                    {QStringLiteral("codeDegriffe"), animal.declawed},
                    {QStringLiteral("dateRappel"), QString()},
                    {QStringLiteral("rappelAutorise"), QStringLiteral("1")},
                    {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")},
                    {QStringLiteral("toiletteurPref"), text(kGroomers[animal.groomer].prenom)},
                    {QStringLiteral("note"), animal.note},
                    {QStringLiteral("actif"), QStringLiteral("1")},
                    {QStringLiteral("anniversaireAnimal"),
                     serviceDateText(QDate(2012 + draw(11), 1 + draw(12), 1 + draw(28)))},
                });
            // The service's estimate, as for an animal recorded in the animal editor.
            if (m_writer.error().isEmpty())
                AppointmentEditorRecords::refreshAnimalEstimate(m_store, m_account, animal.id);
        }
    }

    // The care an animal usually gets: its breed's usual service, no extras.
    DemoCare usualCare(const DemoAnimal &animal) const
    {
        // Draws nothing from the generator, so writeWaitingList can call it without shifting any
        // later draw.
        DemoCare care;
        // Cats get the cat bath, poodle-cut breeds the poodle cut and other dogs the full
        // grooming.
        care.service = animal.species == 1 ? CBain : kBreeds[animal.breed].poodleCut ? Cani : Toil;
        priceCare(animal, care);
        return care;
    }

    // Adds the service, the breed and the animal's own extra, then each extra service, for both
    // time and price. For example, a Golden retriever with the animal extra, full grooming and the
    // claw trim gives 1.0 + 0.25 + 0.25 + 0.25 = 1.75 h and 75 + 20 + 10 + 15 = 120.00.
    static void priceCare(const DemoAnimal &animal, DemoCare &care)
    {
        const DemoService &service = kServices[care.service];
        const DemoBreed &breed = kBreeds[animal.breed];
        care.hours = service.hours + breed.hours + animal.hours;
        care.price = service.price + breed.price + animal.price;
        for (int extra : care.extras) {
            care.hours += kServices[extra].hours;
            care.price += kServices[extra].price;
        }
    }

    // Draws a main service and its extras for one appointment, then prices it. Cats draw a bath
    // about 60% of the time or a lion cut otherwise, plus the claw extra about one time in five.
    DemoCare drawCare(const DemoAnimal &animal)
    {
        DemoCare care;
        if (animal.species == 1) {
            care.service = chance(60) ? CBain : CLion;
            if (chance(20))
                care.extras.append(CGrif);
        } else {
            // The single draw r splits the dogs as follows. 0–34 gives a bath and 35–79 gives full
            // grooming, except that 65–79 gives a poodle cut for poodle-cut breeds. 80–99 gives a
            // hygienic cut. So a poodle-cut breed gets the poodle cut 15% of the time.
            const int r = draw(100);
            if (r < 35)
                care.service = Bain;
            else if (r < 80)
                care.service = kBreeds[animal.breed].poodleCut && r >= 65 ? Cani : Toil;
            else
                care.service = Coupe;
            if (chance(20))
                care.extras.append(Grif);
            if (chance(10))
                care.extras.append(Dent);
        }
        priceCare(animal, care);
        return care;
    }

    // Status of an appointment of that day starting at that hour.
    QString drawStatus(const QDate &day, double start)
    {
        // About 3% of appointments are cancelled on any day. The checks below are then made in
        // order, past days first.
        if (chance(3))
            return QStringLiteral("99");
        // A past appointment is usually done and otherwise marked absent.
        if (day < m_today)
            return chance(92) ? QStringLiteral("8") : QStringLiteral("4");
        // Today's appointments follow the clock. Those before noon are done, those from 12 to 14
        // have arrived and those from 14 on are confirmed.
        if (day == m_today)
            return start < 12 ? QStringLiteral("8") : start < 14 ? QStringLiteral("7") : QStringLiteral("3");
        if (day <= m_today.addDays(2)) {
            // "3" appears twice, so an appointment one or two days ahead is confirmed half the
            // time.
            static const char *soon[] = {"2", "3", "3", "5"};
            return text(soon[draw(4)]);
        }
        // Appointments further ahead are mostly just booked.
        return chance(85) ? QStringLiteral("1") : QStringLiteral("3");
    }

    // The status of an appointment that is not cancelled.
    QString keptStatus(const QDate &day, double start)
    {
        // Redraws until the status is not the cancelled one. Each retry consumes more draws, so it
        // changes every later choice.
        QString status;
        do
            status = drawStatus(day, start);
        while (status == QLatin1String("99"));
        return status;
    }

    // The fields every slot has, the day and the groomer filled in, the others
    // empty (the receipt number left out: a slot without one has none).
    DemoFields slotBase(const QString &kind, const QDate &day, int groomer, double start, double end) const
    {
        // The groomer index selects both the groomer's names and codes and its database id.
        const DemoGroomer &g = kGroomers[groomer];
        DemoFields f;
        // The space reserved covers the base fields plus those that set appends later, such as
        // idRecu.
        f.reserve(56);
        auto put = [&f](const char *key, const QString &value) { f.append({QString::fromLatin1(key), value}); };
        put("typeCase", kind);
        put("idClient", QString());
        put("prenomClient", QString());
        put("nomClient", QString());
        put("idAnimal", QString());
        put("nomAnimal", QString());
        put("nomFr", QString());
        put("idStatut", QString());
        put("dateJour", serviceDateText(day));
        put("dateJourYear", QString::number(day.year()));
        put("dateJourMonth", QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')));
        put("dateJourDay", QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0')));
        put("hreDebut", hoursText(start));
        put("hreFin", hoursText(end));
        put("idSoins", QString());
        put("codeSoins", QString());
        put("descFr", QString());
        put("idEspece", QString());
        put("proprioPresent", QStringLiteral("0"));
        put("couleur", QString());
        put("descCouleur", QString());
        put("prenomToiletteur", text(g.prenom));
        put("nomToiletteur", text(g.nom));
        put("note", QString());
        put("codeDifficulte", QString());
        put("codeDegriffe", QString());
        put("tel", QString());
        put("telCell", QString());
        put("telMaison", QString());
        put("tarifExtra", QString());
        put("soinsTempsExtra", QString());
        put("tarifEstime", QString());
        put("tarifDeBase", QString());
        put("tempsDeBase", QString());
        put("noteClient", QString());
        put("noteClient2", QString());
        put("noteClient3", QString());
        put("noteClient4", QString());
        put("idToiletteur", QString::number(m_groomerIds[groomer]));
        put("codeToiletteur", text(g.code));
        put("codeDisplay", QString());
        put("noteRDV", QString());
        put("prixFinal", QString());
        put("prixAvTx", QString());
        put("tauxTPS", QString());
        put("tauxTVQ", QString());
        put("adresseDep", QString());
        put("courriel", QString());
        put("descSoins", QString());
        put("noteAnimal", QString());
        put("descSoinsExtras", QString());
        put("codeSoinsExtras", QString());
        put("montantExtras", QString());
        put("dureeExtras", QString());
        return f;
    }

    // Replaces the value of the first field with this key, or appends the field when there is
    // none. Appending changes the SQL text, so DemoWriter prepares another statement for that
    // shape.
    static void set(DemoFields &fields, const char *key, const QVariant &value)
    {
        for (auto &field : fields) {
            if (field.first == QLatin1String(key)) {
                field.second = value;
                return;
            }
        }
        fields.append({QString::fromLatin1(key), value});
    }

    // Copies a client's and an animal's details into a slot. The note2 and note4 tests repeat the
    // modulo rules that writeClients used for the same client, so the slot matches the client row.
    void setClientAndAnimal(DemoFields &f, const DemoAnimal &animal) const
    {
        const DemoClient &client = kClients[animal.client];
        set(f, "idClient", QString::number(m_clientIds[animal.client]));
        set(f, "prenomClient", text(client.prenom));
        set(f, "nomClient", text(client.nom));
        set(f, "idAnimal", QString::number(animal.id));
        set(f, "nomAnimal", animal.name);
        set(f, "nomFr", text(kBreeds[animal.breed].fr));
        set(f, "idEspece", QString::number(m_speciesIds[animal.species]));
        set(f, "codeDifficulte", animal.difficulty);
        set(f, "codeDegriffe", animal.declawed);
        set(f, "tel", phoneOf(client));
        set(f, "telCell", text(client.cell));
        set(f, "telMaison", text(client.maison));
        set(f, "tarifExtra", moneyText(animal.price));
        set(f, "soinsTempsExtra", hoursText(animal.hours));
        set(f, "noteClient", text(client.note));
        set(f, "noteClient2", animal.client % 5 == 2 ? text("Allergique aux produits parfumés") : QString());
        set(f, "noteClient4", animal.client % 4 == 1 ? text("Paie comptant") : QString());
        set(f, "adresseDep", text(client.adresse));
        set(f, "courriel", text(client.courriel));
        set(f, "noteAnimal", animal.note);
    }

    // Adds a non-appointment slot with its kind's name and colours. A kind unknown to DemoSalon
    // takes the first kind's look through kindOf.
    void addSlot(const QString &kind, const QDate &day, int groomer, double start, double end,
                 const QString &note = QString(), const QString &status = QString())
    {
        // The reference stays valid, because it points into the constant kSlotKindLooks table.
        const DemoSalon::SlotKindLook &k = kindOf(kind);
        DemoFields f = slotBase(kind, day, groomer, start, end);
        set(f, "descFr", text(k.name));
        set(f, "couleur", text(k.colour));
        set(f, "descCouleur", text(k.colourName));
        set(f, "noteRDV", note);
        set(f, "idStatut", status);
        m_writer.insert(QStringLiteral("caseHoraire"), f);
    }

    // Places the day's note as a half-hour "-99" slot from 8:30 to 9:00.
    void addDayNote(const QDate &day, int groomer, const QString &note)
    {
        const DemoSalon::SlotKindLook &k = kindOf(QStringLiteral("-99"));
        DemoFields f = slotBase(QStringLiteral("-99"), day, groomer, 8.5, 9.0);
        set(f, "descFr", text(k.name));
        set(f, "couleur", text(k.colour));
        set(f, "descCouleur", text(k.colourName));
        set(f, "noteRDV", note);
        m_writer.insert(QStringLiteral("caseHoraire"), f);
    }

    // Adds a sale, or a refund when the amount is negative, as a half-hour slot of kind "0". Both
    // its prices hold the same amount, and the sign picks the label and colour.
    void addMoneyLine(const QDate &day, int groomer, double start, double amount, const QString &note,
                      const QString &status = QString())
    {
        DemoFields f = slotBase(QStringLiteral("0"), day, groomer, start, start + 0.5);
        set(f, "descFr", text(amount < 0 ? "Remboursement" : "Vente"));
        set(f, "couleur", amount < 0 ? QStringLiteral("#92CA2C") : QStringLiteral("#CA2C92"));
        set(f, "descCouleur", text(amount < 0 ? "Vert lime" : "Magenta"));
        set(f, "noteRDV", note);
        set(f, "prixFinal", moneyText(amount));
        set(f, "prixAvTx", moneyText(amount));
        set(f, "idStatut", status);
        m_writer.insert(QStringLiteral("caseHoraire"), f);
    }

    // Adds a quarter-hour reminder at 9:00 on the calendar of the animal's preferred groomer. It
    // records the day under the animal's index for writeReminderDates.
    void addReminder(const QDate &day, int animalIndex)
    {
        const DemoAnimal &animal = m_animals[animalIndex];
        // The calendar slot uses the preferred groomer rather than any groomer of the day.
        DemoFields f = slotBase(QStringLiteral("-98"), day, animal.groomer, 9.0, 9.25);
        setClientAndAnimal(f, animal);
        set(f, "idStatut", QStringLiteral("1"));
        set(f, "descFr", text("Rappel"));
        set(f, "couleur", QStringLiteral("#FFC107"));
        set(f, "descCouleur", text("Ambre"));
        set(f, "noteRDV", text("Toilettage aux six semaines"));
        m_writer.insert(QStringLiteral("caseHoraire"), f);
        // operator[] creates the animal's list the first time, so every key in m_reminders has at
        // least one date.
        m_reminders[animalIndex].append(day);
    }

    // Writes one appointment slot and one soinsExtra row for each of its extras, and returns the
    // slot's id. The slot's colours come from its status, not from its kind.
    qint64 addAppointment(const QDate &day, int groomer, int animalIndex, const DemoCare &care, double start,
                          double end, const QString &status)
    {
        const DemoAnimal &animal = m_animals[animalIndex];
        const DemoService &service = kServices[care.service];
        // An unknown status gets the first status's colours.
        const DemoStatus &st = statusOf(status);
        DemoFields f = slotBase(QStringLiteral("1"), day, groomer, start, end);
        setClientAndAnimal(f, animal);
        set(f, "idStatut", status);
        set(f, "idSoins", QString::number(m_serviceIds[care.service]));
        set(f, "codeSoins", text(service.code));
        set(f, "codeDisplay", text(service.display));
        set(f, "descSoins", text(service.desc));
        set(f, "descFr", text("Rendez-vous"));
        set(f, "couleur", text(st.colour));
        set(f, "descCouleur", text(st.colourName));
        set(f, "proprioPresent", chance(10) ? QStringLiteral("1") : QStringLiteral("0"));
        set(f, "tarifDeBase", moneyText(service.price));
        set(f, "tempsDeBase", hoursText(service.hours));
        set(f, "tarifEstime", moneyText(care.price));
        set(f, "prixFinal", moneyText(care.price));
        set(f, "prixAvTx", moneyText(round2(care.price * (1.0 + 0.05 + 0.09975))));
        set(f, "tauxTPS", QStringLiteral("0.05"));
        set(f, "tauxTVQ", QStringLiteral("0.09975"));
        // About one appointment in ten gets a note. The chance is drawn whether or not the note is
        // used.
        if (chance(10))
            set(f, "noteRDV", text(kAppointmentNotes[draw(int(std::size(kAppointmentNotes)))]));
        QStringList descs, codes, amounts, lengths;
        for (int extra : care.extras) {
            descs.append(text(kServices[extra].desc));
            codes.append(text(kServices[extra].code));
            amounts.append(moneyText(kServices[extra].price));
            lengths.append(hoursText(kServices[extra].hours));
        }
        set(f, "descSoinsExtras", descs.join(QLatin1Char(';')));
        set(f, "codeSoinsExtras", codes.join(QLatin1Char(';')));
        set(f, "montantExtras", amounts.join(QLatin1Char(';')));
        set(f, "dureeExtras", lengths.join(QLatin1Char(';')));
        // Only done appointments get a receipt number, counted up from m_nextReceipt. Other
        // appointments leave the field out.
        if (status == QLatin1String("8"))
            set(f, "idRecu", QString::number(m_nextReceipt++));
        // If this insert fails, the id is 0. The extras loop then writes nothing, because the
        // writer has stopped.
        const qint64 id = m_writer.insert(QStringLiteral("caseHoraire"), f);
        // The extras are written twice: joined with ';' in the slot above, and as one row each
        // here, linked to the slot.
        for (int extra : care.extras) {
            m_writer.insert(QStringLiteral("soinsExtra"),
                            {
                                {QStringLiteral("idCaseHoraire"), QString::number(id)},
                                {QStringLiteral("descSoinsExtra"), text(kServices[extra].desc)},
                                {QStringLiteral("codeSoinsExtra"), text(kServices[extra].code)},
                                {QStringLiteral("montantSoinsExtra"), moneyText(kServices[extra].price)},
                                {QStringLiteral("dureeSoinsExtra"), hoursText(kServices[extra].hours)},
                            });
        }
        return id;
    }

    // Draws animals until one suits the groomer: any animal for a groomer who takes cats, and dogs
    // only otherwise. It assumes there is at least one dog.
    int drawAnimal(int groomer)
    {
        for (;;) {
            const int index = draw(int(m_animals.size()));
            if (kGroomers[groomer].cats || m_animals[index].species == 0)
                return index;
        }
    }

    // Rounds hours up to the next quarter hour. The 1e-9 stops a value a hair above an exact
    // quarter from jumping up. For example, 1.25 × 4 − 1e-9 gives 5, so the result stays 1.25,
    // while 1.1 gives 5 and so 1.25.
    static double quarter(double hours) { return std::ceil(hours * 4.0 - 1e-9) / 4.0; }

    // A blocked span of a day in decimal hours that no appointment may overlap.
    struct Block
    {
        double start;
        double end;
    };

    // A group day either has three animals of three different clients together, or two animals of
    // one client together.
    enum class Group { None, Clients, OneClient };

    // One groomer's working day: the appointments from opening to `flowEnd`
    // around the blocked slots, with a group at `groupAt` or later.
    void fillDay(const QDate &day, int groomer, double open, double flowEnd, const QList<Block> &blocked,
                 Group group, double groupAt)
    {
        // t is the next free start time. It only moves forward.
        double t = open;
        // A day without a group counts as grouped from the start, so the group branch below never
        // runs.
        bool grouped = group == Group::None;
        // The guard caps the attempts at 60, including draws discarded because they hit a blocked
        // span.
        for (int guard = 0; guard < 60; ++guard) {
            QList<std::pair<int, DemoCare>> members;
            // The first candidate at or after groupAt becomes the day's group, and only one group
            // is placed per day.
            if (!grouped && t >= groupAt) {
                if (group == Group::Clients) {
                    QList<int> clients;
                    // Redraws animals whose client is already in the group, until there are three
                    // animals from three different clients.
                    while (members.size() < 3) {
                        const int index = drawAnimal(groomer);
                        if (clients.contains(m_animals[index].client))
                            continue;
                        clients.append(m_animals[index].client);
                        members.append({index, drawCare(m_animals[index])});
                    }
                } else {
                    // Only a client with at least two animals can form this group. Its first two
                    // animals are always the ones used.
                    int client = 0;
                    do
                        client = draw(int(std::size(kClients)));
                    while (m_clientAnimals[client].size() < 2);
                    for (int a = 0; a < 2; ++a) {
                        const int index = m_clientAnimals[client][a];
                        members.append({index, drawCare(m_animals[index])});
                    }
                }
            } else {
                const int index = drawAnimal(groomer);
                members.append({index, drawCare(m_animals[index])});
            }
            // The members start together, so the time taken is the longest member's care, rounded
            // to a quarter. For example, cares of 0.75 h and 1.1 h take 1.25 h.
            double length = 0.0;
            for (const auto &member : members)
                length = std::max(length, quarter(member.second.hours));
            bool moved = false;
            // An overlap moves t to the end of the block and throws this draw away. For example, t
            // = 11.5 with length 1.0 against the 12–13 lunch moves t to 13.
            for (const Block &block : blocked) {
                if (t < block.end && t + length > block.start) {
                    t = std::max(t, block.end);
                    moved = true;
                }
            }
            if (moved)
                continue;
            // The day stops at the first candidate that would run past flowEnd. Later slots set by
            // writeCalendar go in the space this leaves.
            if (t + length > flowEnd + 1e-9)
                break;
            // Each member's slot ends at its own rounded length, which may be shorter than the
            // time the group holds.
            const bool isGroup = members.size() > 1;
            for (const auto &member : members) {
                // A group is never cancelled as a whole; each member has its own status.
                const QString status = isGroup ? keptStatus(day, t) : drawStatus(day, t);
                addAppointment(day, groomer, member.first, member.second, t, t + quarter(member.second.hours),
                               status);
            }
            if (isGroup)
                grouped = true;
            t += length;
            // About one time in ten a quarter-hour gap is left before the next appointment.
            if (chance(10))
                t += 0.25;
        }
    }

    // Walks every day from kDaysBack days before today to kDaysAhead days after. For each groomer
    // it writes that day's off-hours, blocked spans and appointments, then the day's special rows.
    // Some days get one reminder for the whole salon.
    void writeCalendar()
    {
        const QDate first = m_today.addDays(-DemoSalon::kDaysBack);
        const QDate last = m_today.addDays(DemoSalon::kDaysAhead);
        int dayNote = 0;
        // Sundays are skipped entirely, so no groomer has any slot on a Sunday.
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const int weekday = day.dayOfWeek(); // 1 Monday .. 7 Sunday
            if (weekday == Qt::Sunday)
                continue;
            // The week is counted from the first day of the range, not by calendar week. The
            // Friday money lines use it.
            const qint64 week = first.daysTo(day) / 7;
            const bool saturday = weekday == Qt::Saturday;
            for (int g = 0; g < kGroomerCount; ++g) {
                const double open = saturday ? 9.0 : 8.5;
                const double close = saturday ? 15.0 : 17.5;
                // Groomer 1's Mondays are a full day off. This check comes before the vacation
                // check, so a vacation Monday still shows as a day off.
                if (g == 1 && weekday == Qt::Monday) {
                    addSlot(QStringLiteral("-5"), day, g, 8.5, 17.5);
                    continue;
                }
                // Groomer 2 has no Saturday slots at all, not even off-hours.
                if (g == 2 && saturday)
                    continue;
                const qint64 offset = m_today.daysTo(day);
                // The days are counted from today. Groomer 1 is away for the week from 56 to 62
                // days ahead, and groomer 2 for the week from 100 to 94 days back. Each vacation
                // day is a single full-day slot.
                if ((g == 1 && offset >= 56 && offset <= 62) || (g == 2 && offset >= -100 && offset <= -94)) {
                    addSlot(QStringLiteral("-4"), day, g, open, close, text("Vacances d'été"));
                    continue;
                }
                // This list holds the spans that fillDay must step around. It is the same list as
                // the slots written just below.
                QList<Block> blocked;
                // On Saturdays the slots before opening and after closing are written, together
                // with a half-hour lunch. Weekdays get only a one-hour lunch.
                if (saturday) {
                    addSlot(QStringLiteral("-1"), day, g, 0.0, open);
                    addSlot(QStringLiteral("-2"), day, g, close, 24.0, text("Fermeture hâtive le samedi"));
                    blocked.append({12.0, 12.5});
                    addSlot(QStringLiteral("-3"), day, g, 12.0, 12.5);
                } else {
                    blocked.append({12.0, 13.0});
                    addSlot(QStringLiteral("-3"), day, g, 12.0, 13.0);
                    // Groomer 0's 15:00 pause is blocked every weekday, even on the 15th when it
                    // is marked cancelled.
                    if (g == 0) {
                        blocked.append({15.0, 15.25});
                        // A pause cancelled once a month: the calendar shows nothing for it.
                        addSlot(QStringLiteral("-7"), day, g, 15.0, 15.25, QString(),
                                day.day() == 15 ? QStringLiteral("99") : QString());
                    }
                    // A Wednesday with a date of 7 or less is the month's first Wednesday.
                    if (g == 2 && weekday == Qt::Wednesday && day.day() <= 7) {
                        blocked.append({13.0, 17.5});
                        addSlot(QStringLiteral("-6"), day, g, 13.0, 17.5, text("Formation en coupe asiatique"));
                    }
                }
                // flowEnd stops the appointments early on some days. Groomer 0's Fridays stop at
                // 17:00 for the money line. Groomer 2's Fridays stop at 16:00 for the boarding
                // night. Groomer 2's future Thursdays stop at 16:30 for the online slot.
                double flowEnd = close;
                if (g == 0 && weekday == Qt::Friday)
                    flowEnd = 17.0;
                if (g == 2 && weekday == Qt::Friday)
                    flowEnd = 16.0;
                if (g == 2 && weekday == Qt::Thursday && day > m_today)
                    flowEnd = 16.5;

                // Groomer 0 takes a three-client group on Tuesdays from 10:00. Groomer 1 takes a
                // two-animal group of one client on Thursdays from 13:00.
                Group group = Group::None;
                double groupAt = 0.0;
                if (g == 0 && weekday == Qt::Tuesday) {
                    group = Group::Clients;
                    groupAt = 10.0;
                } else if (g == 1 && weekday == Qt::Thursday) {
                    group = Group::OneClient;
                    groupAt = 13.0;
                }
                // The note is written before the appointments, but this draws nothing, so it does
                // not change them.
                if (g == 0 && weekday == Qt::Monday)
                    addDayNote(day, g, text(kDayNotes[dayNote++ % std::size(kDayNotes)]));
                fillDay(day, g, open, flowEnd, blocked, group, groupAt);

                // These appointments go over the day's own appointments at fixed times.
                if (g == 0 && weekday == Qt::Wednesday) {
                    // Three cancellations of the day, stacked by the calendar.
                    const double starts[] = {9.0, 11.0, 14.5};
                    for (double start : starts) {
                        const int index = drawAnimal(g);
                        const DemoCare care = drawCare(m_animals[index]);
                        addAppointment(day, g, index, care, start, start + quarter(care.hours),
                                       QStringLiteral("99"));
                    }
                }
                if (g == 0 && weekday == Qt::Friday) {
                    // Every fourth week has a refund instead of a sale, and every fifth week also
                    // gets a cancelled sale. A sale is 25 to 84.
                    if (week % 4 == 3)
                        addMoneyLine(day, g, 17.0, -20.0, text("Remboursement : shampooing défectueux"));
                    else
                        addMoneyLine(day, g, 17.0, 25.0 + draw(60), text("Vente de produits"));
                    if (week % 5 == 0)
                        addMoneyLine(day, g, 17.0, 15.0, text("Vente annulée"), QStringLiteral("99"));
                }
                // The night is the third groomer's last slot on a Friday. It falls on the last
                // Friday of the month when a week later is in another month.
                if (g == 2 && weekday == Qt::Friday) {
                    // A night of boarding, two at the end of the month: ends the next day or the one after.
                    const bool weekend = day.addDays(7).month() != day.month();
                    int index = 0;
                    do
                        index = drawAnimal(g);
                    while (m_animals[index].species != 0);
                    // priceCare sets the care's hours. The price is then replaced by the flat
                    // nightly rate per night, for example 110.00 for two nights.
                    DemoCare care;
                    care.service = Pens;
                    priceCare(m_animals[index], care);
                    care.price = kServices[Pens].price * (weekend ? 2 : 1);
                    // End hours past 24 run into the following days: 33 is 9:00 the next day and
                    // 58 is 10:00 two days later. The status is never "cancelled".
                    addAppointment(day, g, index, care, 16.0, weekend ? 58.0 : 33.0, keptStatus(day, 16.0));
                }
                // The online slot fills the 16:30–17:30 gap that the Thursday flowEnd left free.
                if (g == 2 && weekday == Qt::Thursday && day > m_today)
                    addSlot(QStringLiteral("-100"), day, g, 16.5, 17.5, text("Offerte sur le site de réservation"));
            }
            // Each Wednesday and Saturday gets one reminder for the whole salon, for an animal
            // drawn from all animals.
            if (weekday == Qt::Wednesday || weekday == Qt::Saturday) {
                int index = 0;
                do
                    index = draw(int(m_animals.size()));
                while (m_animals[index].client % 7 == 6); // clients who take no reminders
                // The animal's client is never one with index 6 modulo 7. writeClients turned
                // reminders off for those clients.
                addReminder(day, index);
            }
        }
    }

    // Sets each reminded animal's reminder date from the reminders the calendar placed. It uses
    // the earliest one from today on and flags it to send, or else the latest past one, not
    // flagged. For example, reminders 20 days ago and 5 days ahead give 5 days ahead and "1".
    void writeReminderDates()
    {
        // Only animals that received at least one reminder are updated. The others keep the empty
        // date written by writeClients.
        for (auto it = m_reminders.cbegin(); it != m_reminders.cend(); ++it) {
            QDate next;
            for (const QDate &day : it.value()) {
                if (day >= m_today && (!next.isValid() || day < next))
                    next = day;
            }
            const bool toSend = next.isValid();
            // The list is never empty here, because addReminder creates a key only when it appends
            // a date.
            if (!toSend)
                next = *std::max_element(it.value().cbegin(), it.value().cend());
            // The update is limited to this account's rows as well as to the animal's id.
            m_writer.exec(QStringLiteral("UPDATE animal SET dateRappel = ?, rappelAEnvoyer = ?"
                                         " WHERE idAnimal = ? AND accountId = ?"),
                          {serviceDateText(next), toSend ? QStringLiteral("1") : QStringLiteral("0"),
                           m_animals[it.key()].id, m_account});
        }
    }

    // Adds the waiting-list entries, each for the first animal of the chosen client and that
    // animal's usual care.
    void writeWaitingList()
    {
        struct Wish
        {
            int client;
            int groomer; // -1 for any groomer
            int daysAgo;
            const char *availability;
        };
        // The client numbers index kClients. A groomer of -1 stands for any groomer, and daysAgo
        // sets the registration date.
        const Wish wishes[] = {
            {2, 0, 3, "Disponible les avant-midi en semaine"},
            {7, 1, 6, "Seulement le jeudi"},
            {12, -1, 9, "N'importe quand, aviser la veille"},
            {4, 2, 12, "Après 14 h"},
            {17, 0, 20, "Le samedi de préférence"},
            {0, 1, 27, "Dès qu'une place se libère"},
        };
        for (const Wish &wish : wishes) {
            const int index = m_clientAnimals[wish.client].first();
            const DemoAnimal &animal = m_animals[index];
            const DemoClient &client = kClients[wish.client];
            // A wish for any groomer still uses groomer 0 for the lookups below. Only the id and
            // first name are replaced for such a wish.
            const int groomer = wish.groomer < 0 ? 0 : wish.groomer;
            const DemoCare care = usualCare(animal);
            const DemoService &service = kServices[care.service];
            // "1001" is the same value that the first stored query treats as every groomer.
            m_writer.insert(
                QStringLiteral("attente"),
                {
                    {QStringLiteral("idToiletteur"),
                     wish.groomer < 0 ? QStringLiteral("1001") : QString::number(m_groomerIds[groomer])},
                    {QStringLiteral("idAnimal"), QString::number(animal.id)},
                    {QStringLiteral("idClient"), QString::number(m_clientIds[wish.client])},
                    {QStringLiteral("idSoins"), QString::number(m_serviceIds[care.service])},
                    {QStringLiteral("prenomToiletteur"),
                     wish.groomer < 0 ? QStringLiteral("Tous") : text(kGroomers[groomer].prenom)},
                    {QStringLiteral("dateInscription"), serviceDateText(m_today.addDays(-wish.daysAgo))},
                    {QStringLiteral("noteDispo"), text(wish.availability)},
                    {QStringLiteral("codeDisplay"), text(service.display)},
                    {QStringLiteral("codeSoins"), text(service.code)},
                    {QStringLiteral("descSoins"), text(service.desc)},
                    {QStringLiteral("nomRace"), text(kBreeds[animal.breed].fr)},
                    {QStringLiteral("nomAnimal"), animal.name},
                    {QStringLiteral("prenomClient"), text(client.prenom)},
                    {QStringLiteral("nomClient"), text(client.nom)},
                    {QStringLiteral("telMaison"), text(client.maison)},
                    {QStringLiteral("telCell"), text(client.cell)},
                    {QStringLiteral("courriel"), text(client.courriel)},
                    {QStringLiteral("adresse"), text(client.adresse)},
                    {QStringLiteral("tarifEstime"), moneyText(care.price)},
                    {QStringLiteral("tempsEstime"), hoursText(care.hours)},
                    {QStringLiteral("noteClient1"), text(client.note)},
                    {QStringLiteral("noteClient2"), QString()},
                    {QStringLiteral("noteClient3"), QString()},
                    {QStringLiteral("noteClient4"), QString()},
                    {QStringLiteral("tel"), phoneOf(client)},
                    {QStringLiteral("statut"), QStringLiteral("1")},
                });
        }
    }

    // Writes five expense categories, then eighteen expenses ten days apart, with the newest three
    // days ago.
    void writeExpenses()
    {
        struct Category
        {
            const char *desc;
            const char *account;
        };
        // Each category's position is the number that the pattern below uses: 0 supplies, 1 rent,
        // 2 mileage, 3 advertising and 4 training.
        const Category categories[] = {
            {"Fournitures de toilettage", "5100"}, {"Loyer", "5200"}, {"Kilométrage", "5300"},
            {"Publicité", "5400"}, {"Formation", "5500"},
        };
        QList<qint64> ids;
        for (const Category &category : categories) {
            ids.append(m_writer.insert(QStringLiteral("catDepense"),
                                       {
                                           {QStringLiteral("descCatDepense"), text(category.desc)},
                                           {QStringLiteral("compteComptable"), text(category.account)},
                                       }));
        }
        const char *supplies[] = {"Shampooings et revitalisants", "Lames de tondeuse", "Serviettes",
                                  "Brosses et peignes"};
        for (int i = 0; i < 18; ++i) {
            // The pattern runs twice over the eighteen expenses, giving two rents, four mileage
            // trips, two ads, two trainings and eight supply purchases.
            static const int pattern[] = {1, 0, 2, 0, 3, 2, 0, 4, 2};
            const int category = pattern[i % 9];
            double amount = 0.0;
            QString desc, from, to, roundTrip = QStringLiteral("0"), km;
            switch (category) {
            case 1:
                amount = 1850.0;
                desc = text("Loyer du local");
                break;
            case 2: {
                // The distance is 20 to 79.5 km in half-kilometre steps. The amount is for the
                // round trip at 0.70 per km, so 42.5 km gives 42.5 × 2 × 0.70 = 59.50.
                const double distance = 20.0 + draw(60) + 0.5 * draw(2);
                km = QString::number(distance, 'f', 1);
                amount = round2(distance * 2 * 0.70);
                desc = text("Déplacement chez le fournisseur");
                from = text(kSalonAddress);
                to = text(kSupplierAddresses[draw(2)]);
                roundTrip = QStringLiteral("1");
                break;
            }
            case 3:
                amount = 120.0 + draw(200);
                desc = text("Annonce dans le journal local");
                break;
            case 4:
                amount = 350.0;
                desc = text("Atelier de coupe asiatique");
                break;
            default:
                // Supplies cost 40.00 to 199.99, with the cents drawn separately.
                amount = 40.0 + draw(160) + draw(100) / 100.0;
                desc = text(supplies[draw(4)]);
                break;
            }
            // Rent and mileage carry no tax. Other amounts get both taxes rounded to the cent, so
            // 350.00 gives 17.50 + 34.91 for a total of 402.41.
            const bool taxed = category != 1 && category != 2;
            const double tps = taxed ? round2(amount * 0.05) : 0.0;
            const double tvq = taxed ? round2(amount * 0.09975) : 0.0;
            // The reference numbers follow the loop, from F-1001 for the newest to F-1018.
            m_writer.insert(QStringLiteral("depense"),
                            {
                                {QStringLiteral("descDepense"), desc},
                                {QStringLiteral("dateDepense"), serviceDateText(m_today.addDays(-3 - 10 * i))},
                                {QStringLiteral("idCatDepense"), QString::number(ids[category])},
                                {QStringLiteral("montantDepense"), moneyText(amount)},
                                {QStringLiteral("montantTps"), moneyText(tps)},
                                {QStringLiteral("montantTvq"), moneyText(tvq)},
                                {QStringLiteral("montantTotal"), moneyText(amount + tps + tvq)},
                                {QStringLiteral("adresseDep"), from},
                                {QStringLiteral("adresseDest"), to},
                                {QStringLiteral("retourDomicile"), roundTrip},
                                {QStringLiteral("km"), km},
                                {QStringLiteral("refNum"), QStringLiteral("F-%1").arg(1001 + i)},
                            });
        }
    }

    // Writes three weekly schedule templates, one for each groomer. Each has a row with per-day
    // opening and closing hours and item rows for each day.
    void writeTemplates()
    {
        struct Template
        {
            const char *name;
            int groomer;
            const char *desc;
            // The days are indexed from 0 for Sunday, unlike QDate::dayOfWeek in writeCalendar,
            // which counts 1 for Monday to 7 for Sunday. jourSemaine stores this index.
            double open[7];  // Sunday .. Saturday; 0 when closed
            double close[7];
        };
        const Template templates[] = {
            {"Semaine régulière", 0, "Du lundi au vendredi, samedi court",
             {0, 8.5, 8.5, 8.5, 8.5, 8.5, 9.0}, {0, 17.5, 17.5, 17.5, 17.5, 17.5, 15.0}},
            {"Horaire d'été", 1, "Du mardi au samedi",
             {0, 0, 8.5, 8.5, 8.5, 8.5, 9.0}, {0, 0, 17.5, 17.5, 17.5, 17.5, 15.0}},
            {"Temps partiel", 2, "Lundi, mercredi et vendredi",
             {0, 8.5, 0, 8.5, 0, 8.5, 0}, {0, 17.5, 0, 17.5, 0, 17.5, 0}},
        };
        // The day abbreviations are joined to the column names, for example "hreDebutLun" and
        // "hreFinLun".
        const char *days[] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
        for (const Template &t : templates) {
            DemoFields fields = {
                {QStringLiteral("nomModele"), text(t.name)},
                {QStringLiteral("idToiletteur"), QString::number(m_groomerIds[t.groomer])},
                {QStringLiteral("prenomToiletteur"), text(kGroomers[t.groomer].prenom)},
                {QStringLiteral("nomToiletteur"), text(kGroomers[t.groomer].nom)},
                {QStringLiteral("typeModele"), QStringLiteral("1")},
                {QStringLiteral("descModeleFr"), text(t.desc)},
            };
            for (int d = 0; d < 7; ++d) {
                fields.append({QStringLiteral("hreDebut") + text(days[d]), hoursText(t.open[d])});
                fields.append({QStringLiteral("hreFin") + text(days[d]), hoursText(t.close[d])});
            }
            const qint64 id = m_writer.insert(QStringLiteral("modeleHoraire"), fields);
            for (int d = 0; d < 7; ++d) {
                // A day with no closing hour is closed. It gets one day-off item, and open days
                // get before-opening, lunch and after-closing items.
                const bool closed = t.close[d] <= 0;
                const QList<std::tuple<const char *, double, double>> items = closed
                    ? QList<std::tuple<const char *, double, double>>{{"-5", 8.5, 17.5}}
                    : QList<std::tuple<const char *, double, double>>{
                          {"-1", 0.0, t.open[d]}, {"-3", 12.0, d == 6 ? 12.5 : 13.0}, {"-2", t.close[d], 24.0}};
                // Only d == 6, Saturday, gets the half-hour lunch, matching the Saturday lunch of
                // writeCalendar.
                for (const auto &[kind, start, end] : items) {
                    m_writer.insert(QStringLiteral("modeleHoraireItem"),
                                    {
                                        {QStringLiteral("idModeleHoraire"), QString::number(id)},
                                        {QStringLiteral("typeCase"), text(kind)},
                                        {QStringLiteral("hreDebut"), hoursText(start)},
                                        {QStringLiteral("hreFin"), hoursText(end)},
                                        {QStringLiteral("jourSemaine"), QString::number(d)},
                                    });
                }
            }
        }
    }

    // Writes one invoice a month for the last twelve months, oldest first. The kUnpaidInvoices
    // most recent ones are unpaid.
    void writeInvoices()
    {
        // A year of monthly invoices of the service itself, the last ones unpaid.
        for (int month = 11; month >= 0; --month) {
            // Month 0 is today, so the invoice dates go back to eleven months before today.
            m_writer.insert(QStringLiteral("facture"),
                            {
                                {QStringLiteral("dateFacture"), serviceDateText(m_today.addMonths(-month))},
                                {QStringLiteral("montant"), QStringLiteral("39.95")},
                                {QStringLiteral("payee"),
                                 month < DemoSalon::kUnpaidInvoices ? QStringLiteral("0") : QStringLiteral("1")},
                            });
        }
    }

    // Stores two queries for the export screen. Their SQL is kept as text with @ placeholders and
    // is not run here.
    void writeStoredQueries()
    {
        // The export screen's stored queries. "@account" is the account's id and
        // "@param1" to "@param6" the request's values, all bound by getStatsCustom.php.
        m_writer.insert(
            QStringLiteral("requete"),
            {
                {QStringLiteral("titreRequete"), text(DemoSalon::kStoredQueryServices)},
                {QStringLiteral("descRequete"), text("Nombre de rendez-vous et ventes par service")},
                {QStringLiteral("requeteSql"),
                 QStringLiteral("SELECT descSoins, COUNT(*), printf('%.2f', SUM(CAST(prixFinal AS REAL)))"
                                " FROM caseHoraireRecord WHERE accountId = @account AND typeCase = '1'"
                                " AND COALESCE(idStatut, '') <> '99' AND dateJour BETWEEN @param2 AND @param3"
                                " AND (@param1 = '1001' OR idToiletteur = @param1)"
                                " GROUP BY descSoins ORDER BY descSoins")},
                {QStringLiteral("colEntetes"), QStringLiteral("SERVICE;NOMBRE;VENTES")},
                {QStringLiteral("param1"), QStringLiteral("toiletteur")},
                {QStringLiteral("param2"), QStringLiteral("dateDebut")},
                {QStringLiteral("param3"), QStringLiteral("dateFin")},
                {QStringLiteral("param4"), QString()},
                {QStringLiteral("param5"), QString()},
                {QStringLiteral("param6"), QString()},
            });
        // The town is matched as a substring of the client's address through LIKE, with no case
        // folding done in the query itself.
        m_writer.insert(
            QStringLiteral("requete"),
            {
                {QStringLiteral("titreRequete"), text(DemoSalon::kStoredQueryTown)},
                {QStringLiteral("descRequete"), text("Les clients dont l'adresse nomme une ville")},
                {QStringLiteral("requeteSql"),
                 QStringLiteral("SELECT nomClient, prenomClient, adresseDep FROM client"
                                " WHERE accountId = @account AND adresseDep LIKE '%' || @param4 || '%'"
                                " ORDER BY nomClient, prenomClient")},
                {QStringLiteral("colEntetes"), text("NOM;PRÉNOM;ADRESSE")},
                {QStringLiteral("param1"), QString()},
                {QStringLiteral("param2"), QString()},
                {QStringLiteral("param3"), QString()},
                {QStringLiteral("param4"), QStringLiteral("Ville")},
                {QStringLiteral("param5"), QString()},
                {QStringLiteral("param6"), QString()},
            });
    }

    // Gives the builder a member name for the salon address that demoAddresses also lists.
    static constexpr const char *kSalonAddress = kDemoSalonAddress;

    StandinStore &m_store;
    DemoWriter m_writer;
    qint64 m_account;
    QDate m_today;
    QRandomGenerator m_rng;
    // Each list below is aligned with its constant table, so index i holds the row id of entry i.
    QList<qint64> m_groomerIds;
    QList<qint64> m_speciesIds;
    QList<qint64> m_sizeIds;
    QList<qint64> m_serviceIds;
    QList<qint64> m_breedIds;
    QList<qint64> m_clientIds;
    // For each client, this holds the indices in m_animals of its animals, in creation order.
    QList<QList<int>> m_clientAnimals;
    QList<DemoAnimal> m_animals;
    // The reminder dates that addReminder placed for each animal index. They are read by
    // writeReminderDates.
    QMap<int, QList<QDate>> m_reminders;
    // The next receipt number. Only done appointments take one, so the numbers follow the order in
    // which appointments are written.
    int m_nextReceipt = 5001;
};

} // namespace

// Writes the salon rows for an existing account as of the given day. The caller handles the
// transaction. Returns false with the writer's first error when any write fails.
bool seedDemoSalon(StandinStore &store, qint64 accountId, const QDate &today, QString *error)
{
    DemoSalonBuilder builder(store, accountId, today);
    return builder.build(error);
}

// The demo salon. Each area of the service adds its rows here, after the account.
bool seedDemoData(StandinStore &store, QString *error)
{
    // A found demo account makes this succeed without writing anything, so calling it again leaves
    // the data as it is.
    if (store.selectOne(QStringLiteral("SELECT id FROM account WHERE courriel = ?"),
                        {QStringLiteral("demo@vostrel.test")}))
        return true; // already seeded
    // The account and every salon row are inserted in this one transaction, so a failure leaves no
    // partly built salon.
    store.transaction();
    bool ok = seedAccount(store, error);
    // The demo salon's records, for the account just made.
    if (ok) {
        // The new account's id is read back by email, which is why no id needs to be passed from
        // seedAccount.
        const auto account = store.selectOne(QStringLiteral("SELECT id FROM account WHERE courriel = ?"),
                                             {QString::fromUtf8(DemoSalon::kCourriel)});
        // The id is read as text and converted, so it works whatever type the driver returns. The
        // salon is built for the current date.
        ok = account
            && seedDemoSalon(store, account->value(QStringLiteral("id")).toString().toLongLong(),
                             QDate::currentDate(), error);
    }
    // A missing account, or any failed write, rolls back everything inserted since the transaction
    // began.
    if (!ok) {
        store.database().rollback();
        return false;
    }
    // The result is the commit's own success.
    return store.commit();
}

namespace DemoSalon {

namespace {

// Unavailability, the day's note and the slots that the service offers on the web.
constexpr SlotKindLook kSlotKindLooks[] = {
    {"-1", "Avant l'ouverture", "#B0BEC5", "Gris bleu"},
    {"-2", "Après la fermeture", "#B0BEC5", "Gris bleu"},
    {"-3", "Dîner", "#FFE0B2", "Pêche"},
    {"-4", "Vacances", "#80CBC4", "Sarcelle"},
    {"-5", "Journée de congé", "#CFD8DC", "Gris pâle"},
    {"-6", "Formation", "#D1C4E9", "Lavande"},
    {"-7", "Pause", "#FFF59D", "Jaune pâle"},
    {"-99", "Note du jour", "#DEC742", "Jaune"},
    {"-100", "Plage offerte en ligne", "#C8E6C9", "Vert pâle"},
};

} // namespace

// Returns a view over the constant table, valid for the life of the program.
std::span<const SlotKindLook> slotKindLooks()
{
    return kSlotKindLooks;
}

// Searches the table in order for an exact code. It returns null for any code that is not listed,
// such as "0", "1" or "-98", the slot kinds that addMoneyLine, addAppointment and addReminder
// colour themselves.
const SlotKindLook *slotKindLook(QStringView code)
{
    for (const SlotKindLook &look : kSlotKindLooks) {
        if (code == QLatin1String(look.code))
            return &look;
    }
    return nullptr;
}

// Lists the salon address first, then the suppliers, then every client's address in table order,
// including duplicates if any exist.
QStringList demoAddresses()
{
    QStringList addresses = {QString::fromUtf8(kDemoSalonAddress)};
    for (const char *supplier : kSupplierAddresses)
        addresses.append(QString::fromUtf8(supplier));
    for (const DemoClient &client : kClients)
        addresses.append(QString::fromUtf8(client.adresse));
    return addresses;
}

} // namespace DemoSalon
