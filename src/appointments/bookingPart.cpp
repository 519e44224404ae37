/*
 * Keeps the client-and-animal part of a booking form. It looks clients up by name search or phone,
 * fills the client's fields and loads their animals, and chooses an animal, its breed and that
 * breed's care services and the groomer. It also validates the part and builds the fields it
 * sends. The shared state is m_part (client id, new-client flag, animal list, chosen index and
 * breed) together with the loaded breed, service and client lists. Each request goes through
 * ServiceClient and ends the FormLoad part begun for it, and the counters m_animalRequest and
 * m_soinsRequest let only the latest answer of their kind take effect. readPartRecords overlays
 * the stored client and animal on form values, writeStoredPartField writes stored values back one
 * field at a time, and takeMadeClientAndAnimal takes the ids of records a save made.
 */
#include "appointments/bookingPart.h"

#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/utils.h"

#include <algorithm>
#include <tuple>

using F = BookingField;

namespace ClientLookupRules {

// Replaces the animal list and rebuilds the names and menu labels from it. The choice always goes
// back to -1, so a caller that keeps the chosen animal must set it again afterwards, as
// renameChosenAnimal does.
void setAnimals(ClientPartState &part, const QList<AnimalInfo> &animals)
{
    part.animals = animals;
    part.animalNames = textsOf(animals, &AnimalInfo::nomAnimal);
    part.animalLabels = animalMenuLabels(animals);
    part.chosenAnimal = -1;
}

// Returns an empty string when no valid animal is chosen, so callers can tell "no choice" apart
// from a chosen animal whose id is "0".
QString chosenAnimalIdOrNone(const ClientPartState &part)
{
    if (part.chosenAnimal < 0 || part.chosenAnimal >= part.animals.size())
        return QString();
    return shownText(part.animals.at(part.chosenAnimal).idAnimal);
}

// Returns the id of the animal named nomAnimal. The chosen animal is tried first, if its name
// matches and it has an id; otherwise the whole list is scanned. Two or more animals with that
// name and an id give nullopt (ambiguous), exactly one gives its id, and none gives "0", an animal
// still to be made. Example: with Rex(5) and Rex(9) and nothing chosen, "Rex" gives nullopt and
// "Milo" gives "0"; with Rex(9) chosen, "Rex" gives "9".
std::optional<QString> chosenAnimalId(const ClientPartState &part, const QString &nomAnimal)
{
    if (part.chosenAnimal >= 0 && part.chosenAnimal < part.animals.size()) {
        const AnimalInfo &animal = part.animals.at(part.chosenAnimal);
        if (shownText(animal.nomAnimal) == nomAnimal && animal.idAnimal)
            return *animal.idAnimal;
    }
    std::optional<QString> found;
    for (const AnimalInfo &animal : part.animals) {
        if (!animal.nomAnimal || *animal.nomAnimal != nomAnimal || !animal.idAnimal)
            continue;
        // A second match ends the scan at once as ambiguous.
        if (found)
            return std::nullopt;
        found = *animal.idAnimal;
    }
    return found.value_or(QStringLiteral("0"));
}

// Adds an animal the server has just made and makes it the chosen one.
void takeMadeAnimal(ClientPartState &part, const QString &idClient, const QString &idAnimal, const QString &nomAnimal)
{
    AnimalInfo made;
    made.idAnimal = idAnimal;
    made.idClient = idClient;
    made.nomAnimal = nomAnimal;
    QList<AnimalInfo> animals = part.animals;
    qsizetype position = animals.size();
    // The new animal goes before a trailing entry whose id is "0", so that entry stays last.
    // Example: for A(3), B(4), entry(0), position drops from 3 to 2, giving A, B, made, entry(0),
    // and index 2 is chosen. An empty list takes it at 0.
    if (!animals.isEmpty() && shownText(animals.last().idAnimal) == QLatin1String("0"))
        --position;
    animals.insert(position, made);
    setAnimals(part, animals);
    // Set after setAnimals, because setAnimals has just reset the choice to -1.
    part.chosenAnimal = int(position);
    part.knownAnimal = true;
}

void renameChosenAnimal(ClientPartState &part, const QString &idAnimal, const QString &nomAnimal)
{
    // Renames only when the chosen animal still carries idAnimal; otherwise the list is left as it
    // is.
    if (part.chosenAnimal < 0 || part.chosenAnimal >= part.animals.size()
        || shownText(part.animals.at(part.chosenAnimal).idAnimal) != idAnimal)
        return;
    QList<AnimalInfo> animals = part.animals;
    animals[part.chosenAnimal].nomAnimal = nomAnimal;
    // Kept across setAnimals, which would otherwise drop the choice.
    const int chosen = part.chosenAnimal;
    setAnimals(part, animals);
    part.chosenAnimal = chosen;
}

} // namespace ClientLookupRules

bool holdsClient(const ClientLookupRules::ClientPartState &part, const ClientInfo &client)
{
    // A new client never counts as held, even if its id text matches.
    return !part.newClient && shownText(client.idClient) == part.formClientId;
}

QString clientNamesakeMessage(const ClientLookupRules::ClientPartState &part, const QList<ClientInfo> &clients,
                              bool bySearch, const QList<ClientInfo> &byPhone, const QString &text)
{
    // Returns the warning for a lookup that can't single out one client, or an empty string. A
    // name search warns whenever lastNameShared finds the text shared.
    if (bySearch)
        return lastNameShared(clients, text) ? QString::fromUtf8(kAmbiguousClientName) : QString();
    // A phone warns only when the full ten-character number matches two or more clients and none
    // of them is the client already held; if the held client is among them, nothing is shown.
    if (text.size() != 10 || byPhone.size() < 2)
        return QString();
    for (const ClientInfo &one : byPhone) {
        if (holdsClient(part, one))
            return QString();
    }
    return QString::fromUtf8(kAmbiguousClientPhone);
}

