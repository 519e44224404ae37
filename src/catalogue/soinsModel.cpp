#include "catalogue/soinsModel.h"

#include "records/menuLabels.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isSet(const RecordText &value)
{
    return value && *value == QLatin1String("1");
}

} // namespace

SoinsModel::SoinsModel(const QString &idSoins, const QString &codeSoins)
    : m_idSoins(idSoins)
    , m_codeSoins(codeSoins)
{
    if (isNew()) {
        setText(Prix, getMoneyFormat(QStringLiteral("0")));
        setText(Minutes, getIntFormat(QStringLiteral("0")));
        allRaces = true;
        dispoWeb = true;
    }
}

QString SoinsModel::title() const
{
    return QString::fromLatin1(isNew() ? kNewTitle : kEditTitle);
}

void SoinsModel::setAllRaces(bool on)
{
    allRaces = on;
    setModified();
    m_bandText = on ? QString() : QString::fromUtf8(kBandSelection);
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
    return text(Espece) != before;
}

QStringList SoinsModel::speciesNames() const
{
    return recordMenuLabels(m_species, &EspeceInfo::nomEspece, &EspeceInfo::idEspece,
                            [](const EspeceInfo &) { return QString(); });
}

void SoinsModel::selectEspece(int position)
{
    if (position < 0 || position >= m_species.size())
        return;
    setModified();
    m_especeId = shownText(m_species.at(position).idEspece);
    m_especeName = shownText(m_species.at(position).nomEspece);
    setText(Espece, speciesNames().at(position));
}

QString SoinsModel::idEspece() const
{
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
    return named == 1 ? found : QStringLiteral("0");
}

void SoinsModel::applySoins(const SoinsInfo &soins)
{
    setText(DescSoins, shownText(soins.descSoins));
    setText(Code, shownText(soins.codeSoins));
    setText(Minutes, strHourToMinutes(soins.soinsTempsExtra));
    setText(Prix, getMoneyFormat(soins.tarifExtra));
    // The service keeps its own species, whatever its namesakes.
    m_especeId = shownText(soins.idEspece);
    m_especeName = shownText(soins.nomEspece);
    setText(Espece, m_especeName);
    applySpecies(m_species);
    inactif = isSet(soins.nonUtilise);
    tarifAbsolu = isSet(soins.tarifAbsolu);
    tempsAbsolu = isSet(soins.tempsAbsolu);
    dispoWeb = isSet(soins.dispoWeb);
    allRaces = isSet(soins.allRaces);
    m_bandText = allRaces ? QString() : QString::fromUtf8(kBandSelection);
}

std::optional<QString> SoinsModel::breedRequestNeeded() const
{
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
    return ++m_breedToken;
}

bool SoinsModel::applyBreeds(int token, const QList<RaceInfo> &breeds)
{
    if (token != m_breedToken)
        return false;
    m_breedRequestOut = false;
    m_breedsSpecies = m_requestedSpecies;
    m_breeds = breeds;
    m_breedIds.clear();
    m_selected.clear();
    const QString mark = QLatin1Char('[') + m_codeSoins + QLatin1Char(']');
    for (const RaceInfo &breed : m_breeds) {
        m_breedIds.append(shownText(breed.idRace));
        m_selected.append(shownText(breed.soins).contains(mark));
    }
    return true;
}

void SoinsModel::breedRequestFailed(int token)
{
    if (token == m_breedToken)
        m_breedRequestOut = false;
}

bool SoinsModel::breedsCurrent() const
{
    return !m_breedRequestOut && m_breedsSpecies && *m_breedsSpecies == m_especeName;
}

void SoinsModel::toggleBreed(int index)
{
    if (index < 0 || index >= m_breeds.size())
        return;
    // The flag at the position of the breed's id in the id list.
    const int position = findInArrayString(m_breedIds, m_breedIds.at(index));
    m_selected[position] = !m_selected.at(position);
    setModified();
}

QString SoinsModel::fieldMessage(Field field) const
{
    if (text(field).isEmpty())
        return QString::fromUtf8(kRequired);
    if (field == Prix)
        return numberFieldMessage(text(field), kSignedMoney);
    if (field == Minutes)
        return numberFieldMessage(text(field), kSignedMinutes);
    return QString();
}

SoinsModel::SaveStep SoinsModel::saveStep() const
{
    if (!isModified())
        return SaveStep::Cancel;
    for (int field = 0; field < kFieldCount; ++field) {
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
    for (int i = 0; i < m_breedIds.size(); ++i) {
        if (m_selected.at(i))
            ids += m_breedIds.at(i) + QLatin1Char(',');
    }
    return ids + QLatin1String(kRaceIdsEnd);
}

bool SoinsModel::isUnknownCreation(const SoinsInfo &soins) const
{
    return shownText(soins.idSoins) != QLatin1String("0") && unknownCreation().sentAs(soins.codeSoins, "codeSoins")
        && unknownCreation().sentAs(soins.descSoins, "descSoins") && unknownCreation().sentAs(soins.idEspece, "idEspece");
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
        {QStringLiteral("inactif"), flag(inactif)},
        {QStringLiteral("tempsAbsolu"), flag(tempsAbsolu)},
        {QStringLiteral("tarifAbsolu"), flag(tarifAbsolu)},
        {QStringLiteral("allRaces"), flag(allRaces)},
        {QStringLiteral("dispoWeb"), flag(dispoWeb)},
        {QStringLiteral("raceIds"), raceIds()},
    };
}
