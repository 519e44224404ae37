#include "clients/attenteModel.h"

#include "appointments/clientLookup.h"
#include "appointments/clientLookupRules.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

#include <cmath>

using Field = AttenteModel::Field;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

AttenteModel::AttenteModel(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                           const QStringList &groomerIds, const QString &idToiletteur,
                           const QString & /*sessionGroomerId*/, const QString &licenseKey,
                           const ParamAppInfo &parameters, QObject *parent)
    : EditorForm(parent)
    , m_idAttente(idAttente)
    , m_licenseKey(licenseKey)
    , m_groomerId(idToiletteur)
    , m_groomerNames(groomerNames)
    , m_groomerIds(groomerIds)
    , m_parameters(parameters)
    , m_clients(clients)
{
}

// ---- Fields --------------------------------------------------------------

void AttenteModel::textWritten(Field field)
{
    if (field == Field::Race && focusedField() != Field::Race)
        raceCommit();
}

bool AttenteModel::editModifies(Field field) const
{
    return field != Field::ClientSearch && field != Field::Race;
}

void AttenteModel::focusChanged(Field field, bool hasFocus)
{
    if (hasFocus)
        return;
    switch (field) {
    case Field::PrixSup: // onTarifExtraFocusChanged
        setText(Field::PrixSup, numberFieldText(text(Field::PrixSup), kSignedMoney));
        break;
    case Field::MinSup: // onTempsExtraFocusChanged
        setText(Field::MinSup, numberFieldText(text(Field::MinSup), kSignedMinutes));
        break;
    case Field::Race:
        raceCommit();
        break;
    default:
        break;
    }
}

bool AttenteModel::formatsInPlace(Field field) const
{
    // An empty, unreadable or out-of-range number stays as typed, for its
    // validator to refuse: formatting would turn it into "0.00" or "0".
    const std::optional<NumberRule> rule = numberRule(field);
    return !rule || holdsNumber(text(field), *rule);
}

std::optional<NumberRule> AttenteModel::numberRule(Field field)
{
    if (field == Field::PrixSup)
        return kSignedMoney;
    if (field == Field::MinSup)
        return kSignedMinutes;
    return std::nullopt;
}

// ---- Opening -------------------------------------------------------------

void AttenteModel::initState()
{
    setLoading(true);
    m_groomerName = groomerLabelOf(m_groomerIds, m_groomerNames, m_groomerId);
    m_groomerListed = !m_groomerName.isEmpty();
    setText(Field::ClientHeader, s(kInfoClient));
    setText(Field::AnimalHeader, s(kInfoAnimal));

    // The breeds first, so that the entry's animal usually finds them.
    beginLoad();
    getData_fillListRace(m_licenseKey);
    if (isNewEntry())
        _fetchDataClientInfo();
    setLoading(false);

    if (isNewEntry()) {
        setText(Field::TelCell, QString());
        setText(Field::Nom, QString());
        setText(Field::Prenom, QString());
    } else {
        fillInfoAttente();
    }
    Q_EMIT stateChanged();
}

void AttenteModel::loadAttente()
{
    beginLoad();
    getData_fillListRace(m_licenseKey);
    if (!isNewEntry())
        fillInfoAttente();
}

void AttenteModel::onSelectToiletteuseId(const QString &id)
{
    m_groomerName = groomerLabelOf(m_groomerIds, m_groomerNames, id);
    m_groomerListed = !m_groomerName.isEmpty();
    m_groomerId = m_groomerListed ? id : QString();
    // The groomer is saved with the entry: leaving asks before dropping the choice.
    setModified();
    Q_EMIT stateChanged();
}

// ---- Loads ---------------------------------------------------------------

void AttenteModel::post(const QString &script, const FormFields &fields,
                        std::function<void(const ServiceAnswer &)> done)
{
    ServiceClient::instance().post(script, fields, this, std::move(done));
}

