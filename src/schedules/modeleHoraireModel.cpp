#include "schedules/modeleHoraireModel.h"

#include "records/toiletteurInfo.h"
#include "schedules/employeeChoice.h"
#include "utils/utils.h"

const std::array<const char *, ModeleHoraireModel::kDays> ModeleHoraireModel::kDayLabels = {
    "DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"};

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm");

// The kinds of item that carry the editor's values.
const QString kBeforeOpening = QStringLiteral("-1");
const QString kAfterClosing = QStringLiteral("-2");
const QString kDayOff = QStringLiteral("-5");

// The weekday row of a "jourSemaine" text ("0" Sunday to "6" Saturday), or -1.
int dayOf(const RecordText &jourSemaine)
{
    if (!jourSemaine || jourSemaine->size() != 1)
        return -1;
    const char16_t digit = jourSemaine->at(0).unicode();
    return digit >= u'0' && digit <= u'6' ? int(digit - u'0') : -1;
}

} // namespace

ModeleHoraireModel::ModeleHoraireModel(const QString &accountKey, const QStringList &employeeIds,
                                       const QStringList &employeeNames, const QString &employeeName,
                                       const QString &idModeleHoraire, const ParamAppInfo &params,
                                       const QString &employeeId)
    : m_accountKey(accountKey)
    , m_employeeIds(employeeIds)
    , m_employeeNames(employeeNames)
    , m_idModeleHoraire(idModeleHoraire)
    , m_groomerText(employeeName)
    , m_groomerPosition(employeePosition(employeeIds, employeeNames, employeeId))
{
    for (Day &day : m_days) {
        day.opening = shownText(params.hreOuverture);
        day.closing = shownText(params.hreFermeture);
    }
    beginLoad();
}