BookingPart::BookingPart(const QString &licenseKey, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                         const QStringList &groomerIds, const QString &groomerId)
    : m_licenseKey(licenseKey)
    , m_clients(clients)
    , m_groomerId(groomerId)
    , m_groomerNames(groomerNames)
    , m_groomerIds(groomerIds)
{
}

QList<std::pair<int, QString>> BookingPart::formValues(const PartValues &values) const
{
    QList<std::pair<int, QString>> list;
    for (const auto &[field, text] : values) {
        // Fields for which formFieldOf gives a negative number are not in the form and are
        // dropped.
        if (const int number = formFieldOf(field); number >= 0)
            list.append({number, text});
    }
    return list;
}

// ---- Lookup ----------------------------------------------------------------

QList<ClientInfo> BookingPart::getFilteredListClientInfo(const QList<ClientInfo> &clients, const QString &text,
                                                         bool byPhone) const
{
    // When looksUpClients() is false, phone lookups give no match.
    if (byPhone && !looksUpClients())
        return {};
    return clientsMatching(clients, text, byPhone);
}

QString BookingPart::namesakeMessage(BookingField field, const std::optional<ClientInfo> &client) const
{
    // A resolved client needs no warning.
    if (client)
        return QString();
    const QString text = partText(field);
    // For the search field the phone list is not built, since clientNamesakeMessage ignores it in
    // that case.
    const bool bySearch = field == F::ClientSearch;
    return clientNamesakeMessage(m_part, m_clients, bySearch,
                                 bySearch ? QList<ClientInfo>() : getFilteredListClientInfo(m_clients, text, true),
                                 text);
}

// ---- Fill and clear ----------------------------------------------------------

void BookingPart::fillClientFieldsByClientInfo(const std::optional<ClientInfo> &client, bool openingLoad)
{
    // With no client the part turns into a new client, but the typed fields stay as they are and
    // no animal list is loaded.
    if (!client) {
        m_part.newClient = true;
        m_part.clientIconColour = ClientLookupRules::kNewClientColour;
        setPartText(F::ClientHeader, QString::fromUtf8(kNouveauClient));
        partStateChanged();
        return;
    }
    m_part.newClient = false;
    m_part.clientIconColour = ClientLookupRules::kFoundClientColour;
    setPartText(F::ClientHeader, QString::fromUtf8(kClientTrouve));
    setPartText(F::ClientSearch, QString());
    // holdsClient and the animal load compare against this id text.
    m_part.formClientId = shownText(client->idClient);
    const PartValues values = clientFieldValues(*client);
    for (const auto &[field, text] : values)
        setPartText(field, text);
    // What the user's edits of the client's fields are told from.
    partValuesLoaded(formValues(values));
    partStateChanged();
    // The wanted animal is read from the current choice and the animal-name field before the new
    // list replaces them. The load can then choose the same animal again in this client's list.
    const auto [wantedId, wanted] = wantedAnimal();
    getData_fillListAnimal(m_part.formClientId, wantedId, wanted, openingLoad);
}

BookingPart::PartValues BookingPart::clientFieldValues(const ClientInfo &client)
{
    // readPartRecordsOver also uses this set to learn which field numbers belong to the client,
    // building it there from an empty ClientInfo.
    return {
        {F::TelMaison, shownText(client.telMaison)}, {F::TelCell, shownText(client.telCell)},
        {F::Prenom, shownText(client.prenomClient)}, {F::Nom, shownText(client.nomClient)},
        {F::Adresse, shownText(client.adresseDep)},  {F::Courriel, shownText(client.courriel)},
        {F::Note1, shownText(client.note)},          {F::Note2, shownText(client.note2)},
        {F::Note3, shownText(client.note3)},         {F::Note4, shownText(client.note4)},
    };
}

BookingPart::PartValues BookingPart::animalFieldValues(const AnimalInfo &animal)
{
    return {
        {F::NomAnimal, shownText(animal.nomAnimal)},
        {F::NoteAnimal, shownText(animal.note)},
        {F::Race, shownText(animal.nomRace)},
        {F::PrixSup, getMoneyFormat(animal.tarifExtra)},
        {F::MinSup, roundedText(recordNumber(animal.soinsTempsExtra) * 60, 0)},
        {F::ToilPref, shownText(animal.toiletteurPref)},
    };
}

bool BookingPart::holdsFoundClient() const
{
    // "0" stands for a client not yet made, as set by clearClientFields.
    return !m_part.formClientId.isEmpty() && m_part.formClientId != QLatin1String("0");
}

