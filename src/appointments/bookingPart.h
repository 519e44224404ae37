#pragma once

// The booking part of the appointment editor and of the waiting-list entry
// editor, without its widgets: the client the form holds (found or new), the
// client list it looks clients up in, the client fields' lookup by last name
// and by phone with its namesake rule, the fill of the client fields from a
// found client, their clearing, the swap of the phones, the found client's
// animals with their load, the breed field ("Race": the breeds' load, its
// suggestions, its commit), the care services of the breed and groomer
// ("Soins": their list, the one chosen, their menu labels, their load), the
// validation of these fields, and the groomer the record is for (the app
// bar's groomer menu).
//
// The part is compiled once. It names its fields by BookingField; each editor
// maps them onto its own form (BookingForm, appointments/bookingForm.h) and
// answers the part through two narrow sets of calls, each documented below:
// - what the part asks of the form (its texts, its flags, its load, its
//   signals): the pure virtual calls of "The form", which BookingForm
//   implements once for every editor;
// - what the editor decides on its own: the calls of "What the editor
//   answers", with the moment each is made.
//
// The part writes no record of its own: the editor's save sends its fields
// with the rest of the form, through the one save road.

#include "app/editorForm.h"
#include "app/formLoad.h"
#include "app/saveRoad.h"
#include "appointments/clientLookup.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/recordFields.h"
#include "records/soinsInfo.h"
#include "service/formCodec.h"
#include "utils/numberField.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The fields of the booking part, whatever their number in an editor's form.
// Note2 to Note4 and ToilPref stand only in the forms that have them.
enum class BookingField {
    ClientHeader,
    ClientSearch,
    TelMaison,  // "fixe"
    TelCell,    // "cellulaire"
    Prenom,     // "prénom"
    Nom,        // "nom"
    Adresse,    // "adresse"
    Courriel,   // "courriel"
    Note1,
    Note2,
    Note3,
    Note4,
    NomAnimal,  // "Nom animal"
    PrixSup,    // "prix sup"
    MinSup,     // "min. sup"
    Race,       // "Race"
    ToilPref,   // "Toil. préf."
    NoteAnimal, // "Note animal"
    Soins,      // "Soins": the chosen service's menu label
    Toiletteur, // the groomer's label in the app bar
};

// A QHash key of BookingField.
inline size_t qHash(BookingField field, size_t seed = 0) noexcept
{
    return ::qHash(int(field), seed);
}

namespace ClientLookupRules {

inline constexpr auto kOnePhone = "au moins un numéro doit être spécifié";
inline constexpr auto kRaceUnknown = "Race inexistante";
inline constexpr auto kAmbiguousAnimal = "plusieurs animaux portent ce nom : choisir l'animal dans la liste";
inline constexpr auto kAmbiguousRace = ::kAmbiguousBreed;
// The header of the client part, and the colour of its client icon.
inline constexpr auto kNouveauClient = " NOUVEAU CLIENT";
inline constexpr auto kClientTrouve = " CLIENT TROUVÉ";
inline constexpr QRgb kNewClientColour = 0xFF800080;
inline constexpr QRgb kFoundClientColour = 0xFF39C9BB;

// What the client part holds besides its texts.
struct ClientPartState
{
    QString formClientId = QStringLiteral("0"); // the client the form holds, "0" for none
    bool newClient = true;
    bool knownAnimal = true; // the animal is one of the found client's
    QRgb clientIconColour = kNewClientColour;
    QList<AnimalInfo> animals; // the found client's
    QStringList animalNames;
    QStringList animalLabels; // what the animal menu shows, in the animals' order
    int chosenAnimal = -1;    // the position of the listed animal chosen, -1 for none
    BreedChoice breed;        // the breed picked, or the loaded animal's own
};

// The client's animals become the list the menu offers.
void setAnimals(ClientPartState &part, const QList<AnimalInfo> &animals);
// The id of the listed animal chosen, "" for none.
QString chosenAnimalIdOrNone(const ClientPartState &part);
// The idAnimal a save sends for the "Nom animal" text: the chosen animal's
// while the text is still its name; else, for a typed name, that of the one
// listed animal of that name, or "0" (a new animal) when none bears it.
// Nothing when several listed animals bear the typed name: the name alone does
// not tell which, and the user chooses in the list.
std::optional<QString> chosenAnimalId(const ClientPartState &part, const QString &nomAnimal);
// The animal that a creation of unknown outcome made, found made: it joins the
// client's animals (before the service's new-animal entry) as the one chosen,
// so that the next save names it; the form's texts stay as typed.
void takeMadeAnimal(ClientPartState &part, const QString &idClient, const QString &idAnimal, const QString &nomAnimal);
// The chosen animal, renamed elsewhere: the form keeps it (its id) under its
// stored name, so that a save never takes the new name for a new animal.
void renameChosenAnimal(ClientPartState &part, const QString &idAnimal, const QString &nomAnimal);

} // namespace ClientLookupRules

