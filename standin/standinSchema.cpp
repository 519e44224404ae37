#include "standinSchema.h"

#include <QStringList>

namespace {

// One column of a record view: its key and the expression that gives it.
struct ViewColumn
{
    // The view's column name, pasted unquoted after AS, so it must be a plain SQL identifier.
    // recordView emits the keys in the list's order, so the view's columns follow that order
    // exactly.
    const char *key;
    // SQL text over the aliases the view's FROM text defines: s for the row's own table and, when
    // built with withTheirRecords, also c, a, r, so and t. It is pasted into the statement as is,
    // read as Latin-1, so any quoting or CASE nesting inside it must already be complete.
    const char *expression;
};

// "SELECT <columns> FROM <from>" of a view whose columns are a record's keys in
// the record's order.
QString recordView(const char *name, const QList<ViewColumn> &columns, const QString &from)
{
    // One "expression AS key" piece per column, joined with ", " once the loop is done.
    QStringList parts;
    // Keeps the list's order: {"typeCase", "s.typeCase"} becomes "s.typeCase AS typeCase", and an
    // entry built from a macro becomes its whole CASE text followed by "AS" and its key at the
    // same place.
    for (const ViewColumn &column : columns)
        parts.append(QString::fromLatin1(column.expression) + QStringLiteral(" AS ") + QLatin1String(column.key));
    // accountId always comes first and is read from alias s, so every `from` text must name its
    // base table s. For example, recordView("animalRecord", {{"idAnimal", "s.idAnimal"}}, "animal
    // s") gives "CREATE VIEW animalRecord AS SELECT s.accountId AS accountId, s.idAnimal AS
    // idAnimal FROM animal s". The multi-argument arg fills %1, %2 and %3 in one pass, so percent
    // signs inside the column expressions, such as printf formats, are not taken as markers.
    return QStringLiteral("CREATE VIEW %1 AS SELECT s.accountId AS accountId, %2 FROM %3")
        .arg(QLatin1String(name), parts.join(QStringLiteral(", ")), from);
}

// A field of a joined record `alias` (present when `alias.key` is not NULL), its
// column `column`; the row's own text when the row names no such record.
#define JOINED(alias, key, column, own) "CASE WHEN " alias "." key " IS NULL THEN COALESCE(s." own ", '') ELSE COALESCE(" alias "." column ", '') END"
// Tests the client by c.idClient, and its arguments must be string literals because the macro
// pastes them together at compile time. CLIENT("telCell", "telCell") expands to "CASE WHEN
// c.idClient IS NULL THEN COALESCE(s.telCell, '') ELSE COALESCE(c.telCell, '') END". When the
// client row is found but its column is NULL, the result is '' and the row's own copy is not used.
// The joined column and the row's column may differ, as with CLIENT("note", "noteClient").
#define CLIENT(column, own) JOINED("c", "idClient", column, own)
// Tests the animal by a.idAnimal. A slot whose idAnimal names no animal of the same account shows
// its own stored nomAnimal, codeDifficulte and the like, each turned from NULL into ''.
#define ANIMAL(column, own) JOINED("a", "idAnimal", column, own)
// Tests the care service by so.idSoins. Only the service's codes and descriptions are taken this
// way; the slot's prices and times stay its own columns.
#define SOINS(column, own) JOINED("so", "idSoins", column, own)
// Tests the groomer by t.idToiletteur. The waiting-list view wraps this in a further CASE, so its
// special groomer id is answered before any lookup.
#define GROOMER(column, own) JOINED("t", "idToiletteur", column, own)
// The animal's breed: the breed's own name and species, else what the animal holds.
#define BREED(raceColumn, animalColumn, own)                                                                  \
    "CASE WHEN a.idAnimal IS NULL THEN COALESCE(s." own ", '') WHEN r.idRace IS NULL THEN COALESCE(a." animalColumn \
    ", '') ELSE COALESCE(r." raceColumn ", '') END"
// The phone shown with a client: the cell phone, else the home phone.
#define CLIENT_PHONE                                                                                          \
    "CASE WHEN c.idClient IS NULL THEN COALESCE(s.tel, '') WHEN COALESCE(c.telCell, '') <> '' THEN c.telCell" \
    " ELSE COALESCE(c.telMaison, '') END"

// The rows of `table` ("s") with the client ("c"), the animal ("a"), the animal's
// breed ("r"), the care service ("so") and the groomer ("t") that they name.
QString withTheirRecords(const char *table)
{
    // Every join is a LEFT JOIN, so each row of `table` appears once per match, and rows naming
    // nothing still appear with NULL joined columns. Each join also matches accountId, so another
    // account's records never join. The breed is reached through the animal (a.idRace), so r is
    // always NULL when a is. Under SQLite's comparison affinity rules, the TEXT ids of s are
    // compared numerically against the INTEGER primary keys, so '12' matches 12.
    return QLatin1String(table)
        + QStringLiteral(" s"
                         " LEFT JOIN client c ON c.accountId = s.accountId AND c.idClient = s.idClient"
                         " LEFT JOIN animal a ON a.accountId = s.accountId AND a.idAnimal = s.idAnimal"
                         " LEFT JOIN race r ON r.accountId = s.accountId AND r.idRace = a.idRace"
                         " LEFT JOIN soins so ON so.accountId = s.accountId AND so.idSoins = s.idSoins"
                         " LEFT JOIN toiletteur t ON t.accountId = s.accountId AND t.idToiletteur = s.idToiletteur");
}

// The calendar's slots as the service answers them: the slot's own fields, and
// those of its client, animal, breed, care service and groomer read from their
// records, so that an edit of one of them shows in every slot at once.
QString slotRecordView()
{
    // The keys follow the caseHoraire table's columns after accountId one for one, so the view
    // answers the same record shape the table holds. Dates, hours, status, prices, taxes, colour,
    // extras and receipt stay the slot's own values. The breed columns go through BREED in three
    // steps: the slot's own nomFr when no animal is found; the animal's own nomRace when the
    // animal names no breed row; otherwise the breed's nomRaceFr. The phone goes through
    // CLIENT_PHONE, which prefers a non-empty cell phone.
    return recordView(
        "caseHoraireRecord",
        {
            {"typeCase", "s.typeCase"},
            {"idCaseHoraire", "s.idCaseHoraire"},
            {"idClient", "s.idClient"},
            {"prenomClient", CLIENT("prenomClient", "prenomClient")},
            {"nomClient", CLIENT("nomClient", "nomClient")},
            {"idAnimal", "s.idAnimal"},
            {"nomAnimal", ANIMAL("nomAnimal", "nomAnimal")},
            {"nomFr", BREED("nomRaceFr", "nomRace", "nomFr")},
            {"idStatut", "s.idStatut"},
            {"dateJour", "s.dateJour"},
            {"dateJourYear", "s.dateJourYear"},
            {"dateJourMonth", "s.dateJourMonth"},
            {"dateJourDay", "s.dateJourDay"},
            {"hreDebut", "s.hreDebut"},
            {"hreFin", "s.hreFin"},
            {"idSoins", "s.idSoins"},
            {"codeSoins", SOINS("codeSoins", "codeSoins")},
            {"descFr", "s.descFr"},
            {"idEspece", BREED("idEspece", "idEspece", "idEspece")},
            {"proprioPresent", "s.proprioPresent"},
            {"couleur", "s.couleur"},
            {"descCouleur", "s.descCouleur"},
            {"prenomToiletteur", GROOMER("prenomToiletteur", "prenomToiletteur")},
            {"nomToiletteur", GROOMER("nomToiletteur", "nomToiletteur")},
            {"note", "s.note"},
            {"codeDifficulte", ANIMAL("codeDifficulte", "codeDifficulte")},
            {"codeDegriffe", ANIMAL("codeDegriffe", "codeDegriffe")},
            {"tel", CLIENT_PHONE},
            {"telCell", CLIENT("telCell", "telCell")},
            {"telMaison", CLIENT("telMaison", "telMaison")},
            {"tarifExtra", ANIMAL("tarifExtra", "tarifExtra")},
            {"soinsTempsExtra", ANIMAL("soinsTempsExtra", "soinsTempsExtra")},
            {"tarifEstime", "s.tarifEstime"},
            {"tarifDeBase", "s.tarifDeBase"},
            {"tempsDeBase", "s.tempsDeBase"},
            {"noteClient", CLIENT("note", "noteClient")},
            {"noteClient2", CLIENT("note2", "noteClient2")},
            {"noteClient3", CLIENT("note3", "noteClient3")},
            {"noteClient4", CLIENT("note4", "noteClient4")},
            {"idToiletteur", "s.idToiletteur"},
            {"codeToiletteur", GROOMER("codeToiletteur", "codeToiletteur")},
            {"codeDisplay", SOINS("codeDisplay", "codeDisplay")},
            {"noteRDV", "s.noteRDV"},
            {"prixFinal", "s.prixFinal"},
            {"prixAvTx", "s.prixAvTx"},
            {"tauxTPS", "s.tauxTPS"},
            {"tauxTVQ", "s.tauxTVQ"},
            {"adresseDep", CLIENT("adresseDep", "adresseDep")},
            {"courriel", CLIENT("courriel", "courriel")},
            {"descSoins", SOINS("descSoins", "descSoins")},
            {"idRecu", "s.idRecu"},
            {"noteAnimal", ANIMAL("note", "noteAnimal")},
            {"descSoinsExtras", "s.descSoinsExtras"},
            {"codeSoinsExtras", "s.codeSoinsExtras"},
            {"montantExtras", "s.montantExtras"},
            {"dureeExtras", "s.dureeExtras"},
        },
        withTheirRecords("caseHoraire"));
}


// The estimate of an entry's care, as the appointment editor proposes it: the
// service's price (or duration) alone when it is absolute, else with the breed's
// and the animal's extras. Prices with two decimals, durations in decimal hours.
#define ESTIMATE_SUM(serviceColumn, absolute, breedColumn, animalColumn)                                      \
    "CASE WHEN COALESCE(so." absolute ", '0') <> '0' THEN 0 + COALESCE(so." serviceColumn ", 0)"              \
    " ELSE COALESCE(so." serviceColumn ", 0) + COALESCE(r." breedColumn ", 0) + COALESCE(a." animalColumn    \
    ", 0) END"
// When no service is found, this keeps the entry's stored tarifEstime. Otherwise it is formatted
// with two decimals. For example, a service tarifExtra of 40 with tarifAbsolu '0', a breed
// tarifExtra of 10 and an animal tarifExtra of 5 gives '55.00'; with tarifAbsolu '1' it gives
// '40.00'. A NULL tarifAbsolu counts as '0', but any other text, '' included, makes the price
// absolute. A missing breed or animal adds 0.
#define PRICE_ESTIMATE                                                                                        \
    "CASE WHEN so.idSoins IS NULL THEN COALESCE(s.tarifEstime, '') ELSE printf('%.2f', "                     \
    ESTIMATE_SUM("tarifExtra", "tarifAbsolu", "tarifExtra", "tarifExtra") ") END"
// Same choice as the price, from the service's soinsTempsExtra and tempsAbsolu, the breed's
// tempsExtra and the animal's soinsTempsExtra. The result is cast to text without rounding. For
// example, 1.5 + 0.25 + 0.5 gives '2.25'; an absolute service of 1.5 gives '1.5'.
#define TIME_ESTIMATE                                                                                         \
    "CASE WHEN so.idSoins IS NULL THEN COALESCE(s.tempsEstime, '') ELSE CAST("                               \
    ESTIMATE_SUM("soinsTempsExtra", "tempsAbsolu", "tempsExtra", "soinsTempsExtra") " AS TEXT) END"

// The waiting list as the service answers it: the entry's own fields, and those
// of its client, animal, breed, care service and groomer read from their records.
QString waitingRecordView()
{
    // The keys follow the attente table's columns after accountId one for one. Once the entry's
    // service is found, the price and time estimates are recomputed from the service, breed and
    // animal on every read instead of being taken from the stored copies. The groomer's first name
    // is 'Tous' whenever idToiletteur is the text '1001', whatever groomer rows exist. The address
    // comes from the client's adresseDep.
    return recordView(
        "attenteRecord",
        {
            {"idAttente", "s.idAttente"},
            {"idToiletteur", "s.idToiletteur"},
            {"idAnimal", "s.idAnimal"},
            {"idClient", "s.idClient"},
            {"idSoins", "s.idSoins"},
            {"prenomToiletteur",
             "CASE WHEN s.idToiletteur = '1001' THEN 'Tous' ELSE " GROOMER("prenomToiletteur", "prenomToiletteur") " END"},
            {"dateInscription", "s.dateInscription"},
            {"noteDispo", "s.noteDispo"},
            {"codeDisplay", SOINS("codeDisplay", "codeDisplay")},
            {"codeSoins", SOINS("codeSoins", "codeSoins")},
            {"descSoins", SOINS("descSoins", "descSoins")},
            {"nomRace", BREED("nomRaceFr", "nomRace", "nomRace")},
            {"nomAnimal", ANIMAL("nomAnimal", "nomAnimal")},
            {"prenomClient", CLIENT("prenomClient", "prenomClient")},
            {"nomClient", CLIENT("nomClient", "nomClient")},
            {"telMaison", CLIENT("telMaison", "telMaison")},
            {"telCell", CLIENT("telCell", "telCell")},
            {"courriel", CLIENT("courriel", "courriel")},
            {"adresse", CLIENT("adresseDep", "adresse")},
            {"tarifEstime", PRICE_ESTIMATE},
            {"tempsEstime", TIME_ESTIMATE},
            {"noteClient1", CLIENT("note", "noteClient1")},
            {"noteClient2", CLIENT("note2", "noteClient2")},
            {"noteClient3", CLIENT("note3", "noteClient3")},
            {"noteClient4", CLIENT("note4", "noteClient4")},
            {"tel", CLIENT_PHONE},
            {"statut", "s.statut"},
        },
        withTheirRecords("attente"));
}

// An animal as the service answers it: its breed's name and species read from
// the breed, so that a breed renamed shows under its new name.
QString animalRecordView()
{
    // Only the breed name, species id and species name are read from the breed; all other columns
    // are the animal's own. Unlike the slot and waiting-list macros, a missing breed gives the
    // animal's column unchanged, so a NULL stays NULL, while a found breed with a NULL column
    // gives ''. The breed is matched on both accountId and idRace.
    return recordView("animalRecord",
                      {
                          {"idAnimal", "s.idAnimal"},
                          {"idClient", "s.idClient"},
                          {"nomAnimal", "s.nomAnimal"},
                          {"idRace", "s.idRace"},
                          {"nomRace", "CASE WHEN r.idRace IS NULL THEN s.nomRace ELSE COALESCE(r.nomRaceFr, '') END"},
                          {"idEspece", "CASE WHEN r.idRace IS NULL THEN s.idEspece ELSE COALESCE(r.idEspece, '') END"},
                          {"nomEspece", "CASE WHEN r.idRace IS NULL THEN s.nomEspece ELSE COALESCE(r.nomEspece, '') END"},
                          {"soinsTempsExtra", "s.soinsTempsExtra"},
                          {"tarifExtra", "s.tarifExtra"},
                          {"codeDifficulte", "s.codeDifficulte"},
                          {"codeDegriffe", "s.codeDegriffe"},
                          {"dateRappel", "s.dateRappel"},
                          {"rappelAutorise", "s.rappelAutorise"},
                          {"rappelAEnvoyer", "s.rappelAEnvoyer"},
                          {"toiletteurPref", "s.toiletteurPref"},
                          {"note", "s.note"},
                          {"tempsEstime", "s.tempsEstime"},
                          {"tarifEstime", "s.tarifEstime"},
                          {"actif", "s.actif"},
                          {"anniversaireAnimal", "s.anniversaireAnimal"},
                      },
                      QStringLiteral("animal s LEFT JOIN race r ON r.accountId = s.accountId AND r.idRace = s.idRace"));
}

#undef JOINED
#undef CLIENT
#undef ANIMAL
#undef SOINS
#undef GROOMER
#undef BREED
#undef CLIENT_PHONE
#undef ESTIMATE_SUM
#undef PRICE_ESTIMATE
#undef TIME_ESTIMATE

} // namespace