void BookingPart::readPartRecords(QObject *context, const QList<std::pair<int, QString>> &values,
                                  std::function<void(const StoredRecord &)> done)
{
    // Reads the stored client and then the stored animal for the part's ids. It calls done with
    // the given values overlaid first by the client's fields and then by the animal's, so stored
    // values win over the form's. Both stored records are cleared first and set again from these
    // reads for writeStoredPartField.
    m_storedAnimal.reset();
    m_storedClient.reset();
    // The ids are taken now, so the reads concern what the part held when the call began.
    const QString clientId = m_part.formClientId;
    const QString animalId = ClientLookupRules::chosenAnimalIdOrNone(m_part);
    // Replaces every entry of onto that has the same field number, or appends the value if none
    // has it. Example: onto {(3,"a")} with over {(3,"b"),(7,"c")} gives {(3,"b"),(7,"c")}.
    auto overlay = [](QList<std::pair<int, QString>> &onto, const QList<std::pair<int, QString>> &over) {
        for (const auto &value : over) {
            bool found = false;
            for (auto &own : onto) {
                if (own.first == value.first) {
                    own.second = value.second;
                    found = true;
                }
            }
            if (!found)
                onto.append(value);
        }
    };
    auto readAnimal = [this, context, animalId, overlay, done](const QList<std::pair<int, QString>> &values) {
        // With no stored animal to read, the values go to done as they are.
        if (animalId.isEmpty() || animalId == QLatin1String("0")) {
            done({StoredRecord::State::Found, values, {}});
            return;
        }
        readStoredThen<AnimalInfo>(
            QStringLiteral("getAnimalById.php"),
            {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAnimal"), animalId}}, context, done,
            [this, values, overlay, done](const std::optional<AnimalInfo> &animal) {
                QList<std::pair<int, QString>> merged = values;
                // An animal that isn't found leaves the values unchanged and m_storedAnimal empty.
                if (animal) {
                    m_storedAnimal = animal;
                    overlay(merged, formValues(animalFieldValues(*animal)));
                }
                done({StoredRecord::State::Found, merged, {}});
            });
    };
    // With no stored client, the client read is skipped and the animal read runs directly.
    if (clientId.isEmpty() || clientId == QLatin1String("0")) {
        readAnimal(values);
        return;
    }
    readStoredThen<ClientInfo>(
        QStringLiteral("getClientById.php"),
        {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idClient"), clientId}}, context, done,
        [this, values, overlay, readAnimal](const std::optional<ClientInfo> &client) {
            QList<std::pair<int, QString>> merged = values;
            m_storedClient = client;
            if (client)
                overlay(merged, formValues(clientFieldValues(*client)));
            // The animal read follows whether or not a client came back.
            readAnimal(merged);
        });
}

void BookingPart::readStoredEntry(const QString &idAttente, QObject *context,
                                  std::function<void(const StoredRecord &)> done,
                                  std::function<void(const std::optional<AttenteInfo> &)> then) const
{
    readStoredThen<AttenteInfo>(QStringLiteral("getAttenteById.php"),
                                {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAttente"), idAttente}},
                                context, std::move(done), std::move(then));
}

void BookingPart::readPartRecordsOver(QObject *context, QList<std::pair<int, QString>> values,
                                      const QString &storedClientId, std::function<void(const StoredRecord &)> done)
{
    // When the stored record's client differs from the client the form holds, the record's client
    // fields are dropped. readPartRecords then overlays the held client's stored fields instead.
    if (storedClientId != m_part.formClientId) {
        // The empty ClientInfo only supplies the field numbers of the client fields; its texts are
        // not used.
        const QList<std::pair<int, QString>> clientFields = formValues(clientFieldValues(ClientInfo()));
        values.removeIf([&clientFields](const std::pair<int, QString> &value) {
            return std::any_of(clientFields.cbegin(), clientFields.cend(),
                               [&value](const auto &field) { return field.first == value.first; });
        });
    }
    readPartRecords(context, values, std::move(done));
}

void BookingPart::clearClientFields(bool empty)
{
    // With empty set, every client field and the search text are emptied and the part is marked as
    // a new client. Without it, the typed texts (such as a phone just entered) and the new-client
    // flag are left alone. In both cases the id goes back to "0" and the animals are cleared.
    if (empty) {
        for (const F field : {F::ClientSearch, F::TelMaison, F::TelCell, F::Prenom, F::Nom, F::Adresse, F::Courriel,
                              F::Note1, F::Note2, F::Note3, F::Note4})
            setPartText(field, QString());
        m_part.newClient = true;
    }
    m_part.formClientId = QStringLiteral("0");
    m_part.clientIconColour = ClientLookupRules::kNewClientColour;
    setPartText(F::ClientHeader, QString::fromUtf8(kNouveauClient));
    clearAnimalFields();
    partStateChanged();
}

void BookingPart::clearAnimalFields()
{
    ClientLookupRules::setAnimals(m_part, {});
    setPartText(F::NomAnimal, QString());
    setPartText(F::NoteAnimal, QString());
    setPartText(F::Race, QString());
    // The extras go back to "0.00" and "0" rather than empty, which validateSoinsAndExtras would
    // flag as required.
    setPartText(F::PrixSup, QStringLiteral("0.00"));
    setPartText(F::MinSup, QStringLiteral("0"));
    partStateChanged();
}

// ---- The client fields' reports ------------------------------------------------

void BookingPart::onClientSearchReported(const std::optional<ClientInfo> &client)
{
    // Only a found client fills the fields; no match leaves them to the user.
    if (client)
        fillClientFieldsByClientInfo(client);
}

void BookingPart::onClientSearchSubmitted()
{
    const QString text = partText(F::ClientSearch);
    // A shared last name stops the submit here, so no client is picked among namesakes.
    if (!namesakeMessage(F::ClientSearch, clientValue(text)).isEmpty())
        return;
    const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, text, false);
    // No match at all empties the part for a new client.
    if (found.isEmpty())
        clearClientFields(true);
    else
        fillClientFieldsByClientInfo(found.first());
}

void BookingPart::onPhoneReported(BookingField field, const std::optional<ClientInfo> &client)
{
    setPartModified();
    // Reported while the user types a phone number.
    if (client) {
        // An already held client is not filled again, which would rewrite its fields and reload
        // its animals.
        if (!holdsClient(m_part, *client))
            fillClientFieldsByClientInfo(client);
        return;
    }
    const QString phone = partText(field);
    const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, phone, true);
    // Ten characters with one match fills that client. Ten characters with no match starts a new
    // client, keeps the typed phone and moves focus to the first name. A shorter number or several
    // matches changes nothing.
    if (phone.size() == 10 && found.size() == 1) {
        if (!holdsClient(m_part, found.first()))
            fillClientFieldsByClientInfo(found.first());
    } else if (found.isEmpty() && phone.size() == 10) {
        clearClientFields(false);
        partFocusRequested(F::Prenom);
    }
}

void BookingPart::onPhoneSubmitted(BookingField field)
{
    setPartModified();
    const QString phone = partText(field);
    const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, phone, true);
    // A full number shared by several clients is ambiguous and picks none.
    if (phone.size() == 10 && found.size() > 1)
        return;
    // Any other match takes the first one, without the holdsClient check used while typing.
    if (!found.isEmpty()) {
        fillClientFieldsByClientInfo(found.first());
    } else if (field == F::TelMaison && phone.size() == 10) {
        clearClientFields(false);
        partFocusRequested(F::Prenom);
    }
}