void AttenteModel::_fetchDataClientInfo()
{
    post(QStringLiteral("searchClient.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("search"), QString()}},
         [this](const ServiceAnswer &answer) {
             // Any failure keeps the list the opener handed over.
             const auto clients = recordListAnswer<ClientInfo>(answer, StatusCheck::Require200);
             if (!clients)
                 return;
             m_clients = *clients;
             Q_EMIT stateChanged();
         });
}

void AttenteModel::fillInfoAttente()
{
    setLoading(true);
    const Part part = beginLoadPart();
    post(QStringLiteral("getAttenteById.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAttente"), m_idAttente}},
         [this, part](const ServiceAnswer &answer) {
             if (!isCurrentLoad(part))
                 return;
             const auto record = loadedRecord<AttenteInfo>(answer);
             if (record) {
                 m_attente = *record;
                 // Its client's animals go out before this part ends.
                 fillFromAttente(*record);
             }
             endLoadPart(part, record.has_value());
             setLoading(false);
             setModified(false);
             Q_EMIT stateChanged();
         });
}

void AttenteModel::fillFromAttente(const AttenteInfo &r)
{
    Q_EMIT filled();
    // The entry's own groomer, by its id (its first name may be another's); its
    // services are that groomer's. One not listed leaves the id as it was.
    const RecordGroomer groomer = recordGroomer(m_groomerIds, m_groomerNames, r.idToiletteur, r.prenomToiletteur);
    m_groomerId = groomer.id.value_or(m_groomerId);
    m_groomerName = groomer.label;
    m_groomerListed = groomer.id.has_value();
    setText(Field::TelCell, shownText(r.telCell));
    setText(Field::TelMaison, shownText(r.telMaison));
    setText(Field::Adresse, shownText(r.adresse));
    setText(Field::Nom, shownText(r.nomClient));
    setText(Field::Prenom, shownText(r.prenomClient));
    setText(Field::Note1, shownText(r.noteClient1));
    m_part.formClientId = shownText(r.idClient);
    setText(Field::NoteDispo, shownText(r.noteDispo));
    setText(Field::Courriel, shownText(r.courriel));
    // The entry keeps its own service until another is chosen: its code may be another's.
    m_soinsId = shownText(r.idSoins);
    setText(Field::Soins, shownText(r.codeDisplay));
    setText(Field::NomAnimal, shownText(r.nomAnimal));
    getData_fillListAnimal(m_licenseKey, m_part.formClientId, shownText(r.idAnimal), text(Field::NomAnimal), true);
}

void AttenteModel::getData_fillListAnimal(const QString &key, const QString &clientId, const QString &wantedId,
                                          const QString &wanted, bool openingLoad)
{
    setLoading(true);
    const quint64 request = ++m_animalRequest;
    // The entry's own animals are a part of the load: without them its animal
    // would be saved as a new one.
    const std::optional<Part> part = openingLoad ? std::optional(beginLoadPart()) : std::nullopt;
    auto finish = [this, openingLoad] {
        // Only the opening load counts its writes as no change of the form.
        if (openingLoad)
            setModified(false);
        setLoading(false);
        Q_EMIT stateChanged();
    };
    if (clientId.isEmpty() || clientId == QLatin1String("0")) {
        ClientLookupRules::setAnimals(m_part, {});
        if (part)
            endLoadPart(*part, true);
        finish();
        return;
    }
    post(QStringLiteral("getAnimalFromClientV1.php"),
         {{QStringLiteral("license"), key}, {QStringLiteral("idClient"), clientId}, {QStringLiteral("addNew"), QStringLiteral("1")}},
         [this, clientId, wantedId, wanted, finish, request, part](const ServiceAnswer &answer) {
             // A newer load is out: it decides, and ends the wait.
             if (request != m_animalRequest) {
                 if (part)
                     endLoadPart(*part, true);
                 return;
             }
             if (part && !endLoadPart(*part, loadedList<AnimalInfo>(answer).has_value()))
                 return;
             // The animals of a client the form no longer holds are dropped, so
             // that a save never pairs one client with another's animal.
             const auto animals = clientId == m_part.formClientId
                                      ? loadedList<AnimalInfo>(answer)
                                      : std::nullopt;
             if (animals) {
                 ClientLookupRules::setAnimals(m_part, *animals);
                 if (const std::optional<int> chosen = chosenAnimalPosition(m_part.animals, wantedId, wanted))
                     onSelectAnimal(*chosen);
             }
             finish();
         });
}