// The list is a function-local static, built on the first call and initialised once even when
// several threads call at the same time. Every call returns the same object, which lives until the
// program ends. Each entry is one StandinMigration built from its braced list of statements. Every
// table but account ties its rows to an account with ON DELETE CASCADE; in SQLite those cascades
// act only on connections that enable foreign keys.
const QList<StandinMigration> &standinMigrations()
{
    // Record tables use their id as INTEGER PRIMARY KEY. statut, typeCase and paramApp instead use
    // rowKey with a UNIQUE constraint on account and code, or, for paramApp, on the account alone,
    // which allows one parameter row per account. In the fourth entry, animalClient must be
    // dropped before it is created again, since the name exists. The reminder hour '9' becomes
    // '09:00', while '25' and '9:30' are left as they are. A toiletteurPref starting with a digit
    // becomes that groomer's first name only if the groomer exists in the same account. Stored
    // queries are rewritten only where the exact text " FROM caseHoraire WHERE" appears.
    static const QList<StandinMigration> migrations = {
        // 1: accounts. The salon's account is chosen by its key alone.
        {{
            QStringLiteral("CREATE TABLE account ("
                           " id INTEGER PRIMARY KEY,"
                           " courriel TEXT NOT NULL UNIQUE,"
                           " salt TEXT NOT NULL,"
                           " passwordHash TEXT NOT NULL,"
                           " licenseKey TEXT NOT NULL UNIQUE,"
                           " typeCompte TEXT NOT NULL DEFAULT 'admin',"
                           " idToiletteurSession TEXT NOT NULL DEFAULT '0')"),
        }},
        // 2: the salon's records. One table per record kind, its columns the
        // record's keys, so that a row read back is the record as the service
        // sends it; "accountId" ties every row to its account and "rowKey" is the
        // key of the kinds whose own id is a code shared by every salon. The
        // joined client-and-animal rows are a view, so they never drift from the
        // two tables. "facture" holds the invoices of the account itself.
        {{
            QStringLiteral("CREATE TABLE caseHoraire ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " typeCase TEXT,"
                           " idCaseHoraire INTEGER PRIMARY KEY,"
                           " idClient TEXT,"
                           " prenomClient TEXT,"
                           " nomClient TEXT,"
                           " idAnimal TEXT,"
                           " nomAnimal TEXT,"
                           " nomFr TEXT,"
                           " idStatut TEXT,"
                           " dateJour TEXT,"
                           " dateJourYear TEXT,"
                           " dateJourMonth TEXT,"
                           " dateJourDay TEXT,"
                           " hreDebut TEXT,"
                           " hreFin TEXT,"
                           " idSoins TEXT,"
                           " codeSoins TEXT,"
                           " descFr TEXT,"
                           " idEspece TEXT,"
                           " proprioPresent TEXT,"
                           " couleur TEXT,"
                           " descCouleur TEXT,"
                           " prenomToiletteur TEXT,"
                           " nomToiletteur TEXT,"
                           " note TEXT,"
                           " codeDifficulte TEXT,"
                           " codeDegriffe TEXT,"
                           " tel TEXT,"
                           " telCell TEXT,"
                           " telMaison TEXT,"
                           " tarifExtra TEXT,"
                           " soinsTempsExtra TEXT,"
                           " tarifEstime TEXT,"
                           " tarifDeBase TEXT,"
                           " tempsDeBase TEXT,"
                           " noteClient TEXT,"
                           " noteClient2 TEXT,"
                           " noteClient3 TEXT,"
                           " noteClient4 TEXT,"
                           " idToiletteur TEXT,"
                           " codeToiletteur TEXT,"
                           " codeDisplay TEXT,"
                           " noteRDV TEXT,"
                           " prixFinal TEXT,"
                           " prixAvTx TEXT,"
                           " tauxTPS TEXT,"
                           " tauxTVQ TEXT,"
                           " adresseDep TEXT,"
                           " courriel TEXT,"
                           " descSoins TEXT,"
                           " idRecu TEXT,"
                           " noteAnimal TEXT,"
                           " descSoinsExtras TEXT,"
                           " codeSoinsExtras TEXT,"
                           " montantExtras TEXT,"
                           " dureeExtras TEXT)"),
            QStringLiteral("CREATE TABLE attente ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idAttente INTEGER PRIMARY KEY,"
                           " idToiletteur TEXT,"
                           " idAnimal TEXT,"
                           " idClient TEXT,"
                           " idSoins TEXT,"
                           " prenomToiletteur TEXT,"
                           " dateInscription TEXT,"
                           " noteDispo TEXT,"
                           " codeDisplay TEXT,"
                           " codeSoins TEXT,"
                           " descSoins TEXT,"
                           " nomRace TEXT,"
                           " nomAnimal TEXT,"
                           " prenomClient TEXT,"
                           " nomClient TEXT,"
                           " telMaison TEXT,"
                           " telCell TEXT,"
                           " courriel TEXT,"
                           " adresse TEXT,"
                           " tarifEstime TEXT,"
                           " tempsEstime TEXT,"
                           " noteClient1 TEXT,"
                           " noteClient2 TEXT,"
                           " noteClient3 TEXT,"
                           " noteClient4 TEXT,"
                           " tel TEXT,"
                           " statut TEXT)"),
            QStringLiteral("CREATE TABLE client ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idClient INTEGER PRIMARY KEY,"
                           " prenomClient TEXT,"
                           " nomClient TEXT,"
                           " telMaison TEXT,"
                           " telCell TEXT,"
                           " note TEXT,"
                           " courriel TEXT,"
                           " codeSMS TEXT,"
                           " actif TEXT,"
                           " creePar TEXT,"
                           " dateCreation TEXT,"
                           " rappelAutorise TEXT,"
                           " adresseDep TEXT,"
                           " note2 TEXT,"
                           " note3 TEXT,"
                           " note4 TEXT,"
                           " anniversaire TEXT,"
                           " animaux TEXT,"
                           " disableWeb TEXT,"
                           " balance TEXT)"),
            QStringLiteral("CREATE TABLE animal ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idAnimal INTEGER PRIMARY KEY,"
                           " idClient TEXT,"
                           " nomAnimal TEXT,"
                           " idRace TEXT,"
                           " nomRace TEXT,"
                           " idEspece TEXT,"
                           " nomEspece TEXT,"
                           " soinsTempsExtra TEXT,"
                           " tarifExtra TEXT,"
                           " codeDifficulte TEXT,"
                           " codeDegriffe TEXT,"
                           " dateRappel TEXT,"
                           " rappelAutorise TEXT,"
                           " rappelAEnvoyer TEXT,"
                           " toiletteurPref TEXT,"
                           " note TEXT,"
                           " tempsEstime TEXT,"
                           " tarifEstime TEXT,"
                           " actif TEXT,"
                           " anniversaireAnimal TEXT)"),
            QStringLiteral("CREATE TABLE soins ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idSoins INTEGER PRIMARY KEY,"
                           " codeSoins TEXT,"
                           " codeDisplay TEXT,"
                           " soinsTempsExtra TEXT,"
                           " tarifExtra TEXT,"
                           " idEspece TEXT,"
                           " nomEspece TEXT,"
                           " toiletteurs TEXT,"
                           " descSoins TEXT,"
                           " descSoinsWeb TEXT,"
                           " nonUtilise TEXT,"
                           " tarifAbsolu TEXT,"
                           " tempsAbsolu TEXT,"
                           " dispoWeb TEXT,"
                           " allRaces TEXT,"
                           " isExtra TEXT,"
                           " idSoinsParent TEXT)"),
            QStringLiteral("CREATE TABLE soinsExtra ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idSoinsExtra INTEGER PRIMARY KEY,"
                           " idCaseHoraire TEXT,"
                           " descSoinsExtra TEXT,"
                           " codeSoinsExtra TEXT,"
                           " montantSoinsExtra TEXT,"
                           " dureeSoinsExtra TEXT)"),
            QStringLiteral("CREATE TABLE race ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idRace INTEGER PRIMARY KEY,"
                           " idEspece TEXT,"
                           " nomEspece TEXT,"
                           " nomRaceFr TEXT,"
                           " nomRaceEn TEXT,"
                           " idTaille TEXT,"
                           " nomTaille TEXT,"
                           " codeTaille TEXT,"
                           " tempsExtra TEXT,"
                           " tarifExtra TEXT,"
                           " actif TEXT,"
                           " soins TEXT)"),
            QStringLiteral("CREATE TABLE espece ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idEspece INTEGER PRIMARY KEY,"
                           " nomEspece TEXT)"),
            QStringLiteral("CREATE TABLE taille ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idTaille INTEGER PRIMARY KEY,"
                           " taille TEXT,"
                           " codeTaille TEXT,"
                           " idEspece TEXT,"
                           " espece TEXT)"),
            QStringLiteral("CREATE TABLE toiletteur ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idToiletteur INTEGER PRIMARY KEY,"
                           " prenomToiletteur TEXT,"
                           " nomToiletteur TEXT,"
                           " telMaison TEXT,"
                           " telCell TEXT,"
                           " courriel TEXT,"
                           " blocHoraire TEXT,"
                           " actif TEXT,"
                           " idSalon TEXT,"
                           " Tailles TEXT,"
                           " codeToiletteur TEXT,"
                           " codeSoinsToiletteur TEXT,"
                           " dispoWebToiletteur TEXT)"),
            QStringLiteral("CREATE TABLE statut ("
                           " rowKey INTEGER PRIMARY KEY,"
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idStatut TEXT,"
                           " statut TEXT,"
                           " couleur TEXT,"
                           " descCouleur TEXT,"
                           " ordre TEXT,"
                           " UNIQUE (accountId, idStatut))"),
            QStringLiteral("CREATE TABLE typeCase ("
                           " rowKey INTEGER PRIMARY KEY,"
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idTypeCase TEXT,"
                           " typeCase TEXT,"
                           " UNIQUE (accountId, idTypeCase))"),
            QStringLiteral("CREATE TABLE paramApp ("
                           " rowKey INTEGER PRIMARY KEY,"
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " heureRappel TEXT,"
                           " noTPS TEXT,"
                           " tauxNegTPS TEXT,"
                           " noTVQ TEXT,"
                           " tauxNegTVQ TEXT,"
                           " nomSalon TEXT,"
                           " urlRdv TEXT,"
                           " nbJourRetroAndro TEXT,"
                           " nbJourRetroWin TEXT,"
                           " afficherAdresse TEXT,"
                           " noTVH TEXT,"
                           " msgRappel TEXT,"
                           " msgTermine TEXT,"
                           " msgConfirmation TEXT,"
                           " msgLegende TEXT,"
                           " tauxTVH TEXT,"
                           " tauxTPS TEXT,"
                           " tauxTVQ TEXT,"
                           " hreOuverture TEXT,"
                           " hreFermeture TEXT,"
                           " htmlReceipt TEXT,"
                           " urlLogo TEXT,"
                           " adresseInitiale TEXT,"
                           " labelNote1 TEXT,"
                           " labelNote2 TEXT,"
                           " labelNote3 TEXT,"
                           " labelNote4 TEXT,"
                           " password TEXT,"
                           " idkey TEXT,"
                           " token TEXT,"
                           " UNIQUE (accountId))"),
            QStringLiteral("CREATE TABLE modeleHoraire ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idModeleHoraire INTEGER PRIMARY KEY,"
                           " nomModele TEXT,"
                           " idToiletteur TEXT,"
                           " prenomToiletteur TEXT,"
                           " nomToiletteur TEXT,"
                           " typeModele TEXT,"
                           " descModeleFr TEXT,"
                           " hreDebutDim TEXT,"
                           " hreFinDim TEXT,"
                           " hreDebutLun TEXT,"
                           " hreFinLun TEXT,"
                           " hreDebutMar TEXT,"
                           " hreFinMar TEXT,"
                           " hreDebutMer TEXT,"
                           " hreFinMer TEXT,"
                           " hreDebutJeu TEXT,"
                           " hreFinJeu TEXT,"
                           " hreDebutVen TEXT,"
                           " hreFinVen TEXT,"
                           " hreDebutSam TEXT,"
                           " hreFinSam TEXT)"),
            QStringLiteral("CREATE TABLE modeleHoraireItem ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idModeleHoraireItem INTEGER PRIMARY KEY,"
                           " idModeleHoraire TEXT,"
                           " typeCase TEXT,"
                           " hreDebut TEXT,"
                           " hreFin TEXT,"
                           " jourSemaine TEXT)"),
            QStringLiteral("CREATE TABLE depense ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idDepense INTEGER PRIMARY KEY,"
                           " descDepense TEXT,"
                           " dateDepense TEXT,"
                           " idCatDepense TEXT,"
                           " montantDepense TEXT,"
                           " montantTps TEXT,"
                           " montantTvq TEXT,"
                           " montantTotal TEXT,"
                           " adresseDep TEXT,"
                           " adresseDest TEXT,"
                           " retourDomicile TEXT,"
                           " km TEXT,"
                           " refNum TEXT)"),
            QStringLiteral("CREATE TABLE catDepense ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idCatDepense INTEGER PRIMARY KEY,"
                           " descCatDepense TEXT,"
                           " compteComptable TEXT)"),
            QStringLiteral("CREATE TABLE requete ("
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idRequete INTEGER PRIMARY KEY,"
                           " titreRequete TEXT,"
                           " descRequete TEXT,"
                           " requeteSql TEXT,"
                           " colEntetes TEXT,"
                           " param1 TEXT,"
                           " param2 TEXT,"
                           " param3 TEXT,"
                           " param4 TEXT,"
                           " param5 TEXT,"
                           " param6 TEXT)"),
            QStringLiteral("CREATE VIEW animalClient AS SELECT"
                           " c.accountId AS accountId, c.idClient AS idClient, c.prenomClient AS prenomClient,"
                           " c.nomClient AS nomClient, c.telMaison AS telMaison, c.telCell AS telCell,"
                           " CASE WHEN COALESCE(c.telCell, '') <> '' THEN c.telCell ELSE c.telMaison END AS tel,"
                           " c.note AS noteClient, c.courriel AS courriel, c.actif AS actif, c.adresseDep AS adresseDep,"
                           " c.note2 AS noteClient2, c.note3 AS noteClient3, c.note4 AS noteClient4,"
                           " c.anniversaire AS anniversaireClient, a.idAnimal AS idAnimal, a.nomAnimal AS nomAnimal,"
                           " a.idRace AS idRace, a.nomRace AS nomRace, a.idEspece AS idEspece, a.nomEspece AS nomEspece,"
                           " a.toiletteurPref AS toiletteurPref, a.note AS noteAnimal, a.tempsEstime AS tempsEstime,"
                           " a.tarifEstime AS tarifEstime, a.anniversaireAnimal AS anniversaireAnimal"
                           " FROM client c JOIN animal a ON a.accountId = c.accountId AND a.idClient = c.idClient"),
            QStringLiteral("CREATE TABLE facture ("
                           " idFacture INTEGER PRIMARY KEY,"
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " dateFacture TEXT NOT NULL,"
                           " montant TEXT NOT NULL,"
                           " payee TEXT NOT NULL DEFAULT '0')"),
            QStringLiteral("CREATE INDEX caseHoraireByDay ON caseHoraire (accountId, dateJour)"),
            QStringLiteral("CREATE INDEX caseHoraireByGroomerDay ON caseHoraire (accountId, idToiletteur, dateJour)"),
            QStringLiteral("CREATE INDEX caseHoraireByKind ON caseHoraire (accountId, typeCase)"),
            QStringLiteral("CREATE INDEX animalByClient ON animal (accountId, idClient)"),
        }},
        // The outbox of text messages handed to the service ("insertSendSms.php").
        {{
            QStringLiteral("CREATE TABLE sms ("
                           " idSms INTEGER PRIMARY KEY,"
                           " accountId INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,"
                           " idCaseHoraire TEXT,"
                           " telCell TEXT,"
                           " message TEXT,"
                           " messageId TEXT,"
                           " type TEXT,"
                           " sentStatus TEXT,"
                           " dateEnvoi TEXT)"),
        }},
        // 4: the records as the service answers them. A slot and a waiting-list
        // entry read the fields of their client, animal, breed, care service and
        // groomer from those records, and an animal its breed's name, so that an
        // edit shows everywhere at once; the copies the rows were written with
        // are never answered. The joined client-and-animal rows take the breed
        // the same way. Stores seeded before get the demo's values in the forms
        // the editors write: the reminder hour as "HH:mm", the preferred groomer
        // by name, "1001" for a waiting-list entry of any groomer.
        {{
            slotRecordView(),
            waitingRecordView(),
            animalRecordView(),
            QStringLiteral("DROP VIEW animalClient"),
            QStringLiteral("CREATE VIEW animalClient AS SELECT"
                           " c.accountId AS accountId, c.idClient AS idClient, c.prenomClient AS prenomClient,"
                           " c.nomClient AS nomClient, c.telMaison AS telMaison, c.telCell AS telCell,"
                           " CASE WHEN COALESCE(c.telCell, '') <> '' THEN c.telCell ELSE c.telMaison END AS tel,"
                           " c.note AS noteClient, c.courriel AS courriel, c.actif AS actif, c.adresseDep AS adresseDep,"
                           " c.note2 AS noteClient2, c.note3 AS noteClient3, c.note4 AS noteClient4,"
                           " c.anniversaire AS anniversaireClient, a.idAnimal AS idAnimal, a.nomAnimal AS nomAnimal,"
                           " a.idRace AS idRace,"
                           " CASE WHEN r.idRace IS NULL THEN a.nomRace ELSE COALESCE(r.nomRaceFr, '') END AS nomRace,"
                           " CASE WHEN r.idRace IS NULL THEN a.idEspece ELSE COALESCE(r.idEspece, '') END AS idEspece,"
                           " CASE WHEN r.idRace IS NULL THEN a.nomEspece ELSE COALESCE(r.nomEspece, '') END AS nomEspece,"
                           " a.toiletteurPref AS toiletteurPref, a.note AS noteAnimal, a.tempsEstime AS tempsEstime,"
                           " a.tarifEstime AS tarifEstime, a.anniversaireAnimal AS anniversaireAnimal"
                           " FROM client c JOIN animal a ON a.accountId = c.accountId AND a.idClient = c.idClient"
                           " LEFT JOIN race r ON r.accountId = a.accountId AND r.idRace = a.idRace"),
            QStringLiteral("UPDATE paramApp SET heureRappel = printf('%02d:00', CAST(heureRappel AS INTEGER))"
                           " WHERE (heureRappel GLOB '[0-9]' OR heureRappel GLOB '[0-9][0-9]')"
                           " AND CAST(heureRappel AS INTEGER) < 24"),
            QStringLiteral("UPDATE animal SET toiletteurPref = (SELECT t.prenomToiletteur FROM toiletteur t"
                           " WHERE t.accountId = animal.accountId AND t.idToiletteur = animal.toiletteurPref)"
                           " WHERE toiletteurPref GLOB '[0-9]*' AND EXISTS (SELECT 1 FROM toiletteur t"
                           " WHERE t.accountId = animal.accountId AND t.idToiletteur = animal.toiletteurPref)"),
            QStringLiteral("UPDATE attente SET idToiletteur = '1001', prenomToiletteur = 'Tous'"
                           " WHERE idToiletteur = '0'"),
            QStringLiteral("UPDATE requete SET requeteSql = replace(requeteSql, ' FROM caseHoraire WHERE',"
                           " ' FROM caseHoraireRecord WHERE')"),
        }},
    };
    // A reference to the static list, so callers can keep it for the rest of the program without
    // copying it.
    return migrations;
}