void BookingPart::swapPhones()
{
    const QString fixe = partText(F::TelMaison);
    setPartText(F::TelMaison, partText(F::TelCell));
    setPartText(F::TelCell, fixe);
    setPartModified();
}

// ---- The animal ----------------------------------------------------------------

const AnimalInfo *BookingPart::selectAnimal(int position)
{
    ClientLookupRules::ClientPartState &part = m_part;
    setPartModified();
    // Chooses the animal at position in m_part.animals and returns it, or returns nullptr when
    // position is outside the list.
    const bool listed = position >= 0 && position < part.animals.size();
    // The last entry, or an empty list, means a new animal: its fields are emptied, the extras
    // reset to their zero texts, and focus goes to the name. The last entry is still within the
    // list, so its other fields are written below as well.
    if (position + 1 == part.animals.size() || part.animals.isEmpty()) {
        setPartText(F::NomAnimal, QString());
        part.knownAnimal = false;
        part.chosenAnimal = -1;
        setPartText(F::PrixSup, QStringLiteral("0.00"));
        setPartText(F::MinSup, QStringLiteral("0"));
        setPartText(F::NoteAnimal, QString());
        setPartText(F::Race, QString());
        setPartText(F::ToilPref, QString());
        partFocusRequested(F::NomAnimal);
    } else if (listed) {
        setPartText(F::NomAnimal, shownText(part.animals.at(position).nomAnimal));
        part.knownAnimal = true;
        part.chosenAnimal = position;
    }
    partStateChanged();
    if (!listed)
        return nullptr;
    // The returned pointer points into m_part.animals and holds only until that list is replaced,
    // for instance by setAnimals.
    const AnimalInfo &animal = part.animals.at(position);
    // The breed by id and name, read later by chosenRaceId and breedUnsettled.
    part.breed = {shownText(animal.idRace), shownText(animal.nomRace)};
    const PartValues values = animalFieldValues(animal);
    for (const auto &[field, text] : values) {
        // The name was set above, or cleared for a new animal, so it is skipped here.
        if (field != F::NomAnimal)
            setPartText(field, text);
    }
    // What the user's edits of its fields are told from.
    partValuesLoaded(formValues(values));
    return &animal;
}

// ---- The breed field -------------------------------------------------------------

QList<RaceInfo> BookingPart::getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text)
{
    // Matching itself is done by breedsMatching; this wrapper reads no member state.
    return breedsMatching(races, text);
}

std::optional<RaceInfo> BookingPart::chosenRace() const
{
    // Only a text that raceValue resolves exactly gives a breed.
    return raceValue(partText(F::Race));
}

QString BookingPart::chosenRaceId() const
{
    return chosenBreedId(m_races, m_part.breed, partText(F::Race));
}

void BookingPart::onRacePicked(const RaceInfo &race)
{
    // Records the breed by id and French name without writing the field.
    m_part.breed = {shownText(race.idRace), shownText(race.nomRaceFr)};
}

void BookingPart::onRaceSubmitted()
{
    // On Enter the first matching breed is taken and its name written; an empty field with no
    // match raises no alert.
    const QList<RaceInfo> found = breedsMatching(m_races, partText(F::Race));
    if (found.isEmpty()) {
        if (!partText(F::Race).isEmpty())
            raceUnknown();
        return;
    }
    onRacePicked(found.first());
    setPartText(F::Race, m_part.breed.name);
}

void BookingPart::raceCommit()
{
    // Commits the breed written in the field: it resolves the text to one breed and loads that
    // breed's care services for the current groomer.
    const QString race = partText(F::Race);
    const std::optional<RaceInfo> value = raceValue(race);
    // The part is marked modified only once breeds are loaded, so a commit before they arrive
    // doesn't count as an edit.
    if (!m_races.isEmpty())
        setPartModified();
    // An empty breed drops the services but does not return, since the no-animal and no-match
    // checks below still apply.
    if (race.isEmpty())
        clearSoinsFields();
    // Without an animal name no services are loaded.
    if (partText(F::NomAnimal).isEmpty()) {
        clearSoinsFields();
        return;
    }
    if (!value) {
        // A name that fits several breeds waits for the user; validateClientPart flags it as
        // ambiguous.
        if (breedUnsettled(m_races, m_part.breed, race))
            return;
        const QList<RaceInfo> found = breedsMatching(m_races, race);
        if (found.isEmpty()) {
            // No alert before breeds load, since nothing could match yet.
            if (!race.isEmpty() && !m_races.isEmpty())
                raceUnknown();
            return;
        }
        // That breed itself, as Enter or a tap on its suggestion takes it:
        // its name may be another breed's too.
        onRacePicked(found.first());
        if (m_part.breed.name != race)
            setPartText(F::Race, m_part.breed.name); // commits that breed at once
        return;
    }
    onRacePicked(*value);
    // The breed's own name replaces the typed text.
    writePartText(F::Race, shownText(value->nomRaceFr));
    const QString idRace = shownText(value->idRace);
    // The services follow the current groomer id; getDataFillListSoinsByRace drops an answer that
    // a later call has overtaken.
    getDataFillListSoinsByRace(idRace, m_groomerId);
    breedCommitted(idRace);
}

