#include "catalogue/raceModel.h"

#include "records/menuLabels.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

// The Inactif box as the form holds a stored breed: ticked when "actif" is "0".
QString inactifText(const RecordText &actif)
{
    return QString::fromLatin1(actif && *actif == QLatin1String("0") ? RaceModel::kOn : RaceModel::kOff);
}

} // namespace

RaceModel::RaceModel(const QString &idRace, const QString &accountKey)
    : m_idRace(idRace)
    , m_accountKey(accountKey)
{
    if (isNew()) {
        setText(Prix, getMoneyFormat(QStringLiteral("0")));
        setText(Minutes, getIntFormat(QStringLiteral("0")));
        setText(Inactif, QString::fromLatin1(kOff));
    }
}

QString RaceModel::title() const
{
    return QString::fromLatin1(isNew() ? kNewTitle : kEditTitle);
}

void RaceModel::setInactif(bool on)
{
    editText(Inactif, QString::fromLatin1(on ? kOn : kOff));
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
    if (index < 0 || index >= m_sizes.size()) {
        setModified();
        return std::nullopt;
    }
    const std::optional<TailleInfo> before = currentSize();
    const TailleInfo &chosen = m_sizes.at(index);
    m_chosenSize = chosen;
    // Also the same size chosen again modifies the form.
    editText(Taille, sizeNames().at(index));
    if (before && before->idEspece != chosen.idEspece) {
        // The breed changes species: its services are those of the new one.
        setText(Soins, QString());
        m_selectedCodes.clear();
        m_items.clear();
    }
    return shownText(chosen.idEspece);
}

namespace {

// A size as the merge tells sizes apart: its name, and its id where it has one.
QString sizeValue(const RecordText &idTaille, const QString &name)
{
    const QString id = shownText(idTaille).trimmed();
    return id.isEmpty() ? name : name + QStringLiteral(" (n° ") + id + QLatin1Char(')');
}

} // namespace

QList<std::pair<int, QString>> RaceModel::recordValues(const RaceInfo &race)
{
    return fieldValues({
        {Race, shownText(race.nomRaceFr)},
        {Taille, sizeValue(race.idTaille, shownText(race.nomTaille))},
        {Prix, getMoneyFormat(race.tarifExtra)},
        {Minutes, strHourToMinutes(race.tempsExtra)},
        {Soins, shownText(race.soins)},
        {Inactif, inactifText(race.actif)},
    });
}

void RaceModel::takeSizeOf(const RaceInfo &race)
{
    setText(Taille, shownText(race.nomTaille));
    m_chosenSize.reset();
    TailleInfo own;
    own.idTaille = race.idTaille && !race.idTaille->isEmpty() ? race.idTaille : RecordText();
    own.taille = race.nomTaille;
    own.idEspece = shownText(race.idEspece);
    m_loadedSize = own;
}

QString RaceModel::applyRace(const RaceInfo &race)
{
    m_loaded = race;
    m_stored.reset();
    for (const auto &[field, text] : recordValues(race)) {
        if (field != Taille)
            setText(Field(field), text);
    }
    takeSizeOf(race);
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
    // Only a dialog result that changes the text modifies the form.
    const QString soins = serviceCodeList(codes);
    if (soins != text(Soins))
        editText(Soins, soins);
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
    if (field == Soins || field == Inactif)
        return QString();
    if (text(field).isEmpty())
        return QString::fromUtf8(kRequiredText);
    if (field == Prix)
        return numberFieldMessage(text(field), kSignedMoney);
    if (field == Minutes)
        return numberFieldMessage(text(field), kMinutes);
    return QString();
}

RaceModel::SaveStep RaceModel::sendStep() const
{
    for (int field = 0; field < kTextFieldCount; ++field) {
        if (fieldFails(Field(field)))
            return SaveStep::Invalid;
    }
    if (!currentSize())
        return SaveStep::UnknownSize;
    return SaveStep::Send;
}

void RaceModel::takeCreatedId(const QString &idRace)
{
    m_idRace = idRace;
}

