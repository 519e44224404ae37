#include "catalogue/raceModel.h"

#include "records/menuLabels.h"
#include "utils/numberField.h"
#include "utils/utils.h"

RaceModel::RaceModel(const QString &idRace)
    : m_idRace(idRace)
{
    if (isNew()) {
        setText(Prix, getMoneyFormat(QStringLiteral("0")));
        setText(Minutes, getIntFormat(QStringLiteral("0")));
    }
}

QString RaceModel::title() const
{
    return QString::fromLatin1(isNew() ? kNewTitle : kEditTitle);
}

void RaceModel::setInactif(bool on)
{
    inactif = on;
    setModified();
}

void RaceModel::formatMinutes()
{
    // A text that holds no number stays as typed, for the save to refuse.
    setText(Minutes, numberFieldText(text(Minutes), kMinutes));
}

void RaceModel::formatPrix()
{
    setText(Prix, numberFieldText(text(Prix), kSignedMoney));
}

void RaceModel::applySizes(const QList<TailleInfo> &sizes)
{
    m_sizes = sizes;
}

QStringList RaceModel::sizeNames() const
{
    return recordMenuLabels(m_sizes, &TailleInfo::taille, &TailleInfo::idTaille,
                            [](const TailleInfo &) { return QString(); });
}

std::optional<TailleInfo> RaceModel::currentSize() const
{
    if (m_chosenSize)
        return m_chosenSize;
    if (!m_loadedSize)
        return std::nullopt;
    // The loaded breed keeps its own size: by its idTaille; a record without it,
    // by the one size of its name within its species (of namesakes, none).
    std::optional<TailleInfo> found;
    int matching = 0;
    for (const TailleInfo &size : m_sizes) {
        const bool same = m_loadedSize->idTaille
            ? size.idTaille == m_loadedSize->idTaille
            : size.taille && size.taille == m_loadedSize->taille && size.idEspece == m_loadedSize->idEspece;
        if (same) {
            found = size;
            ++matching;
        }
    }
    return matching == 1 ? found : std::nullopt;
}

std::optional<QString> RaceModel::selectTaille(int index)
{
    setModified();
    if (index < 0 || index >= m_sizes.size())
        return std::nullopt;
    const std::optional<TailleInfo> before = currentSize();
    const TailleInfo &chosen = m_sizes.at(index);
    setText(Taille, sizeNames().at(index));
    m_chosenSize = chosen;
    if (before && before->idEspece != chosen.idEspece) {
        // The breed changes species: its services are those of the new one.
        setText(Soins, QString());
        m_selectedCodes.clear();
        m_items.clear();
    }
    return shownText(chosen.idEspece);
}

QString RaceModel::applyRace(const RaceInfo &race)
{
    setText(Race, shownText(race.nomRaceFr));
    setText(Minutes, strHourToMinutes(race.tempsExtra));
    setText(Prix, getMoneyFormat(race.tarifExtra));
    setText(Soins, shownText(race.soins));
    setText(Taille, shownText(race.nomTaille));
    m_chosenSize.reset();
    TailleInfo own;
    own.idTaille = race.idTaille && !race.idTaille->isEmpty() ? race.idTaille : RecordText();
    own.taille = race.nomTaille;
    own.idEspece = shownText(race.idEspece);
    m_loadedSize = own;
    inactif = race.actif && *race.actif == QLatin1String("0");
    return shownText(race.idEspece);
}

int RaceModel::beginServicesRequest(const QString &idEspece)
{
    Q_UNUSED(idEspece);
    return ++m_servicesToken;
}

bool RaceModel::applyServices(int token, const QList<SoinsInfo> &services)
{
    if (token != m_servicesToken)
        return false;
    m_items.clear();
    m_selectedCodes.clear();
    for (const SoinsInfo &service : services) {
        const QString code = shownText(service.codeSoins);
        m_items.append({code, shownText(service.descSoins)});
        const QString mark = QLatin1Char('[') + code + QLatin1Char(']');
        if (text(Soins).contains(mark) && !m_selectedCodes.contains(code))
            m_selectedCodes.append(code);
    }
    return true;
}

void RaceModel::applyDialogResult(const QStringList &codes)
{
    m_selectedCodes = codes;
    const QString soins = serviceCodeList(codes);
    if (soins != text(Soins))
        setModified();
    setText(Soins, soins);
}

QString RaceModel::serviceCodeList(const QStringList &codes)
{
    QString text;
    for (const QString &code : codes)
        text += QLatin1Char('[') + code + QLatin1Char(']');
    return text;
}

QString RaceModel::fieldMessage(Field field) const
{
    if (field == Soins)
        return QString();
    if (text(field).isEmpty())
        return QString::fromUtf8(kRequired);
    if (field == Prix)
        return numberFieldMessage(text(field), kSignedMoney);
    if (field == Minutes)
        return numberFieldMessage(text(field), kMinutes);
    return QString();
}

RaceModel::SaveStep RaceModel::saveStep() const
{
    if (!isModified())
        return SaveStep::Cancel;
    for (int field = 0; field < kFieldCount; ++field) {
        if (fieldFails(Field(field)))
            return SaveStep::Invalid;
    }
    if (!currentSize())
        return SaveStep::UnknownSize;
    return SaveStep::Send;
}

bool RaceModel::isUnknownCreation(const RaceInfo &race) const
{
    return shownText(race.idRace) != QLatin1String("0")
        && unknownCreation().sentAs(race.nomRaceFr, "nomRace")
        && unknownCreation().sentAs(race.idTaille, "idTaille");
}

void RaceModel::takeCreatedId(const QString &idRace)
{
    m_idRace = idRace;
}

FormFields RaceModel::saveForm(const QString &accountKey) const
{
    const TailleInfo size = currentSize().value_or(TailleInfo{});
    return {
        {QStringLiteral("license"), accountKey},
        {QStringLiteral("idRace"), m_idRace},
        {QStringLiteral("actif"), inactif ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("nomRace"), text(Race)},
        {QStringLiteral("nomRaceEn"), text(Race)},
        // As the field shows it once formatted, also before it lost the focus.
        {QStringLiteral("tarifExtra"), numberFieldText(text(Prix), kSignedMoney)},
        {QStringLiteral("soinsTempsExtra"), strMinuteToHour(numberFieldText(text(Minutes), kMinutes))},
        {QStringLiteral("idTaille"), shownText(size.idTaille)},
        {QStringLiteral("idEspece"), shownText(size.idEspece)},
        {QStringLiteral("soins"), text(Soins)},
    };
}