void BookingPart::raceUnknown()
{
    partAlertRequested(QString(), QString::fromUtf8(ClientLookupRules::kRaceUnknown), QStringLiteral("fermer"));
    partFocusRequested(F::Race);
}

void BookingPart::loadBreeds()
{
    const FormLoad::Part part = partLoad().beginLoadPart();
    ServiceClient::instance().post(
        QStringLiteral("getRace.php"), {{QStringLiteral("license"), m_licenseKey}}, partContext(),
        [this, part](const ServiceAnswer &answer) {
            const std::optional<QList<RaceInfo>> races = FormLoad::loadedList<RaceInfo>(answer);
            // A failed or outdated part stops here, and m_races keeps its previous list.
            if (!partLoad().endLoadPart(part, races.has_value()) || !races)
                return;
            m_races = *races;
            // An animal chosen before the breeds arrived: its breed is
            // committed now, so that its care services load. This belongs
            // to the load, not to the user: the modified flag stays.
            if (m_races.isEmpty() || partText(F::Race).isEmpty() || partFocus() == F::Race || !m_soins.isEmpty())
                return;
            // The modified flag and m_loadChooses are saved and restored, so a commit made by the
            // load leaves both as they were.
            const bool modified = partModified();
            const bool chose = m_loadChooses;
            m_loadChooses = true;
            raceCommit();
            m_loadChooses = chose;
            setPartModified(modified);
        });
}

// ---- The care services -------------------------------------------------------------

void BookingPart::getDataFillListSoinsByRace(const QString &idRace, const QString &idToiletteur)
{
    // Each call bumps the counter, and an answer is kept only if no later call was made. Example:
    // breed A sends request 1 and breed B request 2; if A's answer arrives last, it sees 1 ≠ 2 and
    // is dropped, so B's services stay.
    const quint64 request = ++m_soinsRequest;
    const FormLoad::Part part = partLoad().beginLoadPart();
    ServiceClient::instance().post(
        QStringLiteral("getSoinsByRaceToiletteur.php"),
        {{QStringLiteral("license"), m_licenseKey},
         {QStringLiteral("idRace"), idRace},
         {QStringLiteral("idToiletteur"), idToiletteur}},
        partContext(), [this, request, part](const ServiceAnswer &answer) {
            // Only the services of the latest breed count: an older answer only ends its part.
            if (request != m_soinsRequest) {
                // A stale answer ends its part as succeeded, so it never fails the load.
                partLoad().endLoadPart(part, true);
                return;
            }
            const auto soins = FormLoad::loadedList<SoinsInfo>(answer);
            if (!partLoad().endLoadPart(part, soins.has_value()) || !soins)
                return;
            m_soins = *soins;
            m_soinsCodes = textsOf(m_soins, &SoinsInfo::codeDisplay);
            m_soinsLabels = soinsMenuLabels(m_soins);
            partStateChanged();
            // Shows the chosen service's label again if that service is in the new list.
            soinsListed();
        });
}

void BookingPart::soinsListed()
{
    // If m_soinsId isn't in the list, the Soins field keeps its text.
    if (const std::optional<int> position = soinsPosition(m_soins, m_soinsId))
        setPartText(F::Soins, m_soinsLabels.at(*position));
}

void BookingPart::onSelectSoins(int position)
{
    // Both lists are checked, since the labels are held apart from the services.
    if (position < 0 || position >= m_soins.size() || position >= m_soinsLabels.size())
        return;
    m_soinsId = shownText(m_soins.at(position).idSoins);
    setPartText(F::Soins, m_soinsLabels.at(position));
    soinsChosen();
    setPartModified();
}

void BookingPart::clearSoinsFields()
{
    // Services, codes, labels and the chosen id are emptied together, so none of them is left
    // referring to another breed's list.
    m_soinsCodes.clear();
    m_soinsLabels.clear();
    m_soins.clear();
    m_soinsId.clear();
    soinsCleared();
    setPartText(F::Soins, QString());
    partStateChanged();
}

// ---- The groomer ---------------------------------------------------------------

void BookingPart::onSelectToiletteuseId(const QString &id)
{
    // The groomer can't be changed once the form's load has failed.
    if (partLoad().isLoadFailed())
        return;
    const QString label = groomerLabelOf(m_groomerIds, m_groomerNames, id);
    // An id not in the list clears both id and label and marks the groomer unlisted, which
    // sendable refuses.
    setGroomer(label.isEmpty() ? QString() : id, label, !label.isEmpty());
    setPartModified();
    partStateChanged();
}

void BookingPart::setGroomer(const QString &id, const QString &label, bool listed)
{
    // m_groomerListed decides whether sendable lets the part go; the label is what the groomer
    // field shows.
    m_groomerId = id;
    m_groomerName = label;
    m_groomerListed = listed;
    setPartText(F::Toiletteur, label);
}

