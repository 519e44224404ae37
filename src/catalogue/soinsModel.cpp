/*
 * Holds the care-service editor's state on top of EditorForm<SoinsFields>: text fields, flags
 * stored as kOn or kOff texts, a species menu, and the breeds of the chosen species with a
 * parallel list of ticks. Breed requests carry an increasing token, so only the latest answer
 * replaces the list. The save road calls saveRequest, which runs sendStep (fields, species, breeds
 * current), tells the step view and builds the posted form. Before a save, readStored reads the
 * stored service and, when a breed list applies, its breeds. Each breed gets a merge number from
 * kBreedFields up, so fieldText, editField and writeStoredField handle breeds alongside the form's
 * fields.
 */
#include "catalogue/soinsModel.h"

#include "records/menuLabels.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

// A flag as the save sends it.
QString sentFlag(const QString &text)
{
    // Only the exact kOn text sends "1"; any other text, empty included, sends "0".
    return text == QLatin1String(SoinsModel::kOn) ? QStringLiteral("1") : QStringLiteral("0");
}

// A stored flag as the form holds it: only "1" ticks it.
QString flagText(const RecordText &value)
{
    // A missing value or any value other than "1" reads as unticked.
    return QString::fromLatin1(value && *value == QLatin1String("1") ? SoinsModel::kOn : SoinsModel::kOff);
}

} // namespace

SoinsModel::SoinsModel(const QString &idSoins, const QString &codeSoins, const QString &accountKey)
    : m_idSoins(idSoins)
    , m_codeSoins(codeSoins)
    , m_accountKey(accountKey)
{
    // A new service starts with a zero price and zero minutes, three flags off, and AllRaces and
    // DispoWeb on. The band stays empty because every race is taken.
    if (isNew()) {
        setText(Prix, getMoneyFormat(QStringLiteral("0")));
        setText(Minutes, getIntFormat(QStringLiteral("0")));
        for (const Field flag : {Inactif, TarifAbsolu, TempsAbsolu})
            setText(flag, QString::fromLatin1(kOff));
        setText(AllRaces, QString::fromLatin1(kOn));
        setText(DispoWeb, QString::fromLatin1(kOn));
        m_bandText.clear();
    }
}

QString SoinsModel::title() const
{
    return QString::fromLatin1(isNew() ? kNewTitle : kEditTitle);
}

void SoinsModel::editFlag(Field flag, bool on)
{
    editText(flag, QString::fromLatin1(on ? kOn : kOff));
}

void SoinsModel::textWritten(Field field)
{
    // The band follows AllRaces: empty while it is ticked, the selection band otherwise.
    if (field == AllRaces)
        m_bandText = allRaces() ? QString() : QString::fromUtf8(kBandSelection);
}

void SoinsModel::formatMinutes()
{
    // A text that holds no number stays as typed, for the save to refuse.
    setText(Minutes, numberFieldText(text(Minutes), kSignedMinutes));
}

void SoinsModel::formatPrix()
{
    setText(Prix, numberFieldText(text(Prix), kSignedMoney));
}

bool SoinsModel::applySpecies(const QList<EspeceInfo> &species)
{
    // Espèce takes the first species only when no id is chosen and the field is empty. Otherwise
    // the chosen id's menu label is written at its position; an id missing from the list leaves
    // the text as it was. These are setText writes, not user edits.
    m_species = species;
    const QString before = text(Espece);
    const QStringList labels = speciesNames();
    if (m_especeId.isEmpty() && text(Espece).isEmpty() && !m_species.isEmpty()) {
        m_especeId = shownText(m_species.first().idEspece);
        m_especeName = shownText(m_species.first().nomEspece);
        setText(Espece, labels.first());
    } else if (!m_especeId.isEmpty()) {
        for (qsizetype position = 0; position < m_species.size(); ++position) {
            if (m_species.at(position).idEspece == m_especeId)
                setText(Espece, labels.at(position));
        }
    }
    // Compared with the text before, so the caller learns whether Espèce changed.
    return text(Espece) != before;
}

