#pragma once

// The client part of the appointment editor and of the waiting-list entry
// editor, without its widgets: the client the form holds (found or new), the
// client list it looks clients up in, the client fields' lookup by last name
// and by phone with its namesake rule, the fill of the client fields from a
// found client, their clearing, the swap of the phones, the found client's
// animals with their load, the breed field ("Race": the breeds' load, its
// suggestions, its commit), the validation of these fields, and the groomer
// the record is for (the app bar's groomer menu).
//
// An editor model derives from ClientPartModel<Model, Fields> instead of
// EditorForm<Fields>: its Fields declare the client fields (ClientHeader,
// ClientSearch, TelMaison, TelCell, Prenom, Nom, Adresse, Courriel, Note1, and
// Note2 to Note4 where the form has them) and the animal fields of
// ClientLookupRules; the model declares the signals stateChanged(),
// focusRequested(Field) and alertRequested(title, message, button), and
// onSelectAnimal(int), soins() and clearSoinsFields(). It answers the few
// questions on which the editors differ through the hooks below.
//
// The client part writes no record of its own: the editor's save sends its
// fields with the rest of the form, through the one save road.

#include "app/editorForm.h"
#include "appointments/clientLookup.h"
#include "appointments/clientLookupRules.h"
#include "records/animalInfo.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/toiletteurInfo.h"
#include "service/formCodec.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Whether the client part holds that client already, found and filled.
bool holdsClient(const ClientLookupRules::ClientPartState &part, const ClientInfo &client);

// The message under a client field that reported no client: for the client
// search (`bySearch`), a last name that several of `clients` bear; for a phone,
// ten digits of several clients (`byPhone`, those its text finds) none of which
// the part holds. "" otherwise.
QString clientNamesakeMessage(const ClientLookupRules::ClientPartState &part, const QList<ClientInfo> &clients,
                              bool bySearch, const QList<ClientInfo> &byPhone, const QString &text);

template<class Model, class Fields>
class ClientPartModel : public EditorForm<Fields>
{
public:
    using Field = typename Fields::Field;

    // `groomerNames` and `groomerIds`: the groomer menu's parallel lists;
    // `groomerId`: the groomer the record is for until its load says.
    ClientPartModel(const QString &licenseKey, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                    const QStringList &groomerIds, const QString &groomerId, QObject *parent)
        : EditorForm<Fields>(parent)
        , m_licenseKey(licenseKey)
        , m_clients(clients)
        , m_groomerId(groomerId)
        , m_groomerNames(groomerNames)
        , m_groomerIds(groomerIds)
    {
    }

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
    // Whether the client fields look clients up (the client search, the
    // phones' suggestions and the phone rule): a new record's do.
    virtual bool looksUpClients() const = 0;
    // The clients that match the text, in list order: by phone (where the
    // client fields look clients up) on "telMaison" or "telCell", else on the
    // names, animals and notes.
    QList<ClientInfo> getFilteredListClientInfo(const QList<ClientInfo> &clients, const QString &text,
                                                bool byPhone) const
    {
        if (byPhone && !looksUpClients())
            return {};
        return clientsMatching(clients, text, byPhone);
    }
    // The conversion of the client fields: the client whose folded last name is
    // the folded text, or none.
    std::optional<ClientInfo> clientValue(const QString &text) const { return clientByLastName(m_clients, text); }

    // The message under a client field (the client search, "fixe" or
    // "cellulaire") that reported `client`: with no client, a last name that
    // several clients bear, or ten digits of several clients none of which the
    // part holds, wait for a choice in the list. "" otherwise.
    QString namesakeMessage(Field field, const std::optional<ClientInfo> &client) const
    {
        if (client)
            return QString();
        const QString text = this->text(field);
        const bool bySearch = field == Field::ClientSearch;
        return clientNamesakeMessage(m_part, m_clients, bySearch,
                                     bySearch ? QList<ClientInfo>() : getFilteredListClientInfo(m_clients, text, true),
                                     text);
    }