void BookingPart::setRecordGroomer(const RecordText &idToiletteur, const RecordText &prenomToiletteur,
                                   const QString &unlistedId)
{
    // A record's groomer that isn't in the list takes unlistedId as its id but stays unlisted, so
    // the part can't be sent until another groomer is picked.
    const RecordGroomer groomer = recordGroomer(m_groomerIds, m_groomerNames, idToiletteur, prenomToiletteur);
    setGroomer(groomer.id.value_or(unlistedId), groomer.label, groomer.id.has_value());
}

QString BookingPart::recordGroomerLabel(const RecordText &idToiletteur, const RecordText &prenomToiletteur) const
{
    return recordGroomer(m_groomerIds, m_groomerNames, idToiletteur, prenomToiletteur).label;
}

// ---- Validation ------------------------------------------------------------------

void BookingPart::validateClientPart(PartMessages &messages) const
{
    // The phones: at least one, each empty or of ten digits.
    const QString fixe = partText(F::TelMaison);
    const QString cell = partText(F::TelCell);
    // Each phone is checked with the other beside it. When both are empty, both are flagged with
    // kOnePhone. Otherwise only validateTel's ten-digit and bad-character answers are recorded.
    for (const auto &[field, own, other] : {std::tuple(F::TelMaison, fixe, cell), std::tuple(F::TelCell, cell, fixe)}) {
        if (own.isEmpty() && other.isEmpty()) {
            messages.insert(field, QString::fromUtf8(ClientLookupRules::kOnePhone));
            continue;
        }
        const QString answer = validateTel(own);
        if (answer == QString::fromUtf8(kTelNotTenDigits) || answer == QString::fromUtf8(kTelInvalidCharacters))
            messages.insert(field, answer);
    }
    for (const F field : {F::Prenom, F::Nom, F::NomAnimal}) {
        if (partText(field).isEmpty())
            messages.insert(field, QString::fromUtf8(kRequired));
    }
    const QString race = partText(F::Race);
    // An ambiguous breed name and a missing or inexact one get different messages.
    if (!race.isEmpty() && breedUnsettled(m_races, m_part.breed, race))
        messages.insert(F::Race, QString::fromUtf8(ClientLookupRules::kAmbiguousRace));
    else if (race.isEmpty() || !raceValue(race))
        messages.insert(F::Race, QString::fromUtf8(kRequired));
    // Checked only when the animal name itself passed. A name shared by several of this client's
    // animals, none of them chosen under that name, is ambiguous.
    if (!messages.contains(F::NomAnimal) && !ClientLookupRules::chosenAnimalId(m_part, partText(F::NomAnimal)))
        messages.insert(F::NomAnimal, QString::fromUtf8(kAmbiguousAnimal));
}

bool BookingPart::sendable(bool anyMessage, QString *refusal) const
{
    // The first failing reason wins: any field message gives kSaveError, otherwise an unlisted
    // groomer gives kUnknownGroomer. refusal may be null when only the answer is wanted.
    const char *reason = anyMessage ? kSaveError : !m_groomerListed ? kUnknownGroomer : nullptr;
    if (reason && refusal)
        *refusal = QString::fromUtf8(reason);
    return !reason;
}

void BookingPart::validateSoinsAndExtras(PartMessages &messages) const
{
    if (partText(F::Soins).isEmpty())
        messages.insert(F::Soins, QString::fromUtf8(kRequired));
    // An extra that holds no number is not sent.
    for (const F field : {F::PrixSup, F::MinSup}) {
        // An empty extra is required. Otherwise its text is checked against the field's rule,
        // which partNumberRule gives for both extras.
        if (partText(field).isEmpty())
            messages.insert(field, QString::fromUtf8(kRequired));
        else if (const QString message = numberFieldMessage(partText(field), *partNumberRule(field));
                 !message.isEmpty())
            messages.insert(field, message);
    }
}

// ---- The save's fields of the part ---------------------------------------------------

namespace {

std::pair<QString, QString> sent(const char *name, const QString &value)
{
    // The field names are plain ASCII literals, read as Latin-1.
    return {QString::fromLatin1(name), value};
}

} // namespace

FormFields BookingPart::animalFieldsSent() const
{
    // Expects a part that passed validateClientPart, whose checks rule out chosenAnimalId's
    // nullopt. An idAnimal of "0" marks an animal to be made, and takeMadeClientAndAnimal later
    // takes its new id.
    return {
        sent("idAnimal", *ClientLookupRules::chosenAnimalId(m_part, partText(F::NomAnimal))),
        sent("idRace", chosenRaceId()),
        sent("nomAnimal", partText(F::NomAnimal)),
        sent("noteAnimal", partText(F::NoteAnimal)),
    };
}

FormFields BookingPart::extraFieldsSent() const
{
    // Minutes go back to hours, the inverse of animalFieldValues: "90" is sent as 1.5. Both texts
    // are read as validateSoinsAndExtras accepted them.
    return {
        sent("soinsTempsExtra", numberText(*fieldNumber(partText(F::MinSup), kSignedMinutes) / 60)),
        sent("tarifExtra", *fieldNumberText(partText(F::PrixSup), kSignedMoney)),
    };
}

FormFields BookingPart::clientFieldsSent() const
{
    FormFields fields{
        sent("idClient", m_part.formClientId), sent("prenomClient", partText(F::Prenom)),
        sent("nomClient", partText(F::Nom)),   sent("telMaison", partText(F::TelMaison)),
        sent("telCell", partText(F::TelCell)), sent("noteClient", partText(F::Note1)),
    };
    for (const auto &[field, name] : {std::pair(F::Note2, "noteClient2"), std::pair(F::Note3, "noteClient3"),
                                      std::pair(F::Note4, "noteClient4")}) {
        // Notes 2 to 4 are sent only when the form holds those fields; otherwise they are left out
        // of the request.
        if (hasPartField(field))
            fields.append(sent(name, partText(field)));
    }
    fields.append(sent("courriel", partText(F::Courriel)));
    fields.append(sent("adresseDep", partText(F::Adresse)));
    fields.append(sent("idToiletteur", m_groomerId));
    return fields;
}