QStringList SoinsModel::speciesNames() const
{
    // The labels keep the order of m_species, so a menu position is also a position in m_species,
    // which selectEspece relies on.
    return recordMenuLabels(m_species, &EspeceInfo::nomEspece, &EspeceInfo::idEspece,
                            [](const EspeceInfo &) { return QString(); });
}

void SoinsModel::selectEspece(int position)
{
    // A position outside the list is ignored. editText marks the choice as a user change, unlike
    // the setText writes of applySpecies.
    if (position < 0 || position >= m_species.size())
        return;
    m_especeId = shownText(m_species.at(position).idEspece);
    m_especeName = shownText(m_species.at(position).nomEspece);
    editText(Espece, speciesNames().at(position));
}

QString SoinsModel::idEspece() const
{
    // A chosen id counts only while the species list holds it; otherwise "0", which sendStep turns
    // into UnknownSpecies.
    if (!m_especeId.isEmpty()) {
        for (const EspeceInfo &species : m_species) {
            if (species.idEspece == m_especeId)
                return m_especeId;
        }
        return QStringLiteral("0");
    }
    // A loaded service whose record names its species without its id: the one
    // species of that name; of namesakes, none (the user chooses in the menu).
    QString found = QStringLiteral("0");
    int named = 0;
    for (const EspeceInfo &species : m_species) {
        if (!m_especeName.isEmpty() && species.nomEspece == m_especeName && species.idEspece) {
            found = *species.idEspece;
            ++named;
        }
    }
    // Species without an id are skipped. Two species with the loaded name give named 2 and so "0".
    return named == 1 ? found : QStringLiteral("0");
}

QList<std::pair<int, QString>> SoinsModel::recordValues(const SoinsInfo &soins)
{
    // Minutes comes from the stored hour text through strHourToMinutes, and the flags through
    // flagText.
    return fieldValues({
        {DescSoins, shownText(soins.descSoins)},
        {Code, shownText(soins.codeSoins)},
        {Espece, shownText(soins.nomEspece)},
        {Prix, getMoneyFormat(soins.tarifExtra)},
        {Minutes, strHourToMinutes(soins.soinsTempsExtra)},
        {Inactif, flagText(soins.nonUtilise)},
        {TarifAbsolu, flagText(soins.tarifAbsolu)},
        {TempsAbsolu, flagText(soins.tempsAbsolu)},
        {AllRaces, flagText(soins.allRaces)},
        {DispoWeb, flagText(soins.dispoWeb)},
    });
}

void SoinsModel::takeSpeciesOf(const SoinsInfo &soins)
{
    // The service keeps its own species, whatever its namesakes.
    m_especeId = shownText(soins.idEspece);
    m_especeName = shownText(soins.nomEspece);
    setText(Espece, m_especeName);
    // Run again on the present list so the record's name gives way to the menu label of its id
    // when the list holds it.
    applySpecies(m_species);
}

void SoinsModel::applySoins(const SoinsInfo &soins)
{
    m_loaded = soins;
    // A stored read from an earlier save no longer applies to the freshly loaded service.
    m_stored.reset();
    for (const auto &[field, text] : recordValues(soins)) {
        // Espèce is skipped here because takeSpeciesOf writes it together with the species id.
        if (field != Espece)
            setText(Field(field), text);
    }
    takeSpeciesOf(soins);
    m_bandText = allRaces() ? QString() : QString::fromUtf8(kBandSelection);
}

std::optional<QString> SoinsModel::breedRequestNeeded() const
{
    // A changed species name always asks again. The same name asks only when the list is empty and
    // no request is out.
    if (m_requestedSpecies != m_especeName)
        return m_especeName;
    if (m_breeds.isEmpty() && !m_breedRequestOut)
        return m_especeName;
    return std::nullopt;
}

int SoinsModel::beginBreedRequest(const QString &search)
{
    m_requestedSpecies = search;
    m_breedRequestOut = true;
    // Each request gets a higher token, so an answer to an earlier request never matches
    // m_breedToken.
    return ++m_breedToken;
}

