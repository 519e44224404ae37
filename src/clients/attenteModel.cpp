#include "clients/attenteModel.h"

#include "appointments/clientLookup.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

#include <cmath>

using Field = AttenteModel::Field;

namespace {

using FixedTexts::s;

} // namespace

AttenteModel::AttenteModel(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                           const QStringList &groomerIds, const QString &idToiletteur,
                           const QString & /*sessionGroomerId*/, const QString &licenseKey,
                           const ParamAppInfo &parameters, QObject *parent)
    : BookingForm(licenseKey, clients, groomerNames, groomerIds, idToiletteur, parent)
    , m_idAttente(idAttente)
    , m_parameters(parameters)
{
}

// ---- Opening -------------------------------------------------------------

void AttenteModel::initState()
{
    setLoading(true);
    const QString label = groomerLabelOf(m_groomerIds, m_groomerNames, m_groomerId);
    setGroomer(m_groomerId, label, !label.isEmpty());
    setText(Field::ClientHeader, s(kInfoClient));
    setText(Field::AnimalHeader, s(kInfoAnimal));

    // The breeds first, so that the entry's animal usually finds them.
    beginLoad();
    loadBreeds();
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
    loadBreeds();
    if (!isNewEntry())
        fillInfoAttente();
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
    loadStoredRecord<AttenteInfo>(QStringLiteral("getAttenteById.php"), QStringLiteral("idAttente"),
                                  &AttenteInfo::idAttente, m_idAttente, [this](const AttenteInfo &record) {
                                      m_attente = record;
                                      // Its client's animals go out before this part ends.
                                      fillFromAttente(record);
                                  });
}

QList<std::pair<int, QString>> AttenteModel::recordValues(const AttenteInfo &r) const
{
    return fieldValues({
        {Field::TelCell, shownText(r.telCell)},
        {Field::TelMaison, shownText(r.telMaison)},
        {Field::Adresse, shownText(r.adresse)},
        {Field::Nom, shownText(r.nomClient)},
        {Field::Prenom, shownText(r.prenomClient)},
        {Field::Note1, shownText(r.noteClient1)},
        {Field::NoteDispo, shownText(r.noteDispo)},
        {Field::Courriel, shownText(r.courriel)},
        {Field::Soins, shownText(r.codeDisplay)},
        {Field::NomAnimal, shownText(r.nomAnimal)},
        {Field::Toiletteur, recordGroomerLabel(r.idToiletteur, r.prenomToiletteur)},
    });
}

void AttenteModel::fillFromAttente(const AttenteInfo &r)
{
    Q_EMIT filled();
    // The entry's own groomer, by its id (its first name may be another's); its
    // services are that groomer's. One not listed leaves the id as it was.
    setRecordGroomer(r.idToiletteur, r.prenomToiletteur, m_groomerId);
    m_part.formClientId = shownText(r.idClient);
    // The entry keeps its own service until another is chosen: its code may be another's.
    m_soinsId = shownText(r.idSoins);
    for (const auto &[field, text] : recordValues(r))
        setText(Field(field), text);
    getData_fillListAnimal(m_part.formClientId, shownText(r.idAnimal), text(Field::NomAnimal), true);
}

void AttenteModel::storedRecordShown()
{
    if (m_attente)
        Q_EMIT recordLoaded(recordValues(*m_attente));
}

// ---- Save ----------------------------------------------------------------

AttenteModel::Messages AttenteModel::validate() const
{
    Messages messages;
    validateClientPart(messages);
    validateSoinsAndExtras(messages);
    // The service is taken from the list the last breed loaded.
    if (!messages.contains(Field::Soins) && !chosenSoins())
        messages.insert(Field::Soins, s(kUnknownService));
    return messages;
}

std::optional<FormFields> AttenteModel::saveFields(QString *refusal, Messages *messages)
{
    if (!validatedForSave(refusal, messages))
        return std::nullopt;
    const SoinsInfo soins = *chosenSoins();

    auto f = [](const char *name, const QString &value) { return std::pair(QString::fromLatin1(name), value); };
    return FormFields{
        f("license", m_licenseKey),
        f("idAttente", m_idAttente),
    } + animalFieldsSent() + extraFieldsSent() + clientFieldsSent() + FormFields{
        f("noteDispo", text(Field::NoteDispo)),
        f("idSoins", shownText(soins.idSoins)),
    };
}