// ---- The merge of a save -----------------------------------------------------------

void BookingPart::writeStoredPartField(BookingField field, const QString &text,
                                       const std::optional<StoredChoice> &stored)
{
    // Writes one stored value back during a save's merge and keeps the part's side state in step
    // with the text.
    switch (field) {
    case F::Toiletteur:
        // Without a stored choice the groomer is left as it is.
        if (stored) {
            setRecordGroomer(stored->idToiletteur, stored->prenomToiletteur, QString());
            partStateChanged();
        }
        return;
    case F::NomAnimal:
        // The chosen animal's list entry is renamed too, so its menu shows the stored name. The id
        // comes from the stored animal read, or else from the stored choice.
        if (m_storedAnimal)
            ClientLookupRules::renameChosenAnimal(m_part, shownText(m_storedAnimal->idAnimal), text);
        else if (stored)
            ClientLookupRules::renameChosenAnimal(m_part, shownText(stored->idAnimal), text);
        setPartText(field, text);
        return;
    case F::TelMaison:
    case F::TelCell:
        // The client list holds the client as stored now: its phone, which
        // the phone field then reports, names the client held (not a new one).
        if (m_storedClient) {
            // The entry is replaced by id, or the stored client is appended if it isn't listed.
            bool listed = false;
            for (ClientInfo &client : m_clients) {
                if (client.idClient && m_storedClient->idClient && *client.idClient == *m_storedClient->idClient) {
                    client = *m_storedClient;
                    listed = true;
                }
            }
            if (!listed)
                m_clients.append(*m_storedClient);
        }
        setPartText(field, text);
        return;
    case F::Race:
        // The animal's breed as stored now, by its id: written as its load
        // writes it, without the commit of a breed the user picks.
        if (m_storedAnimal) {
            m_part.breed = {shownText(m_storedAnimal->idRace), shownText(m_storedAnimal->nomRace)};
            writePartText(field, text);
            return;
        }
        setPartText(field, text);
        return;
    case F::Soins:
        // The service as stored now, by its id.
        if (stored)
            m_soinsId = shownText(stored->idSoins);
        setPartText(field, text);
        return;
    default:
        setPartText(field, text);
        return;
    }
}

QString BookingPart::partFieldLabel(BookingField field, const ParamAppInfo &parameters)
{
    switch (field) {
    case F::TelMaison:
        return QStringLiteral("fixe");
    case F::TelCell:
        return QStringLiteral("cellulaire");
    case F::Prenom:
        return QStringLiteral("prénom");
    case F::Nom:
        return QStringLiteral("nom");
    case F::Adresse:
        return QStringLiteral("adresse");
    case F::Courriel:
        return QStringLiteral("courriel");
    case F::Note1:
        return shownText(parameters.labelNote1);
    case F::Note2:
        return shownText(parameters.labelNote2);
    case F::Note3:
        return shownText(parameters.labelNote3);
    case F::Note4:
        return shownText(parameters.labelNote4);
    case F::NomAnimal:
        return QStringLiteral("Nom animal");
    case F::PrixSup:
        return QStringLiteral("prix sup");
    case F::MinSup:
        return QStringLiteral("min. sup");
    case F::Race:
        return QStringLiteral("Race");
    case F::NoteAnimal:
        return QStringLiteral("Note animal");
    case F::Soins:
        return QStringLiteral("Soins");
    case F::Toiletteur:
        return QString::fromUtf8(kGroomerLabel);
    default:
        return QString();
    }
}

void BookingPart::takeMadeClientAndAnimal(const FormFields &sent, const QString &idClient, const QString &idAnimal,
                                          const QString &nomAnimal)
{
    auto sentField = [&sent](const char *name) {
        return formValue(sent, QString::fromLatin1(name)).value_or(QString());
    };
    // A missing sent field reads as empty, which counts as neither a new client nor a new animal.
    const bool newClient = sentField("idClient") == QLatin1String("0");
    // A sent idClient of "0" means the client was new: the part takes idClient and becomes a found
    // client.
    if (newClient) {
        m_part.formClientId = idClient;
        m_part.newClient = false;
        m_part.clientIconColour = ClientLookupRules::kFoundClientColour;
        setPartText(F::ClientHeader, QString::fromUtf8(kClientTrouve));
    }
    // For a new client, or a sent idAnimal of "0", the made animal joins the list and is chosen,
    // under the client id just set.
    if (newClient || sentField("idAnimal") == QLatin1String("0"))
        ClientLookupRules::takeMadeAnimal(m_part, m_part.formClientId, idAnimal, nomAnimal);
    partStateChanged();
}

// ---- The form's rules of the part ----------------------------------------------------

void BookingPart::partTextWritten(BookingField field)
{
    // A breed written while its field isn't focused commits at once; while it is focused, the
    // commit waits for focus to leave.
    if (field == F::Race && partFocus() != F::Race)
        raceCommit();
}

bool BookingPart::partEditModifies(BookingField field)
{
    // Search and breed edits don't mark the part modified; raceCommit marks it itself once breeds
    // are loaded.
    return field != F::ClientSearch && field != F::Race;
}