FormFields ModeleHoraireModel::recordForm() const
{
    return {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idModeleHoraire"), m_idModeleHoraire}};
}

void ModeleHoraireModel::beginLoad()
{
    FormLoad::beginLoad();
    if (loadsStoredTemplate())
        m_recordPart = beginLoadPart();
}

std::optional<FormFields> ModeleHoraireModel::applyRecord(
    const std::optional<std::optional<ModeleHoraireInfo>> &answer)
{
    if (!answer || !*answer) {
        endLoadPart(m_recordPart, false);
        return std::nullopt;
    }
    const ModeleHoraireInfo &record = **answer;
    if (record.nomModele)
        m_description = *record.nomModele;
    // The template's own groomer, by its id, shown by its label: its first name
    // may be another's. One not listed shows its first name and is chosen again.
    if (record.prenomToiletteur || record.idToiletteur) {
        m_groomerPosition = employeePosition(m_employeeIds, m_employeeNames, record.idToiletteur.value_or(QString()));
        m_groomerText = m_groomerPosition >= 0 ? m_employeeNames.at(m_groomerPosition)
                                               : record.prenomToiletteur.value_or(QString());
    }
    // The template keeps the groomer it was stored with.
    if (record.idToiletteur && !record.idToiletteur->isEmpty())
        m_loadedGroomerId = *record.idToiletteur;
    const QString id = record.idModeleHoraire.value_or(m_idModeleHoraire);
    m_itemsPart = beginLoadPart();
    endLoadPart(m_recordPart, true);
    return FormFields{{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idModeleHoraire"), id}};
}

void ModeleHoraireModel::applyItems(const std::optional<QList<ModeleHoraireItemInfo>> &items)
{
    endLoadPart(m_itemsPart, items.has_value());
    if (!items)
        return;
    // In the answer's order, a later item of a day and kind over an earlier one;
    // what no item gives keeps its default.
    for (const ModeleHoraireItemInfo &item : *items) {
        const int day = dayOf(item.jourSemaine);
        if (day < 0 || !item.typeCase)
            continue;
        if (*item.typeCase == kBeforeOpening)
            m_days[day].opening = floatToTimeFormat(item.hreFin);
        else if (*item.typeCase == kAfterClosing)
            m_days[day].closing = floatToTimeFormat(item.hreDebut);
        else if (*item.typeCase == kDayOff)
            m_days[day].dayOff = true;
    }
}

void ModeleHoraireModel::setDescription(const QString &text)
{
    if (m_description == text)
        return;
    m_description = text;
    m_modified = true;
}

void ModeleHoraireModel::selectGroomer(int position)
{
    if (position < 0 || position >= m_employeeNames.size())
        return;
    const std::optional<QString> before = groomerId();
    const QString shownBefore = m_groomerText;
    m_groomerPosition = position;
    m_groomerText = m_employeeNames.at(position);
    m_loadedGroomerId.reset();
    if (groomerId() != before || m_groomerText != shownBefore)
        m_modified = true;
}

void ModeleHoraireModel::setOpening(int day, const QTime &time)
{
    setTime(&Day::opening, day, time);
}

void ModeleHoraireModel::setClosing(int day, const QTime &time)
{
    setTime(&Day::closing, day, time);
}

void ModeleHoraireModel::setTime(QString Day::*hour, int day, const QTime &time)
{
    if (day < 0 || day >= kDays || !time.isValid())
        return;
    QString &shown = m_days[day].*hour;
    const QString text = time.toString(kTimeFormat);
    if (shown != text) {
        shown = text;
        m_modified = true;
    }
}

void ModeleHoraireModel::setDayOff(int day, bool off)
{
    if (day < 0 || day >= kDays || m_days[day].dayOff == off)
        return;
    m_days[day].dayOff = off;
    m_modified = true;
}

bool ModeleHoraireModel::isUnknownCreation(const ModeleHoraireInfo &modele) const
{
    return shownText(modele.idModeleHoraire) != QLatin1String("0")
        && unknownCreation.sentAs(modele.nomModele, "nomModele")
        && unknownCreation.sentAs(modele.idToiletteur, "idToiletteur");
}

void ModeleHoraireModel::takeCreatedRecord(const ModeleHoraireInfo &modele)
{
    m_idModeleHoraire = shownText(modele.idModeleHoraire);
}

std::optional<QString> ModeleHoraireModel::groomerId() const
{
    if (m_loadedGroomerId)
        return m_loadedGroomerId;
    if (m_groomerPosition < 0 || m_groomerPosition >= m_employeeNames.size())
        return std::nullopt;
    if (m_groomerPosition >= m_employeeIds.size())
        return std::nullopt;
    const QString &id = m_employeeIds.at(m_groomerPosition);
    if (isAllGroomersId(id))
        return QString::fromLatin1(kTemplateAllGroomersId);
    return id;
}

std::optional<QString> ModeleHoraireModel::hoursList(const std::array<QString, kDays> &times, QString *badTime)
{
    QStringList texts;
    for (const QString &time : times) {
        try {
            texts.append(numberText(strTimeFloatFormat(time)));
        } catch (const ConversionError &) {
            if (badTime)
                *badTime = time;
            return std::nullopt;
        }
    }
    return texts.join(QStringLiteral("; "));
}

ModeleHoraireModel::Save ModeleHoraireModel::saveForm() const
{
    Save save;
    if (loadState() == LoadState::Loading) {
        save.refusal = QString::fromUtf8(kNotLoadedToast);
        return save;
    }
    if (loadState() == LoadState::Failed) {
        save.refusal = QString::fromUtf8(kLoadFailedToast);
        return save;
    }
    const std::optional<QString> groomer = groomerId();
    if (!groomer) {
        save.refusal = QString::fromUtf8(kUnknownGroomerToast);
        return save;
    }
    std::array<QString, kDays> openings;
    std::array<QString, kDays> closings;
    QStringList daysOff;
    for (int day = 0; day < kDays; ++day) {
        openings[day] = m_days[day].opening;
        closings[day] = m_days[day].closing;
        daysOff.append(m_days[day].dayOff ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString badTime;
    const std::optional<QString> heuresOuv = hoursList(openings, &badTime);
    const std::optional<QString> heuresFerm = heuresOuv ? hoursList(closings, &badTime) : std::nullopt;
    if (!heuresOuv || !heuresFerm) {
        save.refusal = QString::fromUtf8(kBadTimeToast) + QStringLiteral("« %1 »").arg(badTime);
        return save;
    }
    save.form = FormFields{
        {QStringLiteral("license"), m_accountKey},
        {QStringLiteral("idModeleHoraire"), m_idModeleHoraire},
        {QStringLiteral("idToiletteur"), *groomer},
        {QStringLiteral("nomModele"), m_description},
        {QStringLiteral("heuresOuv"), *heuresOuv},
        {QStringLiteral("heuresFerm"), *heuresFerm},
        {QStringLiteral("conges"), daysOff.join(QLatin1Char(';'))},
    };
    return save;
}