void AttenteModel::getData_fillListRace(const QString &key)
{
    const Part part = beginLoadPart();
    post(QStringLiteral("getRace.php"), {{QStringLiteral("license"), key}}, [this, part](const ServiceAnswer &answer) {
        const auto races = loadedList<RaceInfo>(answer);
        if (!endLoadPart(part, races.has_value()) || !races)
            return;
        m_races = *races;
        raceCommitOnBreeds();
    });
}

void AttenteModel::raceCommitOnBreeds()
{
    ClientLookupRules::raceCommitOnBreeds(*this, [this] { raceCommit(); });
}

void AttenteModel::getData_fillListSoinsByRace(const QString &key, const QString &idRace,
                                               const QString &idToiletteur)
{
    const quint64 request = ++m_soinsRequest;
    post(QStringLiteral("getSoinsByRaceToiletteur.php"),
         {{QStringLiteral("license"), key},
          {QStringLiteral("idRace"), idRace},
          {QStringLiteral("idToiletteur"), idToiletteur}},
         [this, request](const ServiceAnswer &answer) {
             // Only the services of the latest breed count.
             if (request != m_soinsRequest)
                 return;
             const auto soins = recordListAnswer<SoinsInfo>(answer, StatusCheck::Any);
             if (!soins)
                 return;
             m_soins = *soins;
             m_soinsCodes = textsOf(m_soins, &SoinsInfo::codeDisplay);
             m_soinsLabels = soinsMenuLabels(m_soins);
             if (const std::optional<int> position = soinsPosition(m_soins, m_soinsId))
                 setText(Field::Soins, m_soinsLabels.at(*position));
             Q_EMIT stateChanged();
         });
}

// ---- Client --------------------------------------------------------------

QList<ClientInfo> AttenteModel::getFilteredListClientInfo(const QList<ClientInfo> &clients, const QString &text,
                                                          bool byPhone) const
{
    if (byPhone && !isNewEntry())
        return {};
    return clientsMatching(clients, text, byPhone);
}

std::optional<ClientInfo> AttenteModel::clientValue(const QString &text) const
{
    return clientByLastName(m_clients, text);
}

void AttenteModel::onClientSearchReported(const std::optional<ClientInfo> &client)
{
    if (client)
        fillClientFieldsByClientInfo(client);
}

void AttenteModel::onClientSearchSubmitted()
{
    ClientLookupRules::clientSearchSubmitted(*this);
}

void AttenteModel::onPhoneReported(Field field, const std::optional<ClientInfo> &client)
{
    ClientLookupRules::phoneReported(*this, field, client);
}

void AttenteModel::onPhoneSubmitted(Field field)
{
    ClientLookupRules::phoneSubmitted(*this, field);
}

void AttenteModel::swapPhones()
{
    ClientLookupRules::swapPhones(*this);
}

void AttenteModel::fillClientFieldsByClientInfo(const std::optional<ClientInfo> &client)
{
    if (!ClientLookupRules::fillClientPart(*this, m_part, client)) {
        Q_EMIT stateChanged();
        return;
    }
    Q_EMIT stateChanged();
    getData_fillListAnimal(m_licenseKey, m_part.formClientId, ClientLookupRules::chosenAnimalIdOrNone(m_part),
                           text(Field::NomAnimal), false);
}

void AttenteModel::clearClientFields(bool empty)
{
    ClientLookupRules::resetClientPart(*this, m_part, empty,
                                       {Field::ClientSearch, Field::TelMaison, Field::TelCell, Field::Prenom, Field::Nom,
                                        Field::Adresse, Field::Courriel, Field::Note1});
    clearAnimalFields();
    Q_EMIT stateChanged();
}

// ---- Animal, care service, breed ----------------------------------------

void AttenteModel::onSelectAnimal(int position)
{
    ClientLookupRules::selectAnimal(*this, m_part, position);
}

void AttenteModel::onSelectSoins(int position)
{
    if (position < 0 || position >= m_soins.size() || position >= m_soinsLabels.size())
        return;
    m_soinsId = shownText(m_soins.at(position).idSoins);
    setText(Field::Soins, m_soinsLabels.at(position));
    setModified();
}

QList<RaceInfo> AttenteModel::getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text)
{
    return breedsMatching(races, text);
}

void AttenteModel::onRacePicked(const RaceInfo &race)
{
    ClientLookupRules::racePicked(m_part, race);
}