void BookingPart::partFocusChanged(BookingField field, bool hasFocus)
{
    const bool extra = field == F::PrixSup || field == F::MinSup;
    if (hasFocus) {
        // What an extra held when the user came to it: leaving it unchanged
        // computes nothing (a stored price or duration stays as stored).
        // Other fields take no note of the focus coming.
        if (extra)
            m_extraAtFocus = std::pair(field, partText(field));
        return;
    }
    switch (field) {
    case F::PrixSup:
    case F::MinSup: {
        const NumberRule rule = *partNumberRule(field);
        const QString shown = numberFieldText(partText(field), rule);
        // The extra counts as unchanged when the text at focus and the text now format to the same
        // shown text; only then is extraLeft skipped.
        const bool unchanged = m_extraAtFocus && m_extraAtFocus->first == field
                               && numberFieldText(m_extraAtFocus->second, rule) == shown;
        // What the extra now holds is what the next leave is told from (a
        // save formats the focused field as if it had left).
        m_extraAtFocus = std::pair(field, shown);
        setPartText(field, shown);
        if (!unchanged)
            extraLeft(field);
        break;
    }
    case F::Race:
        // Leaving the breed field commits it.
        raceCommit();
        break;
    default:
        break;
    }
}

std::optional<NumberRule> BookingPart::partNumberRule(BookingField field)
{
    // Only the two extras have a number rule; every other field gives nullopt.
    if (field == F::PrixSup)
        return kSignedMoney;
    if (field == F::MinSup)
        return kSignedMinutes;
    return std::nullopt;
}

// ---- Loads ----------------------------------------------------------------------

void BookingPart::loadStoredAnswer(const QString &script, const FormFields &fields,
                                   std::function<bool(const ServiceAnswer &)> take)
{
    // Posts a load script and hands its answer to take, whose result ends the load part.
    setPartLoading(true);
    const FormLoad::Part part = partLoad().beginLoadPart();
    ServiceClient::instance().post(script, fields, partContext(), [this, part, take](const ServiceAnswer &answer) {
        // An answer for an outdated load is dropped without touching the loading flag or the
        // state, which belong to the current load.
        if (!partLoad().isCurrentLoad(part))
            return;
        const bool taken = take(answer);
        partLoad().endLoadPart(part, taken);
        setPartLoading(false);
        // The loaded state is the baseline that later edits are measured from.
        setPartModified(false);
        partStateChanged();
    });
}

std::pair<QString, QString> BookingPart::wantedAnimal() const
{
    // The current choice (empty if none) and the typed name, used to choose the same animal again
    // in a reloaded list.
    return {ClientLookupRules::chosenAnimalIdOrNone(m_part), partText(F::NomAnimal)};
}

void BookingPart::getData_fillListAnimal(const QString &clientId, const QString &wantedId, const QString &wanted,
                                         bool openingLoad)
{
    // Loads clientId's animals, then chooses the one chosenAnimalPosition finds for wantedId or
    // wanted. Only an opening load begins a FormLoad part, resets the modified flag and may call
    // storedRecordShown, which runs once per setting of m_tellLoaded.
    setPartLoading(true);
    const quint64 request = ++m_animalRequest;
    const std::optional<FormLoad::Part> part =
        openingLoad ? std::optional(partLoad().beginLoadPart()) : std::nullopt;
    auto finish = [this, openingLoad] {
        if (openingLoad)
            setPartModified(false);
        setPartLoading(false);
        partStateChanged();
        // The stored record fills the form once its animal is chosen: what
        // the form then shows is what the user's edits are told from.
        if (openingLoad && m_tellLoaded && !partLoad().isLoadFailed()) {
            m_tellLoaded = false;
            storedRecordShown();
        }
    };
    // With no client the list is emptied locally and no request is made.
    if (clientId.isEmpty() || clientId == QLatin1String("0")) {
        ClientLookupRules::setAnimals(m_part, {});
        if (part)
            partLoad().endLoadPart(*part, true);
        finish();
        return;
    }
    ServiceClient::instance().post(
        QStringLiteral("getAnimalFromClientV1.php"),
        {{QStringLiteral("license"), m_licenseKey},
         {QStringLiteral("idClient"), clientId},
         {QStringLiteral("addNew"), QStringLiteral("1")}},
        partContext(), [this, clientId, wantedId, wanted, finish, request, part](const ServiceAnswer &answer) {
            // A newer load is out: it decides, and ends the wait. A list
            // that comes after it, or for a client the part no longer holds,
            // is dropped, so that a save never pairs one client with
            // another's animal.
            if (request != m_animalRequest) {
                // A stale answer ends its part and returns without finish; the newer load clears
                // the loading flag.
                if (part)
                    partLoad().endLoadPart(*part, true);
                return;
            }
            std::optional<QList<AnimalInfo>> animals = FormLoad::loadedList<AnimalInfo>(answer);
            // A failed opening part stops here, without finish.
            if (part && !partLoad().endLoadPart(*part, animals.has_value()))
                return;
            // A list for a client the part no longer holds is not applied, but the load still
            // finishes.
            if (clientId != m_part.formClientId)
                animals.reset();
            if (animals) {
                ClientLookupRules::setAnimals(m_part, *animals);
                if (const std::optional<int> chosen = chosenAnimalPosition(m_part.animals, wantedId, wanted)) {
                    // The opening's animal is the record's choice, not the user's.
                    const bool chose = m_loadChooses;
                    // m_loadChooses is true during the choice only for opening loads, then
                    // restored.
                    m_loadChooses = part.has_value();
                    onSelectAnimal(*chosen);
                    m_loadChooses = chose;
                }
            }
            finish();
        });
}