    // ---- Fill and clear ---------------------------------------------------
    // A client found fills the client part: the header, the client's id, its
    // phones, names, address, e-mail and notes, then the client's animals are
    // loaded. No client only makes the part new (its texts stay as typed).
    // `openingLoad`: the fill of an opening load path, whose writes are no
    // change of the form; a lookup of the user's is one.
    void fillClientFieldsByClientInfo(const std::optional<ClientInfo> &client, bool openingLoad = false)
    {
        if (!client) {
            m_part.newClient = true;
            m_part.clientIconColour = ClientLookupRules::kNewClientColour;
            this->setText(Field::ClientHeader, QString::fromUtf8(kNouveauClient));
            Q_EMIT self().stateChanged();
            return;
        }
        m_part.newClient = false;
        m_part.clientIconColour = ClientLookupRules::kFoundClientColour;
        this->setText(Field::ClientHeader, QString::fromUtf8(kClientTrouve));
        this->setText(Field::ClientSearch, QString());
        m_part.formClientId = shownText(client->idClient);
        const QList<std::pair<int, QString>> values = clientValues(*client);
        for (const auto &[field, text] : values)
            this->setText(Field(field), text);
        // What the user's edits of the client's fields are told from.
        Q_EMIT self().partLoaded(values);
        Q_EMIT self().stateChanged();
        const auto [wantedId, wanted] = wantedAnimal();
        getData_fillListAnimal(m_part.formClientId, wantedId, wanted, openingLoad);
    }

    // The form's texts of a found client's fields, as its fill writes them. The
    // merge of a save reads the client as stored now through it.
    static QList<std::pair<int, QString>> clientValues(const ClientInfo &client)
    {
        QList<std::pair<int, QString>> values{
            {int(Field::TelMaison), shownText(client.telMaison)}, {int(Field::TelCell), shownText(client.telCell)},
            {int(Field::Prenom), shownText(client.prenomClient)}, {int(Field::Nom), shownText(client.nomClient)},
            {int(Field::Adresse), shownText(client.adresseDep)},  {int(Field::Courriel), shownText(client.courriel)},
            {int(Field::Note1), shownText(client.note)},
        };
        if constexpr (kHasMoreNotes) {
            values.append({int(Field::Note2), shownText(client.note2)});
            values.append({int(Field::Note3), shownText(client.note3)});
            values.append({int(Field::Note4), shownText(client.note4)});
        }
        return values;
    }

    // Whether a field is one that a found client fills.
    static bool isClientField(Field field)
    {
        for (const auto &value : clientValues(ClientInfo()))
            if (value.first == int(field))
                return true;
        return false;
    }

    // An animal of the client's list chosen (ClientLookupRules::selectAnimal):
    // what the user's edits of its fields are told from.
    void animalFilled(const AnimalInfo *animal)
    {
        if (animal)
            Q_EMIT self().partLoaded(ClientLookupRules::animalValues<Model>(*animal));
    }

    // Whether the form holds a found client: a creation for it carries the
    // fields of stored records, and reads them again before it goes.
    bool holdsFoundClient() const
    {
        return !m_part.formClientId.isEmpty() && m_part.formClientId != QLatin1String("0");
    }

