#include "schedules/caseNaModel.h"

#include "records/menuLabels.h"

#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString kTimeFormat = QStringLiteral("HH:mm");
// The date of a stored slot whose "dateJour" is empty.
const QString kEmptyDate = QStringLiteral("2000-01-01");
const QDateTime kPickerDefault(QDate(2000, 1, 1), QTime(12, 0));

// A "yyyy-MM-dd HH:mm" text as its day and clock time (both invalid when the
// text is not one).
std::pair<QDate, QTime> readDateTimeText(const QString &text)
{
    if (text.size() != 16 || text.at(10) != QLatin1Char(' '))
        return {};
    const QDate day = readServiceDay(text);
    const QTime time = QTime::fromString(text.mid(11), kTimeFormat);
    if (!day.isValid() || !time.isValid())
        return {};
    return {day, time};
}

double decimalHours(const QTime &time)
{
    return time.minute() / 60.0 + time.hour();
}

} // namespace

CaseNaModel::CaseNaModel(const QString &idCaseHoraire, const QString &idToiletteur, const QString &accountKey,
                         const QDateTime &start)
    : m_accountKey(accountKey)
    , m_idCaseHoraire(idCaseHoraire)
    , m_idToiletteur(idToiletteur)
    , m_start(start)
    , m_title(QString::fromLatin1(idCaseHoraire == QLatin1String("0") ? kNewTitle : kEditTitle))
{
}

FormFields CaseNaModel::typeListForm() const
{
    return {{QStringLiteral("license"), m_accountKey}};
}

bool CaseNaModel::applyTypes(const QList<TypeCaseInfo> &types)
{
    m_types = types;
    m_typeNames = recordMenuLabels(m_types, &TypeCaseInfo::typeCase, &TypeCaseInfo::idTypeCase,
                                   [](const TypeCaseInfo &) { return QString(); });
    if (!isNew())
        return true;
    // A new slot: the third kind of the list (none when the list is shorter,
    // so that the user picks one), the tapped time and half an hour.
    m_typeText = m_typeNames.size() >= 3 ? m_typeNames.at(2) : QString();
    m_typeId = m_types.size() >= 3 ? shownText(m_types.at(2).idTypeCase) : QString();
    m_ownStartText = m_start.toString(kDateTimeFormat);
    m_ownEndText = getTimePart(m_start.addSecs(30 * 60));
    m_minutesText = QStringLiteral("30");
    m_noteText.clear();
    // The default kind's rule, as if it had been chosen: a kind that sets its
    // own end shows that end, greyed.
    applyKind();
    m_loading = false;
    m_modified = true; // leaving a new slot at once asks
    return false;
}

FormFields CaseNaModel::slotForm() const
{
    return {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}};
}

void CaseNaModel::applySlot(const CaseHoraire &slot)
{
    selectStoredKind(slot);
    try {
        m_minutesText = QString::number(strHeureToMinute(slot.hreFin) - strHeureToMinute(slot.hreDebut));
    } catch (const ConversionError &) {
        m_minutesText.clear();
    }
    const QString day = slot.dateJour && !slot.dateJour->isEmpty() ? *slot.dateJour : kEmptyDate;
    try {
        const QDateTime start = getDateTimeFromStrings(day.left(10), slot.hreDebut);
        const QDateTime end = getDateTimeFromStrings(day.left(10), slot.hreFin);
        const bool beforeOpening = typeId() == QLatin1String(kBeforeOpening);
        m_ownStartText = (beforeOpening ? end : start).toString(kDateTimeFormat);
        // The end is the slot's own only for a kind with its own times; for the
        // others it is the kind's, and a kind chosen later starts with half an hour.
        m_ownEndText = hasOwnTimes(typeId()) ? getTimePart(end)
                                             : getTimePart((beforeOpening ? end : start).addSecs(30 * 60));
    } catch (const ConversionError &) {
        // Times the editor cannot read: the user sets them again.
        m_ownStartText.clear();
        m_ownEndText.clear();
    }
    selectStoredKind(slot);
    m_noteText = shownText(slot.noteRDV);
    m_loading = false;
    m_modified = false;
}

QString CaseNaModel::typeId() const
{
    return m_typeId.isEmpty() ? QStringLiteral("0") : m_typeId;
}

void CaseNaModel::selectType(int position)
{
    if (position < 0 || position >= m_types.size() || position >= m_typeNames.size())
        return;
    m_modified = true;
    m_typeText = m_typeNames.at(position);
    m_typeId = shownText(m_types.at(position).idTypeCase);
    applyKind();
}

void CaseNaModel::selectStoredKind(const CaseHoraire &slot)
{
    m_modified = true;
    m_typeId = shownText(slot.typeCase);
    m_typeText = shownText(slot.descFr);
    for (qsizetype position = 0; position < m_types.size() && position < m_typeNames.size(); ++position) {
        if (!m_typeId.isEmpty() && m_types.at(position).idTypeCase == m_typeId)
            m_typeText = m_typeNames.at(position);
    }
    applyKind();
}

bool CaseNaModel::hasOwnTimes(const QString &id)
{
    return id != QLatin1String(kAfterClosing) && id != QLatin1String(kBeforeOpening) && id != QLatin1String(kDayNote);
}

void CaseNaModel::applyKind()
{
    m_endEditable = hasOwnTimes(typeId());
    showWhatIsSent();
}

void CaseNaModel::setStart(const QDateTime &start)
{
    m_ownStartText = start.toString(kDateTimeFormat);
    m_modified = true;
    showWhatIsSent();
}