// Whether the client part holds that client already, found and filled.
bool holdsClient(const ClientLookupRules::ClientPartState &part, const ClientInfo &client);

// The message under a client field that reported no client: for the client
// search (`bySearch`), a last name that several of `clients` bear; for a phone,
// ten digits of several clients (`byPhone`, those its text finds) none of which
// the part holds. "" otherwise.
QString clientNamesakeMessage(const ClientLookupRules::ClientPartState &part, const QList<ClientInfo> &clients,
                              bool bySearch, const QList<ClientInfo> &byPhone, const QString &text);

class BookingPart
{
public:
    using PartValues = QList<std::pair<BookingField, QString>>;
    using PartMessages = QHash<BookingField, QString>;

    // `groomerNames` and `groomerIds`: the groomer menu's parallel lists;
    // `groomerId`: the groomer the record is for until its load says.
    BookingPart(const QString &licenseKey, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                const QStringList &groomerIds, const QString &groomerId);
    virtual ~BookingPart() = default;

    // ---- State ---------------------------------------------------------
    QString licenseKey() const { return m_licenseKey; }
    QString formClientId() const { return m_part.formClientId; }
    bool isNewClient() const { return m_part.newClient; }
    bool isKnownAnimal() const { return m_part.knownAnimal; }
    QRgb clientIconColour() const { return m_part.clientIconColour; }
    // "Nom animal" is read-only for a found client's listed animal.
    bool isNomAnimalReadOnly() const { return m_part.knownAnimal && !m_part.newClient; }

    const QList<ClientInfo> &clients() const { return m_clients; }
    const QList<AnimalInfo> &animals() const { return m_part.animals; }
    const QStringList &animalNames() const { return m_part.animalNames; }
    // What the animal menu shows: the names, told apart where two are alike.
    const QStringList &animalLabels() const { return m_part.animalLabels; }