bool SoinsModel::applyBreeds(int token, const QList<RaceInfo> &breeds)
{
    // A stale answer is dropped and the list kept, and m_breedRequestOut stays set for the request
    // still out.
    if (token != m_breedToken)
        return false;
    m_breedRequestOut = false;
    m_breedsSpecies = m_requestedSpecies;
    m_breeds = breeds;
    // The ticks are rebuilt from the answer, so ticks on a previous list are lost.
    m_breedIds.clear();
    m_selected.clear();
    // A breed is ticked when its soins text holds the code in brackets: a code C gives the mark
    // "[C]".
    const QString mark = QLatin1Char('[') + m_codeSoins + QLatin1Char(']');
    for (const RaceInfo &breed : m_breeds) {
        m_breedIds.append(shownText(breed.idRace));
        m_selected.append(shownText(breed.soins).contains(mark));
    }
    return true;
}

void SoinsModel::breedRequestFailed(int token)
{
    // A failure of an earlier request leaves the latest one counted as out.
    if (token == m_breedToken)
        m_breedRequestOut = false;
}

bool SoinsModel::breedsCurrent() const
{
    // Current only when the list shown was answered for the species name now chosen and nothing is
    // out.
    return !m_breedRequestOut && m_breedsSpecies && *m_breedsSpecies == m_especeName;
}

void SoinsModel::toggleBreed(int index)
{
    if (index < 0 || index >= m_breeds.size())
        return;
    // The flag at the position of the breed's id in the id list.
    const int position = findInArrayString(m_breedIds, m_breedIds.at(index));
    m_selected[position] = !m_selected.at(position);
    setModified(); // the selection is no field of the form: its change modifies it all the same
}

QString SoinsModel::fieldMessage(Field field) const
{
    // Flags never carry a message.
    if (field >= kTextFieldCount)
        return QString(); // a flag
    if (text(field).isEmpty())
        return QString::fromUtf8(kRequiredText);
    // Prix and Minutes must read as numbers under their formats, signed money and signed minutes.
    if (field == Prix)
        return numberFieldMessage(text(field), kSignedMoney);
    if (field == Minutes)
        return numberFieldMessage(text(field), kSignedMinutes);
    return QString();
}

SoinsModel::SaveStep SoinsModel::sendStep() const
{
    // The checks run in this order, so an empty field with an unknown species gives Invalid and no
    // species toast.
    for (int field = 0; field < kTextFieldCount; ++field) {
        if (fieldFails(Field(field)))
            return SaveStep::Invalid;
    }
    if (idEspece() == QLatin1String("0"))
        return SaveStep::UnknownSpecies;
    if (!breedsCurrent())
        return SaveStep::WaitForBreeds;
    return SaveStep::Send;
}

QString SoinsModel::raceIds() const
{
    QString ids;
    // With ids "4" and "7" and only "7" ticked, the result is "7,9999999"; with none ticked,
    // "9999999".
    for (int i = 0; i < m_breedIds.size(); ++i) {
        if (m_selected.at(i))
            ids += m_breedIds.at(i) + QLatin1Char(',');
    }
    return ids + QLatin1String(kRaceIdsEnd);
}

void SoinsModel::takeCreatedId(const QString &idSoins)
{
    m_idSoins = idSoins;
}

FormFields SoinsModel::saveForm(const QString &accountKey) const
{
    return {
        {QStringLiteral("license"), accountKey},
        {QStringLiteral("idSoins"), m_idSoins},
        {QStringLiteral("descSoins"), text(DescSoins)},
        {QStringLiteral("codeSoins"), text(Code)},
        {QStringLiteral("idEspece"), idEspece()},
        // As the field shows it once formatted, also when the save comes before the
        // field lost the focus ("12,5" is sent as "12.50", Minutes "12,5" as 13 minutes).
        {QStringLiteral("tarifExtra"), numberFieldText(text(Prix), kSignedMoney)},
        {QStringLiteral("soinsTempsExtra"), strMinuteToHour(numberFieldText(text(Minutes), kSignedMinutes))},
        {QStringLiteral("inactif"), sentFlag(text(Inactif))},
        {QStringLiteral("tempsAbsolu"), sentFlag(text(TempsAbsolu))},
        {QStringLiteral("tarifAbsolu"), sentFlag(text(TarifAbsolu))},
        {QStringLiteral("allRaces"), sentFlag(text(AllRaces))},
        {QStringLiteral("dispoWeb"), sentFlag(text(DispoWeb))},
        {QStringLiteral("raceIds"), raceIds()},
    };
}