    // The records of the client part as they are stored now, laid over
    // `values` (the editor's own record as stored now, if any): the client the
    // form holds and its chosen animal, each read again ("getClientById.php",
    // "getAnimalById.php"). One that is no longer on file leaves `values` as
    // they are; a read that fails fails the whole.
    void readPartRecords(QObject *context, const QList<std::pair<int, QString>> &values,
                         std::function<void(const StoredRecord &)> done)
    {
        m_storedAnimal.reset();
        m_storedClient.reset();
        const QString clientId = m_part.formClientId;
        const QString animalId = ClientLookupRules::chosenAnimalIdOrNone(m_part);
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
            if (animalId.isEmpty() || animalId == QLatin1String("0")) {
                done({StoredRecord::State::Found, values, {}});
                return;
            }
            readStoredThen<AnimalInfo>(
                QStringLiteral("getAnimalById.php"),
                {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAnimal"), animalId}}, context, done,
                [this, values, overlay, done](const std::optional<AnimalInfo> &animal) {
                    QList<std::pair<int, QString>> merged = values;
                    if (animal) {
                        m_storedAnimal = animal;
                        overlay(merged, ClientLookupRules::animalValues<Model>(*animal));
                    }
                    done({StoredRecord::State::Found, merged, {}});
                });
        };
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
                    overlay(merged, clientValues(*client));
                readAnimal(merged);
            });
    }

    // The client part back to a new client with no id, its animal part
    // emptied; with `empty`, the client texts emptied too.
    void clearClientFields(bool empty)
    {
        if (empty) {
            for (const Field field : {Field::ClientSearch, Field::TelMaison, Field::TelCell, Field::Prenom, Field::Nom,
                                      Field::Adresse, Field::Courriel, Field::Note1})
                this->setText(field, QString());
            if constexpr (kHasMoreNotes) {
                for (const Field field : {Field::Note2, Field::Note3, Field::Note4})
                    this->setText(field, QString());
            }
            m_part.newClient = true;
        }
        m_part.formClientId = QStringLiteral("0");
        m_part.clientIconColour = ClientLookupRules::kNewClientColour;
        this->setText(Field::ClientHeader, QString::fromUtf8(kNouveauClient));
        clearAnimalFields();
        Q_EMIT self().stateChanged();
    }

    // The animal part emptied: no animals listed, no name, note or breed, no extras.
    void clearAnimalFields()
    {
        ClientLookupRules::clearAnimalPart(self(), m_part);
        Q_EMIT self().stateChanged();
    }

    // ---- The client fields' reports -----------------------------------------
    // The client search field reported a value: a client fills the part.
    void onClientSearchReported(const std::optional<ClientInfo> &client)
    {
        if (client)
            fillClientFieldsByClientInfo(client);
    }

    // Enter in the client search field: its first client, or an emptied client
    // part. A last name that several clients bear fills nothing, as leaving the
    // field does: the user chooses among them in the list.
    void onClientSearchSubmitted()
    {
        const QString text = this->text(Field::ClientSearch);
        if (!namesakeMessage(Field::ClientSearch, clientValue(text)).isEmpty())
            return;
        const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, text, false);
        if (found.isEmpty())
            clearClientFields(true);
        else
            fillClientFieldsByClientInfo(found.first());
    }

    // The phone rule: a phone field reported its value (a picked client, or
    // its text): ten digits of exactly one client fill that client, of none
    // make the client new, of several fill nothing (the user chooses in the
    // list). The fill's own writes into the phones report the client just
    // filled: it is not filled again.
    void onPhoneReported(Field field, const std::optional<ClientInfo> &client)
    {
        this->setModified();
        if (client) {
            if (!holdsClient(m_part, *client))
                fillClientFieldsByClientInfo(client);
            return;
        }
        const QString phone = this->text(field);
        // A phone of the held client as read again before a save (the merge
        // wrote it as stored now) is that client's, whatever the older list says.
        if (m_storedClient && holdsClient(m_part, *m_storedClient)
            && (phone == shownText(m_storedClient->telMaison) || phone == shownText(m_storedClient->telCell)))
            return;
        const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, phone, true);
        if (phone.size() == 10 && found.size() == 1) {
            if (!holdsClient(m_part, found.first()))
                fillClientFieldsByClientInfo(found.first());
        } else if (found.isEmpty() && phone.size() == 10) {
            clearClientFields(false);
            Q_EMIT self().focusRequested(Field::Prenom);
        }
    }

    // Enter in a phone field: its first client; ten digits of none in "fixe"
    // make the client new. Ten digits of several clients fill nothing, as
    // leaving the field does: the part keeps the one it holds, or the user
    // chooses in the list.
    void onPhoneSubmitted(Field field)
    {
        this->setModified();
        const QString phone = this->text(field);
        const QList<ClientInfo> found = getFilteredListClientInfo(m_clients, phone, true);
        if (phone.size() == 10 && found.size() > 1)
            return;
        if (!found.isEmpty()) {
            fillClientFieldsByClientInfo(found.first());
        } else if (field == Field::TelMaison && phone.size() == 10) {
            clearClientFields(false);
            Q_EMIT self().focusRequested(Field::Prenom);
        }
    }

    // "Inverser les numéros de téléphone".
    void swapPhones()
    {
        const QString fixe = this->text(Field::TelMaison);
        this->setText(Field::TelMaison, this->text(Field::TelCell));
        this->setText(Field::TelCell, fixe);
        this->setModified();
    }

    // ---- The breed field ("Race") ------------------------------------------
    const QList<RaceInfo> &races() const { return m_races; }
    // The breeds whose folded French name contains the folded text, in list order.
    static QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text)
    {
        return breedsMatching(races, text);
    }
    // The breed field's conversion: the breed chosen in the list while its
    // name stands, else the one breed whose folded French name is the folded
    // text, or none.
    std::optional<RaceInfo> raceValue(const QString &text) const { return chosenBreed(m_races, m_part.breed, text); }
    // The breed "Race" holds, as its conversion gives it, and its id as the
    // save sends it ("-1" for none).
    std::optional<RaceInfo> chosenRace() const { return raceValue(this->text(Field::Race)); }
    QString chosenRaceId() const { return chosenBreedId(m_races, m_part.breed, this->text(Field::Race)); }
    // A breed picked in the suggestions of "Race" (before its text comes in).
    // It is the one the field holds while it shows its name.
    void onRacePicked(const RaceInfo &race) { m_part.breed = {shownText(race.idRace), shownText(race.nomRaceFr)}; }
    // Enter in "Race".
    // The first breed that contains the text, taken as a tap on its suggestion
    // would take it (that breed, not only its name, which another breed may
    // bear), or the alert.
    void onRaceSubmitted()
    {
        const QList<RaceInfo> found = breedsMatching(m_races, this->text(Field::Race));
        if (found.isEmpty()) {
            if (!this->text(Field::Race).isEmpty())
                raceUnknown();
            return;
        }
        onRacePicked(found.first());
        this->setText(Field::Race, m_part.breed.name);
    }

    // ---- The groomer -------------------------------------------------------
    QString groomerName() const { return m_groomerName; }
    QString groomerId() const { return m_groomerId; }
    QStringList groomerNames() const { return m_groomerNames; }
    QStringList groomerIds() const { return m_groomerIds; }

    // The app bar's groomer menu chose the groomer of that id. Nothing of the
    // form is chosen while its record did not load; the groomer is saved with
    // the record, so leaving asks before dropping the choice.
    void onSelectToiletteuseId(const QString &id)
    {
        if (this->isLoadFailed())
            return;
        const QString label = groomerLabelOf(m_groomerIds, m_groomerNames, id);
        setGroomer(label.isEmpty() ? QString() : id, label, !label.isEmpty());
        this->setModified();
        Q_EMIT self().stateChanged();
    }

    // ---- Validation ------------------------------------------------------
    // The messages of the client part's fields: the phones, the names and the
    // animal's name required, the breed required and settled, the animal
    // named settled among the client's.
    void validateClientPart(QHash<Field, QString> &messages) const
    {
        ClientLookupRules::validatePhones(self(), messages);
        for (const Field field : {Field::Prenom, Field::Nom, Field::NomAnimal}) {
            if (this->text(field).isEmpty())
                messages.insert(field, QString::fromUtf8(kRequired));
        }
        const QString race = this->text(Field::Race);
        if (!race.isEmpty() && breedUnsettled(m_races, m_part.breed, race))
            messages.insert(Field::Race, QString::fromUtf8(ClientLookupRules::kAmbiguousRace));
        else if (race.isEmpty() || !raceValue(race))
            messages.insert(Field::Race, QString::fromUtf8(kRequired));
        if (!messages.contains(Field::NomAnimal) && !ClientLookupRules::chosenAnimalId(m_part, this->text(Field::NomAnimal)))
            messages.insert(Field::NomAnimal, QString::fromUtf8(kAmbiguousAnimal));
    }

    // Whether the form can be sent as it stands: no message under a field
    // (`found`, the validators'), and a groomer that the menu listed, never one
    // found by its name; otherwise the reason goes to `refusal`.
    bool sendable(const QHash<Field, QString> &found, QString *refusal) const
    {
        const char *reason = !found.isEmpty() ? kSaveError : !m_groomerListed ? kUnknownGroomer : nullptr;
        if (reason && refusal)
            *refusal = QString::fromUtf8(reason);
        return !reason;
    }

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