void CaseNaModel::showWhatIsSent()
{
    // The kinds that set their own end show the times the save will send: the
    // greyed "Heure fin" never keeps a time that is not the one sent. What a kind
    // sets is shown only while it is chosen: the user's own start and end stay
    // apart, and a kind chosen again shows them.
    const QString id = typeId();
    const auto [day, time] = readDateTimeText(m_ownStartText);
    m_startText = m_ownStartText;
    m_endText = m_ownEndText;
    if (id == QLatin1String(kAfterClosing)) {
        m_endText = QStringLiteral("23:59");
    } else if (id == QLatin1String(kBeforeOpening)) {
        // "Heure début" holds the opening time, which ends the slot.
        if (time.isValid())
            m_endText = time.toString(kTimeFormat);
    } else if (id == QLatin1String(kDayNote)) {
        // The whole day of the date.
        if (day.isValid())
            m_startText = QDateTime(day, QTime(0, 0)).toString(kDateTimeFormat);
        m_endText = QStringLiteral("23:59");
    }
}

void CaseNaModel::setEnd(const QTime &end)
{
    m_ownEndText = end.toString(kTimeFormat);
    m_endText = m_ownEndText;
    m_modified = true;
}

void CaseNaModel::setNote(const QString &note)
{
    m_noteText = note;
    m_modified = true;
}

void CaseNaModel::setMinutes(const QString &minutes)
{
    m_minutesText = minutes;
    m_modified = true;
}

void CaseNaModel::minutesFocusLost()
{
    // A text that holds no number stays as typed: it is never made a zero.
    m_minutesText = numberFieldText(m_minutesText, kSignedMinutes);
}

CaseNaModel::Checks CaseNaModel::validate() const
{
    Checks checks;
    const QString id = typeId();
    if (m_typeText.isEmpty())
        checks.type = QString::fromLatin1(kRequired);
    else if (id == QLatin1String("0"))
        checks.type = QString::fromUtf8(kUnknownType); // never sent as kind "0", the money line
    const auto [day, start] = readDateTimeText(m_startText);
    if (!day.isValid())
        checks.start = QString::fromLatin1(kRequired);
    if (hasOwnTimes(id)) {
        const QTime end = QTime::fromString(m_endText, kTimeFormat);
        if (!end.isValid())
            checks.end = QString::fromLatin1(kRequired);
        else if (start.isValid() && end < start)
            checks.end = QString::fromUtf8(kEndBeforeStart);
    }
    return checks;
}

std::pair<QString, QString> CaseNaModel::startAndEnd() const
{
    const QString id = typeId();
    const QString day = m_startText.left(11);
    if (id == QLatin1String(kBeforeOpening))
        return {day + QStringLiteral("00:00"), m_startText};
    if (id == QLatin1String(kAfterClosing))
        return {m_startText, day + QStringLiteral("23:59")};
    if (id == QLatin1String(kDayNote))
        return {day + QStringLiteral("00:00"), day + QStringLiteral("23:59")};
    return {m_startText, day + m_endText};
}

std::optional<FormFields> CaseNaModel::saveForm() const
{
    if (!validate().passed())
        return std::nullopt;
    const auto [startText, endText] = startAndEnd();
    const auto [day, start] = readDateTimeText(startText);
    const auto [endDay, end] = readDateTimeText(endText);
    if (!day.isValid() || !endDay.isValid())
        return std::nullopt;
    return FormFields{
        {QStringLiteral("license"), m_accountKey},
        {QStringLiteral("idCaseHoraire"), m_idCaseHoraire},
        {QStringLiteral("dateJour"), startText.left(10)},
        {QStringLiteral("hreDebut"), numberText(decimalHours(start))},
        {QStringLiteral("hreFin"), numberText(decimalHours(end))},
        {QStringLiteral("typeCaseHoraire"), typeId()},
        {QStringLiteral("idToiletteur"), m_idToiletteur},
        {QStringLiteral("noteRDV"), m_noteText},
    };
}

QString CaseNaModel::savedResult(const QString &answer)
{
    return QStringLiteral("saved~") + answer;
}

bool CaseNaModel::isUnknownCreation(const CaseHoraire &record) const
{
    return unknownCreation.sentAs(record.dateJour, "dateJour") && unknownCreation.sentAs(record.idToiletteur, "idToiletteur")
        && unknownCreation.sentAs(record.typeCase, "typeCaseHoraire") && unknownCreation.sentAs(record.noteRDV, "noteRDV")
        && sameNumberText(shownText(record.hreDebut), unknownCreation.sentField("hreDebut"), 0.005)
        && sameNumberText(shownText(record.hreFin), unknownCreation.sentField("hreFin"), 0.005);
}

void CaseNaModel::takeCreatedRecord(const CaseHoraire &record)
{
    m_idCaseHoraire = shownText(record.idCaseHoraire);
}

QString CaseNaModel::unknownOutcomeResult(const FormFields &sent)
{
    auto field = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()); };
    // Field 2 the slot, 3 its day, 6 its groomer, as in a saved result.
    return QStringLiteral("saved~~") + field("idCaseHoraire") + QLatin1Char('~') + field("dateJour")
        + QStringLiteral("~~~") + field("idToiletteur");
}

QDateTime CaseNaModel::startPickerValue() const
{
    const auto [day, time] = readDateTimeText(m_startText);
    if (!day.isValid())
        return kPickerDefault;
    return QDateTime(day, time);
}

QTime CaseNaModel::endPickerValue() const
{
    const QTime end = QTime::fromString(m_endText, kTimeFormat);
    return end.isValid() ? end : kPickerDefault.time();
}