std::optional<FormFields> SoinsModel::saveRequest(QString *refusal)
{
    const SaveStep step = sendStep();
    // The step view is told every step, Send included, before the switch decides.
    if (m_stepView)
        m_stepView(step);
    switch (step) {
    case SaveStep::Send:
        return saveForm(m_accountKey);
    case SaveStep::UnknownSpecies:
        if (refusal)
            *refusal = QString::fromUtf8(kUnknownSpeciesToast);
        return std::nullopt;
    case SaveStep::Invalid:
    case SaveStep::WaitForBreeds: // the page sends again once the breeds came
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RecordRead> SoinsModel::recordRead() const
{
    return RecordRead{QString::fromLatin1(kGetSoinsById), {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idSoins"), m_idSoins}}};
}

void SoinsModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    // The service as stored now, then the breeds of the species shown: which
    // of them name it now.
    readStoredThen<SoinsInfo>(
        QString::fromLatin1(kGetSoinsById), {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idSoins"), m_idSoins}},
        context, done, [this, context, done](const std::optional<SoinsInfo> &read) {
            if (!read) {
                done({StoredRecord::State::Gone, {}, {}});
                return;
            }
            m_stored = read;
            const QList<std::pair<int, QString>> values = recordValues(*read);
            // When all races are ticked or no breed list was ever answered, the values hold only
            // the form's fields.
            if (allRaces() || !m_breedsSpecies) {
                done({StoredRecord::State::Found, values, {}});
                return;
            }
            const QString code = shownText(read->codeSoins);
            // The breeds are searched by the name of the list shown, not by the species chosen
            // now.
            ServiceClient::instance().post(
                QString::fromLatin1(kSearchRace),
                {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("search"), *m_breedsSpecies}}, context,
                [this, values, code, done](const ServiceAnswer &breedAnswer) {
                    const std::optional<QList<RaceInfo>> breeds =
                        recordListAnswer<RaceInfo>(breedAnswer, StatusCheck::Require200);
                    if (!breeds) {
                        done({StoredRecord::State::Failed, {}, {}});
                        return;
                    }
                    // Only breeds of the list shown join the values, each ticked by the stored
                    // service's own code.
                    done({StoredRecord::State::Found, values + breedValues(*breeds, code), {}});
                });
        });
}

void SoinsModel::writeStoredField(int field, const QString &text)
{
    // The stored species is written with its id and name rather than as a plain text, so idEspece
    // resolves to it.
    if (field == Espece && m_stored) {
        // The species as stored now: its id with its name.
        takeSpeciesOf(*m_stored);
        return;
    }
    if (field >= kBreedFields) {
        const int position = breedPosition(field);
        // A breed missing from the list shown has position -1 and is ignored.
        if (position >= 0)
            m_selected[position] = boxTicked(text);
        return;
    }
    EditorForm<SoinsFields>::writeStoredField(field, text);
}

int SoinsModel::breedField(const QString &idRace) const
{
    // Numbers are handed out as ids are first seen and never removed, so an id keeps its number
    // across lists: the first id gets 1000, the next 1001. The list is mutable because const
    // readers assign numbers.
    qsizetype number = m_breedFieldIds.indexOf(idRace);
    if (number < 0) {
        m_breedFieldIds.append(idRace);
        number = m_breedFieldIds.size() - 1;
    }
    return kBreedFields + int(number);
}

int SoinsModel::breedPosition(int field) const
{
    // Field 1001 gives number 1, whose id is then looked up in m_breedIds; an id missing from the
    // list shown gives -1.
    const int number = field - kBreedFields;
    if (number < 0 || number >= m_breedFieldIds.size())
        return -1;
    // The flag at the position of the breed's id in the id list, as a tap changes it.
    return int(m_breedIds.indexOf(m_breedFieldIds.at(number)));
}

QList<int> SoinsModel::mergedFields() const
{
    // The breeds' numbers follow the base fields, one for each breed shown.
    QList<int> fields = EditorForm<SoinsFields>::mergedFields();
    for (const auto &value : breedValues())
        fields.append(value.first);
    return fields;
}

QString SoinsModel::fieldText(int field) const
{
    if (field < kBreedFields)
        return EditorForm<SoinsFields>::fieldText(field);
    const int position = breedPosition(field);
    return position >= 0 ? boxText(m_selected.at(position)) : QString();
}

void SoinsModel::editField(int field, const QString &text)
{
    if (field < kBreedFields) {
        EditorForm<SoinsFields>::editField(field, text);
        return;
    }
    const int position = breedPosition(field);
    // A breed's text is changed by toggling when it differs, so setModified runs as it does after
    // a tap.
    if (position >= 0 && fieldText(field) != text)
        toggleBreed(position);
}

QList<std::pair<int, QString>> SoinsModel::breedValues() const
{
    QList<std::pair<int, QString>> values;
    for (const QString &id : m_breedIds) {
        // Reading the values also gives a number to each breed shown that has none yet.
        const int field = breedField(id);
        values.append({field, fieldText(field)});
    }
    return values;
}

QList<std::pair<int, QString>> SoinsModel::breedValues(const QList<RaceInfo> &breeds, const QString &code) const
{
    // Only breeds that the list shown holds get values, each ticked when its soins text holds the
    // stored code in brackets.
    const QString mark = QLatin1Char('[') + code + QLatin1Char(']');
    QList<std::pair<int, QString>> values;
    for (const RaceInfo &breed : breeds) {
        const QString id = shownText(breed.idRace);
        if (m_breedIds.contains(id))
            values.append({breedField(id), boxText(shownText(breed.soins).contains(mark))});
    }
    return values;
}

QString SoinsModel::fieldLabel(int field) const
{
    if (field >= kBreedFields) {
        const int position = breedPosition(field);
        // A breed is labelled by its name in the list shown, empty when it has left that list.
        return position >= 0 ? shownText(m_breeds.at(position).nomRaceFr) : QString();
    }
    static const char *const labels[kFieldCount] = {"Desc. soin",   "Code",         "Espèce",
                                                    "Prix",         "Minutes",      "Inactif",
                                                    "Tarif absolu", "Temps absolu", "Pour toutes races",
                                                    "Dispo. RDV web"};
    // Any number outside the form's fields gets an empty label.
    return field >= 0 && field < kFieldCount ? QString::fromUtf8(labels[field]) : QString();
}

std::optional<CreationLook> SoinsModel::creationLook(const FormFields &sent) const
{
    // Among the services, as the service list reads them: one of the code,
    // description and species sent.
    const FormFields fields{{QStringLiteral("license"), formValue(sent, QStringLiteral("license")).value_or(QString())},
                            {QStringLiteral("search"), QString()}};
    return creationLookIn<SoinsInfo>(
        QString::fromLatin1(kSearchSoins), fields,
        [sent](const SoinsInfo &soins) {
            return shownText(soins.idSoins) != QLatin1String("0") && sentAs(sent, shownText(soins.codeSoins), "codeSoins")
                && sentAs(sent, shownText(soins.descSoins), "descSoins")
                && sentAs(sent, shownText(soins.idEspece), "idEspece");
        },
        [](const SoinsInfo &soins) { return shownText(soins.idSoins); },
        [](const SoinsInfo &soins) -> QString { return shownText(soins.descSoins) + QStringLiteral(" (") + shownText(soins.codeSoins) + u')'; },
        {}); // the road hands its id to recordMade
}

QString SoinsModel::refusalText(const SaveOutcome &outcome) const
{
    // The outcome's text follows the failure toast after a space.
    return saveFailureToast(QLatin1Char(' ') + outcome.text);
}

QString SoinsModel::duplicateText(const SaveOutcome &) const
{
    return QString::fromUtf8(kDuplicateToast);
}