std::optional<RaceInfo> AttenteModel::raceValue(const QString &text) const
{
    return chosenBreed(m_races, m_part.breed, text);
}

void AttenteModel::raceCommit()
{
    ClientLookupRules::raceCommit(*this, m_part, [this](const RaceInfo &breed) {
        writeText(Field::Race, shownText(breed.nomRaceFr));
        getData_fillListSoinsByRace(m_licenseKey, chosenBreedId(m_races, m_part.breed, text(Field::Race)), m_groomerId);
    });
}

void AttenteModel::onRaceSubmitted()
{
    ClientLookupRules::raceSubmitted(*this, m_part.breed);
}

std::optional<SoinsInfo> AttenteModel::chosenSoins() const
{
    return soinsOfId(m_soins, m_soinsId);
}

void AttenteModel::clearAnimalFields()
{
    ClientLookupRules::clearAnimalPart(*this, m_part);
    Q_EMIT stateChanged();
}

void AttenteModel::clearSoinsFields()
{
    m_soinsCodes.clear();
    m_soinsLabels.clear();
    m_soins.clear();
    m_soinsId.clear();
    setText(Field::Soins, QString());
    Q_EMIT stateChanged();
}

// ---- Save ----------------------------------------------------------------

AttenteModel::Messages AttenteModel::validate() const
{
    Messages messages;
    ClientLookupRules::validatePhones(*this, messages);
    for (Field field : {Field::Prenom, Field::Nom, Field::NomAnimal, Field::Soins}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequired));
    }
    if (!text(Field::Race).isEmpty() && breedUnsettled(m_races, m_part.breed, text(Field::Race)))
        messages.insert(Field::Race, QString::fromUtf8(ClientLookupRules::kAmbiguousRace));
    else if (!chosenBreed(m_races, m_part.breed, text(Field::Race)) || text(Field::Race).isEmpty())
        messages.insert(Field::Race, s(kRequired));
    // An extra that holds no number is not sent.
    for (Field field : {Field::PrixSup, Field::MinSup}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequired));
        else if (const QString message = numberFieldMessage(text(field), *numberRule(field)); !message.isEmpty())
            messages.insert(field, message);
    }
    // The service is taken from the list the last breed loaded.
    if (!messages.contains(Field::Soins) && !chosenSoins())
        messages.insert(Field::Soins, s(kUnknownService));
    if (!messages.contains(Field::NomAnimal) && !ClientLookupRules::chosenAnimalId(m_part, text(Field::NomAnimal)))
        messages.insert(Field::NomAnimal, s(kAmbiguousAnimal));
    return messages;
}

std::optional<FormFields> AttenteModel::saveFields(QString *refusal, Messages *messages)
{
    const Messages found = validate();
    if (messages)
        *messages = found;
    if (!found.isEmpty()) {
        if (refusal)
            *refusal = s(kSaveError);
        return std::nullopt;
    }
    // The groomer shown is the one saved: one the menu listed, never one found by its name.
    if (!m_groomerListed) {
        if (refusal)
            *refusal = s(kUnknownGroomer);
        return std::nullopt;
    }
    const SoinsInfo soins = *chosenSoins();
    const double minSup = *fieldNumber(text(Field::MinSup), kSignedMinutes);
    const QString idAnimal = *ClientLookupRules::chosenAnimalId(m_part, text(Field::NomAnimal));
    const QString idRace = chosenBreedId(m_races, m_part.breed, text(Field::Race));

    auto f = [](const char *name, const QString &value) { return std::pair(QString::fromLatin1(name), value); };
    return FormFields{
        f("license", m_licenseKey),
        f("idAttente", m_idAttente),
        f("idAnimal", idAnimal),
        f("idRace", idRace),
        f("nomAnimal", text(Field::NomAnimal)),
        f("noteAnimal", text(Field::NoteAnimal)),
        f("soinsTempsExtra", numberText(minSup / 60)),
        f("tarifExtra", *fieldNumberText(text(Field::PrixSup), kSignedMoney)),
        f("idClient", m_part.formClientId),
        f("prenomClient", text(Field::Prenom)),
        f("nomClient", text(Field::Nom)),
        f("telMaison", text(Field::TelMaison)),
        f("telCell", text(Field::TelCell)),
        f("noteClient", text(Field::Note1)),
        f("courriel", text(Field::Courriel)),
        f("adresseDep", text(Field::Adresse)),
        f("idToiletteur", m_groomerId),
        f("noteDispo", text(Field::NoteDispo)),
        f("idSoins", shownText(soins.idSoins)),
    };
}