// ---- The save road -------------------------------------------------------

std::optional<FormFields> AttenteModel::saveRequest(QString *refusal)
{
    return ClientLookupRules::validatedRequest(*this, refusal);
}

SaveOutcome AttenteModel::readAnswer(const ServiceAnswer &answer) const
{
    // This service tells its two duplicates apart: "doublon client", "doublon attente".
    SaveOutcome outcome = readSaveOutcome(answer);
    if (outcome.kind == SaveOutcome::Kind::Duplicate && !outcome.text.contains(QLatin1String("doublon client"))
        && !outcome.text.contains(QLatin1String("doublon attente")))
        outcome.kind = SaveOutcome::Kind::Refused;
    return outcome;
}

QString AttenteModel::refusalText(const SaveOutcome &outcome) const
{
    return s(kSaveFailure) + outcome.text;
}

QString AttenteModel::duplicateText(const SaveOutcome &outcome) const
{
    return s(outcome.text.contains(QLatin1String("doublon client")) ? kDuplicateClient : kDuplicateEntry);
}

std::optional<RecordRead> AttenteModel::recordRead() const
{
    return RecordRead{QStringLiteral("getAttenteById.php"), {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAttente"), m_idAttente}}};
}

void AttenteModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    if (creates()) {
        // A new entry for a found client writes that client and its animal.
        readPartRecords(context, {}, std::move(done));
        return;
    }
    readStoredEntry(m_idAttente, context, done, [this, context, done](const std::optional<AttenteInfo> &read) {
            if (!read) {
                done({StoredRecord::State::Gone, {}, {}});
                return;
            }
            m_storedNow = read;
            // Every field as the fill writes it for the entry as stored now,
            // then the client the form holds and its animal, as stored now.
            readPartRecordsOver(context, recordValues(*read), shownText(read->idClient), done);
        });
}

void AttenteModel::writeStoredField(int field, const QString &text)
{
    if (field < 0 || field >= kFieldCount)
        return;
    writeStoredPartField(Field(field), text, m_storedNow);
}

QString AttenteModel::fieldLabel(int field) const
{
    switch (Field(field)) {
    case Field::NoteDispo:
        return QStringLiteral("Note sur disponibilité");
    default:
        return partFieldLabel(Field(field), m_parameters);
    }
}

bool AttenteModel::isCreationOf(const FormFields &sent, const AttenteInfo &entry)
{
    auto field = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()); };
    if (!sentAs(sent, shownText(entry.idToiletteur), "idToiletteur") || !sentAs(sent, shownText(entry.noteDispo), "noteDispo")
        || !sentAs(sent, shownText(entry.nomAnimal), "nomAnimal"))
        return false;
    // A client that the creation was to make is known by its names.
    if (field("idClient") == QLatin1String("0"))
        return sentAs(sent, shownText(entry.prenomClient), "prenomClient")
               && sentAs(sent, shownText(entry.nomClient), "nomClient");
    return sentAs(sent, shownText(entry.idClient), "idClient");
}

std::optional<CreationLook> AttenteModel::creationLook(const FormFields &sent) const
{
    // The waiting list, as the side list reads it ("search" empty, as the list's dialog sends it).
    const FormFields fields{{QStringLiteral("license"), formValue(sent, QStringLiteral("license")).value_or(QString())},
                            {QStringLiteral("search"), QString()}};
    auto *self = const_cast<AttenteModel *>(this);
    return creationLookIn<AttenteInfo>(
        QStringLiteral("searchAttente.php"), fields, [sent](const AttenteInfo &entry) { return isCreationOf(sent, entry); },
        [](const AttenteInfo &entry) { return shownText(entry.idAttente); },
        [](const AttenteInfo &entry) {
            return QStringLiteral("%1 (%2 %3), n° %4")
                .arg(shownText(entry.nomAnimal), shownText(entry.prenomClient), shownText(entry.nomClient),
                     shownText(entry.idAttente));
        },
        [self, sent](const AttenteInfo &entry) {
            // The entry it made, with the client and animal it made beside it.
            self->m_idAttente = shownText(entry.idAttente);
            self->takeMadeClientAndAnimal(sent, shownText(entry.idClient), shownText(entry.idAnimal),
                                          shownText(entry.nomAnimal));
        });
}

void AttenteModel::recordMade(const QString &id)
{
    m_idAttente = id;
    Q_EMIT stateChanged();
}