FormFields RaceModel::saveForm(const QString &accountKey) const
{
    const TailleInfo size = currentSize().value_or(TailleInfo{});
    // The English name is not on the form: a stored breed keeps it as stored
    // now (as loaded when it was not read again); a breed that has none given
    // by the service, and a new one, get the French name.
    const std::optional<RaceInfo> &stored = m_stored ? m_stored : m_loaded;
    const QString nomRaceEn = !isNew() && stored && stored->nomRaceEn ? *stored->nomRaceEn : text(Race);
    return {
        {QStringLiteral("license"), accountKey},
        {QStringLiteral("idRace"), m_idRace},
        {QStringLiteral("actif"), inactif() ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("nomRace"), text(Race)},
        {QStringLiteral("nomRaceEn"), nomRaceEn},
        // As the field shows it once formatted, also before it lost the focus.
        {QStringLiteral("tarifExtra"), numberFieldText(text(Prix), kSignedMoney)},
        {QStringLiteral("soinsTempsExtra"), strMinuteToHour(numberFieldText(text(Minutes), kMinutes))},
        {QStringLiteral("idTaille"), shownText(size.idTaille)},
        {QStringLiteral("idEspece"), shownText(size.idEspece)},
        {QStringLiteral("soins"), text(Soins)},
    };
}

std::optional<FormFields> RaceModel::saveRequest(QString *refusal)
{
    const SaveStep step = sendStep();
    if (m_stepView)
        m_stepView(step);
    switch (step) {
    case SaveStep::Send:
        return saveForm(m_accountKey);
    case SaveStep::UnknownSize:
        if (refusal)
            *refusal = QString::fromUtf8(kUnknownSizeToast);
        return std::nullopt;
    case SaveStep::Invalid:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RecordRead> RaceModel::recordRead() const
{
    return RecordRead{QString::fromLatin1(kGetRaceById), {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idRace"), m_idRace}}};
}

void RaceModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    readStoredRecord<RaceInfo>(
        QString::fromLatin1(kGetRaceById), {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idRace"), m_idRace}}, context,
        [this](const RaceInfo &record) {
            m_stored = record;
            return recordValues(record);
        },
        std::move(done));
}

QString RaceModel::fieldText(int field) const
{
    if (field != Taille)
        return EditorForm<RaceFields>::fieldText(field);
    const std::optional<TailleInfo> size = currentSize();
    return sizeValue(size ? size->idTaille : RecordText(), text(Taille));
}

void RaceModel::writeStoredField(int field, const QString &text)
{
    if (field == Taille && m_stored) {
        // The size as stored now, with its species: the services of that species.
        const std::optional<TailleInfo> before = currentSize();
        takeSizeOf(*m_stored);
        const std::optional<TailleInfo> now = currentSize();
        if (!before || !now || before->idEspece != now->idEspece) {
            m_items.clear();
            m_selectedCodes.clear();
        }
        m_servicesToLoad = shownText(m_stored->idEspece);
        return;
    }
    EditorForm<RaceFields>::writeStoredField(field, text);
    if (field == Soins) {
        // The codes chosen are those of the stored text, in the services' order.
        m_selectedCodes.clear();
        for (const auto &[code, label] : m_items) {
            if (text.contains(QLatin1Char('[') + code + QLatin1Char(']')) && !m_selectedCodes.contains(code))
                m_selectedCodes.append(code);
        }
    }
}

QString RaceModel::fieldLabel(int field) const
{
    static const char *const labels[kFieldCount] = {"Race", "Espèce", "Prix", "Minutes", "Soins", "Inactif"};
    return field >= 0 && field < kFieldCount ? QString::fromUtf8(labels[field]) : QString();
}

std::optional<CreationLook> RaceModel::creationLook(const FormFields &sent) const
{
    // Among the breeds, as the editors read them: one of the name and size sent.
    const FormFields fields{{QStringLiteral("license"), formValue(sent, QStringLiteral("license")).value_or(QString())}};
    return creationLookIn<RaceInfo>(
        QString::fromLatin1(kGetRace), fields,
        [sent](const RaceInfo &race) {
            return shownText(race.idRace) != QLatin1String("0") && sentAs(sent, shownText(race.nomRaceFr), "nomRace")
                && sentAs(sent, shownText(race.idTaille), "idTaille");
        },
        [](const RaceInfo &race) { return shownText(race.idRace); },
        [](const RaceInfo &race) -> QString { return shownText(race.nomRaceFr) + QStringLiteral(" (") + shownText(race.nomTaille) + u')'; },
        {}); // the road hands its id to recordMade
}

QString RaceModel::refusalText(const SaveOutcome &outcome) const
{
    return saveFailureToast(QLatin1Char(' ') + outcome.text);
}