void AttenteModel::saveFiche()
{
    if (m_closed || !m_saveGate.begin())
        return;
    formatFocusedField();
    QString refusal;
    Messages messages;
    const std::optional<FormFields> fields = saveFields(&refusal, &messages);
    Q_EMIT validationShown(messages);
    if (!fields) {
        m_saveGate.end();
        // The validators' "save error" passes; a refusal of our own waits to be read.
        if (refusal == s(kSaveError))
            Q_EMIT toastRequested(refusal);
        else
            Q_EMIT alertRequested(QString(), refusal, s(kFailureAlertButton));
        return;
    }
    // A creation whose outcome is unknown is looked for before it goes again.
    if (m_unknownCreation.pending() && m_idAttente == QLatin1String("0"))
        lookForUnknownCreation(*fields);
    else
        updateFiche(*fields);
}

void AttenteModel::updateFiche(const FormFields &fields)
{
    setLoading(true);
    post(QString::fromLatin1(kSaveScript), fields, [this, fields](const ServiceAnswer &answer) {
        if (saveOutcomeUnknown(answer))
            m_unknownCreation.saveOutcomeUnknown(fields, formValue(fields, QStringLiteral("idAttente")) == QStringLiteral("0"));
        onSaveAnswer(answer);
    });
}

void AttenteModel::lookForUnknownCreation(const FormFields &fields)
{
    setLoading(true);
    // The waiting list, as the side list reads it ("search" empty, as the list's
    // dialog sends it).
    lookForCreation<AttenteInfo>(
        QStringLiteral("searchAttente.php"), {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("search"), QString()}},
        this, m_unknownCreation,
        [this](const AttenteInfo &entry) {
            const UnknownCreation &sent = m_unknownCreation;
            if (!sent.sentAs(entry.idToiletteur, "idToiletteur") || !sent.sentAs(entry.noteDispo, "noteDispo")
                || !sent.sentAs(entry.nomAnimal, "nomAnimal"))
                return false;
            // A client that the creation was to make is known by its names.
            if (sent.sentField("idClient") == QLatin1String("0"))
                return sent.sentAs(entry.prenomClient, "prenomClient") && sent.sentAs(entry.nomClient, "nomClient");
            return sent.sentAs(entry.idClient, "idClient");
        },
        [this](const AttenteInfo &entry) {
            m_idAttente = shownText(entry.idAttente);
            ClientLookupRules::takeMadeClientAndAnimal(*this, m_part, m_unknownCreation, shownText(entry.idClient),
                                                       shownText(entry.idAnimal), shownText(entry.nomAnimal));
        },
        [this, fields] { updateFiche(fields); },
        [this](const QString &told) {
            setLoading(false);
            m_saveGate.end();
            Q_EMIT alertRequested(QString(), told, s(kFailureAlertButton));
        });
}

void AttenteModel::onSaveAnswer(const ServiceAnswer &answer)
{
    setLoading(false);
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    if (!text) {
        m_saveGate.end();
        // A save that may have reached the service may have been stored: say so,
        // until the user has read it.
        Q_EMIT alertRequested(QString(), saveWithoutAnswerText(answer), s(kFailureAlertButton));
        // What lies beneath is asked again, as after a save.
        if (saveOutcomeUnknown(answer))
            Q_EMIT outcomeUnknown(QStringLiteral("saved"));
        return;
    }
    // This service tells its two duplicates apart, so the answer is read here.
    if (text->contains(QLatin1String("succes"))) {
        // The gate stays shut: the entry is saved, the editor closes.
        m_closed = true;
        Q_EMIT closeRequested(QStringLiteral("saved"));
        return;
    }
    m_saveGate.end();
    if (text->contains(QLatin1String("doublon client")))
        Q_EMIT toastRequested(s(kDuplicateClient));
    else if (text->contains(QLatin1String("doublon attente")))
        Q_EMIT toastRequested(s(kDuplicateEntry));
    else
        Q_EMIT toastRequested(s(kSaveFailure) + *text);
}