    // ---- Lookup ----------------------------------------------------------
    // The clients that match the text, in list order: by phone (where the
    // client fields look clients up) on "telMaison" or "telCell", else on the
    // names, animals and notes.
    QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &clients, const QString &text,
                                                bool byPhone) const;
    // The conversion of the client fields: the client whose folded last name is
    // the folded text, or none.
    std::optional<ClientInfo> clientValue(const QString &text) const { return clientByLastName(m_clients, text); }
    // The message under a client field (the client search, "fixe" or
    // "cellulaire") that reported `client`: with no client, a last name that
    // several clients bear, or ten digits of several clients none of which the
    // part holds, wait for a choice in the list. "" otherwise.
    QString namesakeMessage(BookingField field, const std::optional<ClientInfo> &client) const;

    // ---- Fill and clear ---------------------------------------------------
    // A client found fills the client part: the header, the client's id, its
    // phones, names, address, e-mail and notes, then the client's animals are
    // loaded. No client only makes the part new (its texts stay as typed).
    // `openingLoad`: the fill of an opening load path, whose writes are no
    // change of the form; a lookup of the user's is one.
    void fillClientFieldsByClientInfo(const std::optional<ClientInfo> &client, bool openingLoad = false);
    // The texts of a found client's fields, as its fill writes them (Note2 to
    // Note4 too: a form without them drops them).
    static PartValues clientFieldValues(const ClientInfo &client);
    // The texts of a listed animal's fields, as its choice writes them: its
    // name, note, breed and extras, and the groomer preference (dropped by a
    // form without it).
    static PartValues animalFieldValues(const AnimalInfo &animal);
    // Whether the form holds a found client: a creation for it carries the
    // fields of stored records, and reads them again before it goes.
    bool holdsFoundClient() const;
    // The records of the client part as they are stored now, laid over
    // `values` (the editor's own record as stored now, if any, in the form's
    // numbering): the client the form holds and its chosen animal, each read
    // again ("getClientById.php", "getAnimalById.php"). One that is no longer
    // on file leaves `values` as they are; a read that fails fails the whole.
    void readPartRecords(QObject *context, const QList<std::pair<int, QString>> &values,
                         std::function<void(const StoredRecord &)> done);
    // The waiting-list entry `idAttente` as stored now ("getAttenteById.php"),
    // read again before a save: the entry that an editor writes or books.
    void readStoredEntry(const QString &idAttente, QObject *context, std::function<void(const StoredRecord &)> done,
                         std::function<void(const std::optional<AttenteInfo> &)> then) const;
    // The same over the editor's record as stored now (`values`, every field
    // as the fill writes it), whose client is `storedClientId`: another
    // client chosen here is the user's, field by field, so that record's
    // client fields are left out.
    void readPartRecordsOver(QObject *context, QList<std::pair<int, QString>> values, const QString &storedClientId,
                             std::function<void(const StoredRecord &)> done);
    // The client part back to a new client with no id, its animal part
    // emptied; with `empty`, the client texts emptied too.
    void clearClientFields(bool empty);
    // The animal part emptied: no animals listed, no name, note or breed, no extras.
    void clearAnimalFields();

    // ---- The client fields' reports -----------------------------------------
    // The client search field reported a value: a client fills the part.
    void onClientSearchReported(const std::optional<ClientInfo> &client);
    // Enter in the client search field: its first client, or an emptied client
    // part. A last name that several clients bear fills nothing, as leaving the
    // field does: the user chooses among them in the list.
    void onClientSearchSubmitted();
    // The phone rule: a phone field reported its value (a picked client, or
    // its text): ten digits of exactly one client fill that client, of none
    // make the client new, of several fill nothing (the user chooses in the
    // list). The fill's own writes into the phones report the client just
    // filled: it is not filled again.
    void onPhoneReported(BookingField field, const std::optional<ClientInfo> &client);
    // Enter in a phone field: its first client; ten digits of none in "fixe"
    // make the client new. Ten digits of several clients fill nothing, as
    // leaving the field does: the part keeps the one it holds, or the user
    // chooses in the list.
    void onPhoneSubmitted(BookingField field);
    // "Inverser les numéros de téléphone".
    void swapPhones();

    // ---- The animal --------------------------------------------------------
    // An animal chosen in "Nom animal", by its position in the list: the list's
    // last entry empties the animal part for a new animal and asks for its
    // name; a listed animal fills its name, note, breed and extras (and the
    // groomer preference, where the form has one). The form is modified. An
    // editor with its own step after the choice overrides it and calls
    // selectAnimal.
    virtual void onSelectAnimal(int position) { selectAnimal(position); }
    // The choice itself; gives the listed animal chosen, if any.
    const AnimalInfo *selectAnimal(int position);

    // ---- The breed field ("Race") ------------------------------------------
    const QList<RaceInfo> &races() const { return m_races; }
    // The breeds whose folded French name contains the folded text, in list order.
    static QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text);
    // The breed field's conversion: the breed chosen in the list while its
    // name stands, else the one breed whose folded French name is the folded
    // text, or none.
    std::optional<RaceInfo> raceValue(const QString &text) const { return chosenBreed(m_races, m_part.breed, text); }
    // The breed "Race" holds, as its conversion gives it, and its id as the
    // save sends it ("-1" for none).
    std::optional<RaceInfo> chosenRace() const;
    QString chosenRaceId() const;
    // A breed picked in the suggestions of "Race" (before its text comes in).
    // It is the one the field holds while it shows its name.
    void onRacePicked(const RaceInfo &race);
    // Enter in "Race": the first breed that contains the text, taken as a tap
    // on its suggestion would take it (that breed, not only its name, which
    // another breed may bear), or the alert.
    void onRaceSubmitted();
    // The breed commit: "Race" reported its text. An empty breed or animal name
    // empties the care services; a text of no breed takes the first breed that
    // contains it (that breed, not only its name), or alerts "Race inexistante"
    // (not while the breeds are not in); a name several breeds bear waits for a
    // choice in the list; the breed chosen is written in full, its care
    // services are loaded, then the editor's own step (breedCommitted).
    void raceCommit();
    // Loads the breeds ("getRace.php"), a part of the editor's load; an
    // animal's breed shown before they came in is committed then.
    void loadBreeds();

    // ---- The care services ("Soins") ----------------------------------------
    const QList<SoinsInfo> &soins() const { return m_soins; }
    const QStringList &soinsCodes() const { return m_soinsCodes; }
    // What the "Soins" menu shows: the codes, told apart where two are alike.
    const QStringList &soinsLabels() const { return m_soinsLabels; }
    // The care service chosen (or the loaded record's), by its id; "" for none.
    QString soinsId() const { return m_soinsId; }
    // A care service chosen in the menu, by its position in the services
    // listed: its id and label, the editor's own step (soinsChosen), and the
    // form is modified.
    void onSelectSoins(int position);
    // No care service: the list, the one chosen and "Soins" emptied (and the
    // editor's own fields that follow them, soinsCleared).
    void clearSoinsFields();
    // The care service chosen, from the list the last breed loaded.
    std::optional<SoinsInfo> chosenSoins() const { return soinsOfId(m_soins, m_soinsId); }

    // ---- The groomer -------------------------------------------------------
    QString groomerName() const { return m_groomerName; }
    QString groomerId() const { return m_groomerId; }
    QStringList groomerNames() const { return m_groomerNames; }
    QStringList groomerIds() const { return m_groomerIds; }
    // The app bar's groomer menu chose the groomer of that id. Nothing of the
    // form is chosen while its record did not load; the groomer is saved with
    // the record, so leaving asks before dropping the choice.
    void onSelectToiletteuseId(const QString &id);
    // The groomer the record is for, by its id, shown by its label in the app
    // bar; `listed`: the id is one the menu lists.
    void setGroomer(const QString &id, const QString &label, bool listed);
    // The groomer a record names (see recordGroomer): by its id where the menu
    // lists it, else by the record's first name with `unlistedId`.
    void setRecordGroomer(const RecordText &idToiletteur, const RecordText &prenomToiletteur, const QString &unlistedId);
    // The groomer's label that a record's load writes.
    QString recordGroomerLabel(const RecordText &idToiletteur, const RecordText &prenomToiletteur) const;

    // ---- Validation ------------------------------------------------------
    // The messages of the client part's fields: the phones, the names and the
    // animal's name required, the breed required and settled, the animal
    // named settled among the client's.
    void validateClientPart(PartMessages &messages) const;
    // Whether the form can be sent as it stands: no message under a field
    // (`anyMessage`: the validators found one), and a groomer that the menu
    // listed, never one found by its name; otherwise the reason goes to
    // `refusal`.
    bool sendable(bool anyMessage, QString *refusal) const;
    // The messages of the care service and the extras: "Soins" and the
    // extras required, an extra that holds no number refused.
    void validateSoinsAndExtras(PartMessages &messages) const;

    // ---- The save's fields of the part, in the service's order -------------------
    // Made once the form is validated: "idAnimal", "idRace", "nomAnimal", "noteAnimal".
    FormFields animalFieldsSent() const;
    // "soinsTempsExtra" (hours), "tarifExtra".
    FormFields extraFieldsSent() const;
    // "idClient", "prenomClient", "nomClient", "telMaison", "telCell",
    // "noteClient" (and "noteClient2" to "noteClient4" where the form has
    // them), "courriel", "adresseDep", "idToiletteur".
    FormFields clientFieldsSent() const;

    // ---- The merge of a save -----------------------------------------------
    // The group and animal that a record as read again names.
    struct StoredChoice
    {
        RecordText idToiletteur;
        RecordText prenomToiletteur;
        RecordText idAnimal;
        RecordText idSoins;
    };
    // The merge takes the stored value of a field into the form (`stored`: the
    // record as read again): the groomer by its stored id, the animal's name
    // as the same animal renamed, never taken for a new one; the care service
    // by its stored id; the other fields as their text.
    void writeStoredPartField(BookingField field, const QString &text, const std::optional<StoredChoice> &stored);
    // A field's label as the merge question names it, for the client part's
    // fields (the notes by the salon's names for them); "" for the others.
    static QString partFieldLabel(BookingField field, const ParamAppInfo &parameters);
    // What a creation of unknown outcome made beside its record, found made:
    // the client and the animal it was sent to make ("idClient" or "idAnimal"
    // "0"), which the next save names instead of making them again. The form's
    // texts stay as typed.
    void takeMadeClientAndAnimal(const FormFields &sent, const QString &idClient, const QString &idAnimal,
                                 const QString &nomAnimal);

    // ---- The form's rules of the part -----------------------------------------
    // "Race" commits its breed whenever its text changes while it does not
    // have the focus.
    void partTextWritten(BookingField field);
    // The client search and "Race" do not modify the form by themselves.
    static bool partEditModifies(BookingField field);
    // "Race" commits its breed when it loses the focus; the extras ("prix
    // sup", "min. sup") are formatted when they lose the focus, then go to
    // extraLeft. A number left holding none stays as typed, for the save to
    // refuse.
    void partFocusChanged(BookingField field, bool hasFocus);
    // The kind of a number field of the part: the extras; nothing for the others.
    static std::optional<NumberRule> partNumberRule(BookingField field);

    // Loads the client's animals (the service's list, with its new-animal
    // entry) and chooses the wanted one, by its id, else by its name. The
    // animals of the opening's client (`openingLoad`) are a part of the load:
    // without them the record's animal would be saved as a new one; and only
    // that load counts its writes as no change of the form.
    void getData_fillListAnimal(const QString &clientId, const QString &wantedId, const QString &wanted,
                                bool openingLoad);
    // Loads the care services of a breed for the record's groomer
    // ("getSoinsByRaceToiletteur.php"), a part of the load: without them the
    // "Soins" menu is empty, and a failure shows the banner with "RECHARGER"
    // (the form keeps the service it shows, the record's own). Only the
    // services of the latest breed count.
    void getDataFillListSoinsByRace(const QString &idRace, const QString &idToiletteur);
    // Loads the editor's stored record, the opening's first part, with the
    // loading overlay: `take` reads the answer, keeps and fills the record
    // (its client's animals go out before this part ends) and says whether it
    // did; then the part ends, the form is unmodified and its state told.
    void loadStoredAnswer(const QString &script, const FormFields &fields,
                          std::function<bool(const ServiceAnswer &)> take);

    // The screen's texts and colours of the client part.
    static constexpr auto kInfoClient = " INFO CLIENT";
    static constexpr auto kInfoAnimal = " INFO ANIMAL";
    static constexpr auto kAmbiguousAnimal = ClientLookupRules::kAmbiguousAnimal;
    static constexpr auto kRequired = ::kRequiredText;
    static constexpr auto kSaveError = "save error";
    static constexpr auto kGroomerLabel = "Toiletteur";
    static constexpr auto kUnknownGroomer = "Employé inconnu : choisir un employé dans la liste des employés.";
    static constexpr auto kNouveauClient = ClientLookupRules::kNouveauClient;
    static constexpr auto kClientTrouve = ClientLookupRules::kClientTrouve;
    static constexpr QRgb kNewClientColour = ClientLookupRules::kNewClientColour;
    static constexpr QRgb kFoundClientColour = ClientLookupRules::kFoundClientColour;

    // ---- What the editor answers ------------------------------------------
    // Whether the client fields look clients up (the client search, the
    // phones' suggestions and the phone rule): a new record's do. Asked at
    // every lookup and whenever the page builds the client controls.
    virtual bool looksUpClients() const = 0;