protected:
    // ---- What the editor answers ------------------------------------------
    // The animal (its id and its name) to choose in the list of a client just
    // found: by default the one chosen, else the name typed.
    virtual std::pair<QString, QString> wantedAnimal() const
    {
        return {ClientLookupRules::chosenAnimalIdOrNone(m_part), this->text(Field::NomAnimal)};
    }
    // The stored record filled the form and its animals are in: its values go
    // out to the save road (SaveRoad::recordLoaded), once.
    virtual void storedRecordShown() = 0;
    // A breed was committed in "Race" (its name now written there): the
    // editor's own step, such as the load of that breed's care services.
    virtual void breedCommitted(const QString &idRace) = 0;

    // The form's rules of the client part: "Race" commits its breed whenever
    // its text changes while it does not have the focus (an editor's
    // focusChanged commits it when it loses the focus); the client search and
    // "Race" do not modify the form by themselves.
    void textWritten(Field field) override
    {
        if (field == Field::Race && this->focusedField() != Field::Race)
            raceCommit();
    }
    bool editModifies(Field field) const override { return field != Field::ClientSearch && field != Field::Race; }
    // "Race" commits its breed when it loses the focus; the extras ("prix sup",
    // "min. sup") are formatted when they lose the focus, then go to
    // extraLeft. A number left holding none stays as typed, for the save to
    // refuse. An editor with more fields handles them and hands the others here.
    void focusChanged(Field field, bool hasFocus) override
    {
        if (hasFocus)
            return;
        switch (field) {
        case Field::PrixSup:
        case Field::MinSup:
            this->setText(field, numberFieldText(this->text(field), *numberRule(field)));
            extraLeft(field);
            break;
        case Field::Race:
            raceCommit();
            break;
        default:
            break;
        }
    }
    // An extra lost the focus, formatted: the editor's own step.
    virtual void extraLeft(Field) {}
    // The kind of a number field: the extras here, an editor's own number
    // fields in its override; nothing for the other fields.
    virtual std::optional<NumberRule> numberRule(Field field) const
    {
        if (field == Field::PrixSup)
            return kSignedMoney;
        if (field == Field::MinSup)
            return kSignedMinutes;
        return std::nullopt;
    }
    // An empty, unreadable or out-of-range number stays as typed, for its
    // validator to refuse: formatting would turn it into "0.00" or "0".
    bool formatsInPlace(Field field) const override
    {
        const std::optional<NumberRule> rule = numberRule(field);
        return !rule || holdsNumber(this->text(field), *rule);
    }

    // The merge takes the stored value of a field into the form (`stored`: the
    // record as read again): the groomer by its stored id, the animal's name
    // as the same animal renamed, never taken for a new one; the other fields
    // as their text.
    template<class Stored>
    void writeStoredPartField(Field field, const QString &text, const std::optional<Stored> &stored)
    {
        switch (field) {
        case Field::Toiletteur:
            if (stored) {
                setRecordGroomer(stored->idToiletteur, stored->prenomToiletteur, QString());
                Q_EMIT self().stateChanged();
            }
            return;
        case Field::NomAnimal:
            if (m_storedAnimal)
                ClientLookupRules::renameChosenAnimal(m_part, shownText(m_storedAnimal->idAnimal), text);
            else if (stored)
                ClientLookupRules::renameChosenAnimal(m_part, shownText(stored->idAnimal), text);
            this->setText(field, text);
            return;
        case Field::TelMaison:
        case Field::TelCell:
            // The client list holds the client as stored now: its phone, which
            // the phone field then reports, names the client held (not a new one).
            if (m_storedClient) {
                for (ClientInfo &listed : m_clients) {
                    if (listed.idClient && m_storedClient->idClient && *listed.idClient == *m_storedClient->idClient)
                        listed = *m_storedClient;
                }
            }
            this->setText(field, text);
            return;
        case Field::Race:
            // The animal's breed as stored now, by its id: written as its load
            // writes it, without the commit of a breed the user picks.
            if (m_storedAnimal) {
                m_part.breed = {shownText(m_storedAnimal->idRace), shownText(m_storedAnimal->nomRace)};
                this->writeText(field, text);
                return;
            }
            this->setText(field, text);
            return;
        default:
            this->setText(field, text);
            return;
        }
    }
    // A field's label as the merge question names it, for the client part's
    // fields (the notes by the salon's names for them); "" for the others.
    static QString partFieldLabel(Field field, const ParamAppInfo &parameters)
    {
        switch (field) {
        case Field::TelMaison:
            return QStringLiteral("fixe");
        case Field::TelCell:
            return QStringLiteral("cellulaire");
        case Field::Prenom:
            return QStringLiteral("prénom");
        case Field::Nom:
            return QStringLiteral("nom");
        case Field::Adresse:
            return QStringLiteral("adresse");
        case Field::Courriel:
            return QStringLiteral("courriel");
        case Field::Note1:
            return shownText(parameters.labelNote1);
        case Field::NomAnimal:
            return QStringLiteral("Nom animal");
        case Field::PrixSup:
            return QStringLiteral("prix sup");
        case Field::MinSup:
            return QStringLiteral("min. sup");
        case Field::Race:
            return QStringLiteral("Race");
        case Field::NoteAnimal:
            return QStringLiteral("Note animal");
        case Field::Toiletteur:
            return QString::fromUtf8(kGroomerLabel);
        default:
            break;
        }
        if constexpr (kHasMoreNotes) {
            if (field == Field::Note2)
                return shownText(parameters.labelNote2);
            if (field == Field::Note3)
                return shownText(parameters.labelNote3);
            if (field == Field::Note4)
                return shownText(parameters.labelNote4);
        }
        return QString();
    }

    // The groomer the record is for, by its id, shown by its label in the app
    // bar; `listed`: the id is one the menu lists.
    void setGroomer(const QString &id, const QString &label, bool listed)
    {
        m_groomerId = id;
        m_groomerName = label;
        m_groomerListed = listed;
        this->setText(Field::Toiletteur, label);
    }
    // The groomer a record names (see recordGroomer): by its id where the menu
    // lists it, else by the record's first name with `unlistedId`.
    void setRecordGroomer(const RecordText &idToiletteur, const RecordText &prenomToiletteur, const QString &unlistedId)
    {
        const RecordGroomer groomer = recordGroomer(m_groomerIds, m_groomerNames, idToiletteur, prenomToiletteur);
        setGroomer(groomer.id.value_or(unlistedId), groomer.label, groomer.id.has_value());
    }
    // The groomer's label that a record's load writes.
    QString recordGroomerLabel(const RecordText &idToiletteur, const RecordText &prenomToiletteur) const
    {
        return recordGroomer(m_groomerIds, m_groomerNames, idToiletteur, prenomToiletteur).label;
    }

    // The breed commit: "Race" reported its text. An empty breed or animal name
    // empties the care services; a text of no breed takes the first breed that
    // contains it (that breed, not only its name), or alerts "Race inexistante"
    // (not while the breeds are not in); a name several breeds bear waits for a
    // choice in the list; the breed chosen is written in full and goes to the
    // editor's own step (breedCommitted).
    void raceCommit()
    {
        const QString race = this->text(Field::Race);
        const std::optional<RaceInfo> value = raceValue(race);
        if (!m_races.isEmpty())
            this->setModified();
        if (race.isEmpty())
            self().clearSoinsFields();
        if (this->text(Field::NomAnimal).isEmpty()) {
            self().clearSoinsFields();
            return;
        }
        if (!value) {
            if (breedUnsettled(m_races, m_part.breed, race))
                return;
            const QList<RaceInfo> found = breedsMatching(m_races, race);
            if (found.isEmpty()) {
                if (!race.isEmpty() && !m_races.isEmpty())
                    raceUnknown();
                return;
            }
            // That breed itself, as Enter or a tap on its suggestion takes it:
            // its name may be another breed's too.
            onRacePicked(found.first());
            if (m_part.breed.name != race)
                this->setText(Field::Race, m_part.breed.name); // commits that breed at once
            return;
        }
        onRacePicked(*value);
        this->writeText(Field::Race, shownText(value->nomRaceFr));
        breedCommitted(shownText(value->idRace));
    }

    // "Race inexistante", and the focus back in "Race".
    void raceUnknown()
    {
        Q_EMIT self().alertRequested(QString(), QString::fromUtf8(ClientLookupRules::kRaceUnknown),
                                     QStringLiteral("fermer"));
        Q_EMIT self().focusRequested(Field::Race);
    }

    // Loads the breeds ("getRace.php"), a part of the editor's load; an
    // animal's breed shown before they came in is committed then.
    void loadBreeds()
    {
        const FormLoad::Part part = this->beginLoadPart();
        ServiceClient::instance().post(
            QStringLiteral("getRace.php"), {{QStringLiteral("license"), m_licenseKey}}, this,
            [this, part](const ServiceAnswer &answer) {
                const std::optional<QList<RaceInfo>> races = FormLoad::loadedList<RaceInfo>(answer);
                if (!this->endLoadPart(part, races.has_value()) || !races)
                    return;
                m_races = *races;
                // An animal chosen before the breeds arrived: its breed is
                // committed now, so that its care services load. This belongs
                // to the load, not to the user: the modified flag stays.
                if (m_races.isEmpty() || this->text(Field::Race).isEmpty() || this->focusedField() == Field::Race
                    || !self().soins().isEmpty())
                    return;
                const bool modified = this->isModified();
                const bool chose = m_loadChooses;
                m_loadChooses = true;
                raceCommit();
                m_loadChooses = chose;
                this->setModified(modified);
            });
    }

    // Loads the client's animals (the service's list, with its new-animal
    // entry) and chooses the wanted one, by its id, else by its name. The
    // animals of the opening's client (`openingLoad`) are a part of the load:
    // without them the record's animal would be saved as a new one; and only
    // that load counts its writes as no change of the form.
    void getData_fillListAnimal(const QString &clientId, const QString &wantedId, const QString &wanted, bool openingLoad)
    {
        this->setLoading(true);
        const quint64 request = ++m_animalRequest;
        const std::optional<FormLoad::Part> part =
            openingLoad ? std::optional(this->beginLoadPart()) : std::nullopt;
        auto finish = [this, openingLoad] {
            if (openingLoad)
                this->setModified(false);
            this->setLoading(false);
            Q_EMIT self().stateChanged();
            // The stored record fills the form once its animal is chosen: what
            // the form then shows is what the user's edits are told from.
            if (openingLoad && m_tellLoaded && !this->isLoadFailed()) {
                m_tellLoaded = false;
                storedRecordShown();
            }
        };
        if (clientId.isEmpty() || clientId == QLatin1String("0")) {
            ClientLookupRules::setAnimals(m_part, {});
            if (part)
                this->endLoadPart(*part, true);
            finish();
            return;
        }
        ServiceClient::instance().post(
            QStringLiteral("getAnimalFromClientV1.php"),
            {{QStringLiteral("license"), m_licenseKey},
             {QStringLiteral("idClient"), clientId},
             {QStringLiteral("addNew"), QStringLiteral("1")}},
            this, [this, clientId, wantedId, wanted, finish, request, part](const ServiceAnswer &answer) {
                // A newer load is out: it decides, and ends the wait. A list
                // that comes after it, or for a client the part no longer holds,
                // is dropped, so that a save never pairs one client with
                // another's animal.
                if (request != m_animalRequest) {
                    if (part)
                        this->endLoadPart(*part, true);
                    return;
                }
                std::optional<QList<AnimalInfo>> animals = FormLoad::loadedList<AnimalInfo>(answer);
                if (part && !this->endLoadPart(*part, animals.has_value()))
                    return;
                if (clientId != m_part.formClientId)
                    animals.reset();
                if (animals) {
                    ClientLookupRules::setAnimals(m_part, *animals);
                    if (const std::optional<int> chosen = chosenAnimalPosition(m_part.animals, wantedId, wanted)) {
                        // The opening's animal is the record's choice, not the user's.
                        const bool chose = m_loadChooses;
                        m_loadChooses = part.has_value();
                        self().onSelectAnimal(*chosen);
                        m_loadChooses = chose;
                    }
                }
                finish();
            });
    }

    // What a creation of unknown outcome made beside its record, found made:
    // the client and the animal it was sent to make ("idClient" or "idAnimal"
    // "0"), which the next save names instead of making them again. The form's
    // texts stay as typed.
    void takeMadeClientAndAnimal(const FormFields &sent, const QString &idClient, const QString &idAnimal,
                                 const QString &nomAnimal)
    {
        auto sentField = [&sent](const char *name) {
            return formValue(sent, QString::fromLatin1(name)).value_or(QString());
        };
        const bool newClient = sentField("idClient") == QLatin1String("0");
        if (newClient) {
            m_part.formClientId = idClient;
            m_part.newClient = false;
            m_part.clientIconColour = ClientLookupRules::kFoundClientColour;
            this->setText(Field::ClientHeader, QString::fromUtf8(kClientTrouve));
        }
        if (newClient || sentField("idAnimal") == QLatin1String("0"))
            ClientLookupRules::takeMadeAnimal(m_part, m_part.formClientId, idAnimal, nomAnimal);
        Q_EMIT self().stateChanged();
    }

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

private:
    static constexpr bool kHasMoreNotes = requires { Field::Note2; };

    Model &self() { return static_cast<Model &>(*this); }
    const Model &self() const { return static_cast<const Model &>(*this); }

    quint64 m_animalRequest = 0;
};