protected:
    // The animal (its id and its name) to choose in the list of a client just
    // found, asked when a found client fills the part: by default the one
    // chosen, else the name typed.
    virtual std::pair<QString, QString> wantedAnimal() const;
    // Called once, when the stored record filled the form and its animals are
    // in: its values go out to the save road (SaveRoad::recordLoaded).
    virtual void storedRecordShown() = 0;
    // Called after a breed was committed in "Race" (its name written there,
    // its care services asked): the editor's own step, such as its price.
    virtual void breedCommitted(const QString &) {}
    // Called when an extra lost the focus, formatted: the editor's own step.
    virtual void extraLeft(BookingField) {}
    // Called when the care services of the latest breed came in and were
    // listed: shows the one the form holds; an editor that books another
    // record's service chooses it here.
    virtual void soinsListed();
    // Called after a care service was chosen in the menu, before the form is
    // modified: the editor's own step, such as its price and duration.
    virtual void soinsChosen() {}
    // Called when the care services are emptied, before "Soins" is: the
    // editor's own fields that follow them.
    virtual void soinsCleared() {}

    // ---- The form -----------------------------------------------------------
    // The text of a field of the part ("" for one the form lacks).
    virtual QString partText(BookingField field) const = 0;
    // The program writes a field (with the form's rule for a written text);
    // nothing for a field the form lacks.
    virtual void setPartText(BookingField field, const QString &text) = 0;
    // Writes a field without the form's rule for a written text.
    virtual void writePartText(BookingField field, const QString &text) = 0;
    // Whether the form has that field (Note2 to Note4, ToilPref).
    virtual bool hasPartField(BookingField field) const = 0;
    // The field of the form's numbering, -1 for one it lacks.
    virtual int formFieldOf(BookingField field) const = 0;
    // The field of the part that has the focus, if any.
    virtual std::optional<BookingField> partFocus() const = 0;
    virtual bool partModified() const = 0;
    virtual void setPartModified(bool modified = true) = 0;
    virtual void setPartLoading(bool loading) = 0;
    // The editor's load, of which the part's loads are parts.
    virtual FormLoad &partLoad() = 0;
    const FormLoad &partLoad() const { return const_cast<BookingPart *>(this)->partLoad(); }
    // The object the part's requests are bound to: the editor's model.
    virtual QObject *partContext() = 0;
    // The editor's signals: the client state or a list changed; a found client
    // or its animal filled the part (their values in the form's numbering, for
    // the save road); the focus asked into a field; an alert.
    virtual void partStateChanged() = 0;
    virtual void partValuesLoaded(const QList<std::pair<int, QString>> &values) = 0;
    virtual void partFocusRequested(BookingField field) = 0;
    virtual void partAlertRequested(const QString &title, const QString &message, const QString &button) = 0;

    // The part's values in the form's numbering, without the fields it lacks.
    QList<std::pair<int, QString>> formValues(const PartValues &values) const;
    // "Race inexistante", and the focus back in "Race".
    void raceUnknown();

    QString m_licenseKey;
    QList<ClientInfo> m_clients;
    ClientLookupRules::ClientPartState m_part;
    QList<RaceInfo> m_races;
    QString m_groomerName;
    QString m_groomerId;
    bool m_groomerListed = false; // m_groomerId is a listed groomer's, shown by its label
    QStringList m_groomerNames;
    QStringList m_groomerIds;
    bool m_tellLoaded = false; // the stored record's values go out once its animals are in
    // The load, not the user, chooses the animal or commits the breed now: a
    // form filled as stored is not computed again (price, duration).
    bool m_loadChooses = false;
    std::optional<AnimalInfo> m_storedAnimal; // the chosen animal as read again before a save
    std::optional<ClientInfo> m_storedClient; // the held client as read again before a save
    std::optional<std::pair<BookingField, QString>> m_extraAtFocus; // an extra's text as the focus came to it

    QList<SoinsInfo> m_soins;
    QStringList m_soinsCodes;
    QStringList m_soinsLabels;
    QString m_soinsId;

private:
    quint64 m_animalRequest = 0;
    quint64 m_soinsRequest = 0;
};
