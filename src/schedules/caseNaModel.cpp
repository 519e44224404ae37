/*
 * Turns the slot editor's field texts into what the page shows and what the service receives. A
 * load runs applyTypes first, which fills the kind menu and, for a new slot, its defaults. A
 * stored slot then goes through applySlot, which keeps the record in m_stored. The chosen kind
 * lives in m_typeId, apart from the Type label; startText, endText and startAndEnd derive the
 * shown and sent times from it before saveForm builds the eight-field form.
 */
#include "schedules/caseNaModel.h"

#include "records/menuLabels.h"

#include "utils/numberField.h"
#include "utils/utils.h"

namespace {

// The shape of the Start field and of every text readDateTimeText accepts: 16 characters with a
// space at position 10.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString kTimeFormat = QStringLiteral("HH:mm");
// The date of a stored slot whose "dateJour" is empty.
const QString kEmptyDate = QStringLiteral("2000-01-01");
// Where the pickers open when Start holds no readable date; its time also serves the end picker.
const QDateTime kPickerDefault(QDate(2000, 1, 1), QTime(12, 0));

// A "yyyy-MM-dd HH:mm" text as its day and clock time (both invalid when the
// text is not one).
std::pair<QDate, QTime> readDateTimeText(const QString &text)
{
    // The length and space check comes first, so the day and clock parts can be cut at fixed
    // places.
    if (text.size() != 16 || text.at(10) != QLatin1Char(' '))
        return {};
    const QDate day = readServiceDay(text);
    // Characters 11 to 15 hold the "HH:mm" part; a "08:30" suffix gives 08:30.
    const QTime time = QTime::fromString(text.mid(11), kTimeFormat);
    if (!day.isValid() || !time.isValid())
        return {};
    return {day, time};
}

// Clock time as hours with a fraction, the shape the save sends: 09:45 gives 45 / 60 + 9 = 9.75.
double decimalHours(const QTime &time)
{
    return time.minute() / 60.0 + time.hour();
}

QString sentField(const FormFields &sent, const char *name)
{
    return formValue(sent, QString::fromLatin1(name)).value_or(QString());
}

} // namespace

// The title follows the slot id alone: "0" gets the new-slot title.
CaseNaModel::CaseNaModel(const QString &idCaseHoraire, const QString &idToiletteur, const QString &accountKey,
                         const QDateTime &start)
    : m_accountKey(accountKey)
    , m_idCaseHoraire(idCaseHoraire)
    , m_idToiletteur(idToiletteur)
    , m_start(start)
    , m_title(QString::fromLatin1(idCaseHoraire == QLatin1String("0") ? kNewTitle : kEditTitle))
{
    // The form stays loading until applyTypes (new slot) or applySlot (stored slot) clears it.
    setLoading(true);
}

FormFields CaseNaModel::typeListForm() const
{
    return {{QStringLiteral("license"), m_accountKey}};
}

bool CaseNaModel::applyTypes(const QList<TypeCaseInfo> &types)
{
    m_types = types;
    // Kinds have no second name, so the middle label maker returns an empty text.
    m_typeNames = recordMenuLabels(m_types, &TypeCaseInfo::typeCase, &TypeCaseInfo::idTypeCase,
                                   [](const TypeCaseInfo &) { return QString(); });
    // A stored slot keeps the form loading, and the true result tells the caller to load that slot
    // next.
    if (!isNew())
        return true;
    // A new slot: the third kind of the list (none when the list is shorter,
    // so that the user picks one), the tapped time and half an hour.
    m_typeId = m_types.size() >= 3 ? shownText(m_types.at(2).idTypeCase) : QString();
    setText(Field::Type, m_typeNames.size() >= 3 ? m_typeNames.at(2) : QString());
    // The tapped start, with an end 30 minutes later: a 14:40 start gives a 15:10 end.
    setText(Field::Start, m_start.toString(kDateTimeFormat));
    setText(Field::End, getTimePart(m_start.addSecs(30 * 60)));
    setText(Field::Minutes, QStringLiteral("30"));
    setText(Field::Note, QString());
    setLoading(false);
    setModified(true); // leaving a new slot at once asks
    // False, because a new slot has nothing stored to read.
    return false;
}

FormFields CaseNaModel::slotForm() const
{
    return {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}};
}

std::pair<QString, QString> CaseNaModel::storedKind(const CaseHoraire &slot) const
{
    const QString id = shownText(slot.typeCase);
    QString label = shownText(slot.descFr);
    // The loop does not stop at a match, so with repeated ids the last one's label wins; an empty
    // id keeps the slot's own description.
    for (qsizetype position = 0; position < m_types.size() && position < m_typeNames.size(); ++position) {
        if (!id.isEmpty() && m_types.at(position).idTypeCase == id)
            label = m_typeNames.at(position);
    }
    return {id, label};
}

QList<std::pair<int, QString>> CaseNaModel::slotValues(const CaseHoraire &slot) const
{
    const auto [id, label] = storedKind(slot);
    // A slot with no kind counts as kind "0", which has its own times.
    const QString typeId = id.isEmpty() ? QStringLiteral("0") : id;
    QString ownStart;
    QString ownEnd;
    // An absent or empty day falls back to kEmptyDate, so the times can still be read.
    const QString day = slot.dateJour && !slot.dateJour->isEmpty() ? *slot.dateJour : kEmptyDate;
    try {
        // Only the first 10 characters of the day, the date, are used.
        const QDateTime start = getDateTimeFromStrings(day.left(10), slot.hreDebut);
        const QDateTime end = getDateTimeFromStrings(day.left(10), slot.hreFin);
        const bool beforeOpening = typeId == QLatin1String(kBeforeOpening);
        // Before opening, the stored end is the opening time, which Start holds: a stored slot
        // from 00:00 to 08:30 shows a Start of 08:30.
        ownStart = (beforeOpening ? end : start).toString(kDateTimeFormat);
        // The end is the slot's own only for a kind with its own times; for the
        // others it is the kind's, and a kind chosen later starts with half an hour.
        ownEnd = hasOwnTimes(typeId) ? getTimePart(end) : getTimePart((beforeOpening ? end : start).addSecs(30 * 60));
    } catch (const ConversionError &) {
        // Times the editor cannot read: the user sets them again.
    }
    return fieldValues({{Field::Type, label},
                        {Field::Start, ownStart},
                        {Field::End, ownEnd},
                        {Field::Note, shownText(slot.noteRDV)}});
}

void CaseNaModel::applySlot(const CaseHoraire &slot)
{
    // Kept for sentGroomer and for mapping the stored Type label back to its id.
    m_stored = slot;
    m_typeId = storedKind(slot).first;
    QString minutes;
    try {
        // The stored length, end minus start; it is left empty when either time cannot be read.
        minutes = QString::number(strHeureToMinute(slot.hreFin) - strHeureToMinute(slot.hreDebut));
    } catch (const ConversionError &) {
    }
    setText(Field::Minutes, minutes);
    for (const auto &[field, text] : slotValues(slot))
        setText(Field(field), text);
    setLoading(false);
    // A loaded slot starts out unchanged, unlike a new one.
    setModified(false);
}

QString CaseNaModel::typeId() const
{
    return m_typeId.isEmpty() ? QStringLiteral("0") : m_typeId;
}

QString CaseNaModel::sentGroomer() const
{
    // A slot moved to another groomer elsewhere stays with that groomer.
    if (m_stored && !isNew() && !shownText(m_stored->idToiletteur).isEmpty())
        return shownText(m_stored->idToiletteur);
    return m_idToiletteur;
}

void CaseNaModel::selectType(int position)
{
    if (position < 0 || position >= m_types.size() || position >= m_typeNames.size())
        return;
    m_typeId = shownText(m_types.at(position).idTypeCase);
    editText(Field::Type, m_typeNames.at(position));
}

QString CaseNaModel::typeIdOfStoredLabel(const QString &label) const
{
    // The stored slot's label is checked first, because it may be the slot's own description,
    // which no menu entry shows.
    if (m_stored) {
        const auto [id, storedLabel] = storedKind(*m_stored);
        if (storedLabel == label)
            return id;
    }
    for (qsizetype position = 0; position < m_types.size() && position < m_typeNames.size(); ++position) {
        if (m_typeNames.at(position) == label)
            return shownText(m_types.at(position).idTypeCase);
    }
    // No match leaves no kind, which typeId reads as "0".
    return QString();
}

void CaseNaModel::writeStoredField(int field, const QString &text)
{
    // When a stored value is written back into Type, the chosen kind follows it; otherwise the
    // label and typeId would disagree.
    if (field == int(Field::Type))
        m_typeId = typeIdOfStoredLabel(text);
    EditorForm::writeStoredField(field, text);
}

bool CaseNaModel::hasOwnTimes(const QString &id)
{
    // Only these three fixed ids take their times from the kind.
    return id != QLatin1String(kAfterClosing) && id != QLatin1String(kBeforeOpening) && id != QLatin1String(kDayNote);
}

void CaseNaModel::setStart(const QDateTime &start)
{
    editText(Field::Start, start.toString(kDateTimeFormat));
}

QString CaseNaModel::startText() const
{
    // A day note shows the whole day of its date; the other kinds the start set.
    const QString own = text(Field::Start);
    // For example, a day note with a Start of "D 14:30" shows "D 00:00"; an unreadable Start is
    // shown as typed.
    if (typeId() == QLatin1String(kDayNote)) {
        const QDate day = readDateTimeText(own).first;
        if (day.isValid())
            return QDateTime(day, QTime(0, 0)).toString(kDateTimeFormat);
    }
    return own;
}

QString CaseNaModel::endText() const
{
    // The kinds that set their own end show the end the save will send: the
    // greyed "Heure fin" never shows a time that is not the one sent.
    const QString id = typeId();
    if (id == QLatin1String(kAfterClosing) || id == QLatin1String(kDayNote))
        return QStringLiteral("23:59");
    if (id == QLatin1String(kBeforeOpening)) {
        // "Heure début" holds the opening time, which ends the slot.
        const QTime time = readDateTimeText(text(Field::Start)).second;
        if (time.isValid())
            return time.toString(kTimeFormat);
    }
    // Kinds with their own times, and a before-opening slot whose Start cannot be read, show the
    // End field as it was set.
    return text(Field::End);
}

void CaseNaModel::setEnd(const QTime &end)
{
    editText(Field::End, end.toString(kTimeFormat));
}

void CaseNaModel::setNote(const QString &note)
{
    editText(Field::Note, note);
}

void CaseNaModel::setMinutes(const QString &minutes)
{
    editText(Field::Minutes, minutes);
}

void CaseNaModel::minutesFocusLost()
{
    // A text that holds no number stays as typed: it is never made a zero.
    setText(Field::Minutes, numberFieldText(minutesText(), kSignedMinutes));
}

CaseNaModel::Checks CaseNaModel::validate() const
{
    Checks checks;
    const QString id = typeId();
    // An empty Type asks for a value; a label with no known kind gets its own message.
    if (typeText().isEmpty())
        checks.type = QString::fromLatin1(kRequiredText);
    else if (id == QLatin1String("0"))
        checks.type = QString::fromUtf8(kUnknownType); // never sent as kind "0", the money line
    // Only the day decides the start check, and an unreadable time makes the day invalid as well.
    const auto [day, start] = readDateTimeText(startText());
    if (!day.isValid())
        checks.start = QString::fromLatin1(kRequiredText);
    // Kinds that set their own end are not checked, since endText gives them a fixed or derived
    // end.
    if (hasOwnTimes(id)) {
        const QTime end = QTime::fromString(endText(), kTimeFormat);
        if (!end.isValid())
            checks.end = QString::fromLatin1(kRequiredText);
        else if (start.isValid() && end < start)
            checks.end = QString::fromUtf8(kEndBeforeStart);
    }
    return checks;
}

std::pair<QString, QString> CaseNaModel::startAndEnd() const
{
    const QString id = typeId();
    const QString start = startText();
    // The date with its trailing space, "yyyy-MM-dd ", so that a clock time can be appended.
    const QString day = start.left(11);
    if (id == QLatin1String(kBeforeOpening))
        return {day + QStringLiteral("00:00"), start};
    if (id == QLatin1String(kAfterClosing))
        return {start, day + QStringLiteral("23:59")};
    if (id == QLatin1String(kDayNote))
        return {day + QStringLiteral("00:00"), day + QStringLiteral("23:59")};
    return {start, day + endText()};
}

std::optional<FormFields> CaseNaModel::saveForm() const
{
    // validate runs again here, so this form is never built from unchecked texts.
    if (!validate().passed())
        return std::nullopt;
    const auto [startText, endText] = startAndEnd();
    const auto [day, start] = readDateTimeText(startText);
    const auto [endDay, end] = readDateTimeText(endText);
    // The composed texts are read again; if either cannot be read, nothing is sent.
    if (!day.isValid() || !endDay.isValid())
        return std::nullopt;
    return FormFields{
        {QStringLiteral("license"), m_accountKey},
        {QStringLiteral("idCaseHoraire"), m_idCaseHoraire},
        {QStringLiteral("dateJour"), startText.left(10)},
        {QStringLiteral("hreDebut"), numberText(decimalHours(start))},
        {QStringLiteral("hreFin"), numberText(decimalHours(end))},
        {QStringLiteral("typeCaseHoraire"), typeId()},
        {QStringLiteral("idToiletteur"), sentGroomer()},
        {QStringLiteral("noteRDV"), noteText()},
    };
}

std::optional<FormFields> CaseNaModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal); // the messages are under the fields
    // Kept so the page can show each check's message under its field; saveForm checks again on its
    // own.
    m_saveChecks = validate();
    return saveForm();
}

std::optional<RecordRead> CaseNaModel::recordRead() const
{
    return RecordRead{QString::fromLatin1(kSlotScript), slotForm()};
}

void CaseNaModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    const FormFields form = slotForm();
    ServiceClient::instance().post(QString::fromLatin1(kSlotScript), form, context,
                                   [this, form, done](const ServiceAnswer &answer) {
                                       // An empty outer value is a failed read, and an empty inner
                                       // one is a slot that no longer exists.
                                       const auto slot = singleRecordAnswer<CaseHoraire>(answer, StatusCheck::Require200);
                                       // An answer that is not about the form sent is treated as a
                                       // failed read.
                                       if (!slot || !storedAnswerIsAbout(answer, form)) {
                                           done({StoredRecord::State::Failed, {}});
                                           return;
                                       }
                                       // Deleted from the calendar, a slot stays stored with
                                       // the status that removes it: it is gone as well.
                                       if (!*slot || isRemovedByStatus(**slot)) {
                                           done({StoredRecord::State::Gone, {}});
                                           return;
                                       }
                                       // The fresh read replaces m_stored, so later saves use the
                                       // current groomer and label.
                                       m_stored = **slot;
                                       done({StoredRecord::State::Found, slotValues(**slot)});
                                   });
}

QString CaseNaModel::fieldLabel(int field) const
{
    switch (Field(field)) {
    case Field::Type:
        return QString::fromUtf8(kTypeLabel);
    case Field::Start:
        return QString::fromUtf8("Heure début");
    case Field::End:
        return QStringLiteral("Heure fin");
    case Field::Minutes:
        return QStringLiteral("Minutes");
    case Field::Note:
        return QStringLiteral("Note RDV");
    }
    return QString();
}

QString CaseNaModel::savedResult(const QString &answer)
{
    return QStringLiteral("saved~") + answer;
}

QString CaseNaModel::savedResult(const SaveOutcome &outcome, const FormFields &sent) const
{
    Q_UNUSED(sent);
    return savedResult(outcome.text);
}

bool CaseNaModel::isCreationOf(const FormFields &sent, const CaseHoraire &record)
{
    // Texts must match exactly, while the times are compared as numbers within 0.005 hours, which
    // is 18 seconds.
    return sentAs(sent, shownText(record.dateJour), "dateJour") && sentAs(sent, shownText(record.idToiletteur), "idToiletteur")
        && sentAs(sent, shownText(record.typeCase), "typeCaseHoraire") && sentAs(sent, shownText(record.noteRDV), "noteRDV")
        && sameNumberText(shownText(record.hreDebut), sentField(sent, "hreDebut"), 0.005)
        && sameNumberText(shownText(record.hreFin), sentField(sent, "hreFin"), 0.005);
}

std::optional<CreationLook> CaseNaModel::creationLook(const FormFields &sent) const
{
    // The slot is looked for in its groomer's day, as the calendar reads it.
    const QString day = sentField(sent, "dateJour");
    // The groomer's one-day range: dateDebut and dateFin are both the sent day.
    const FormFields groomerDay{{QStringLiteral("license"), sentField(sent, "license")},
                                {QStringLiteral("idToiletteur"), sentField(sent, "idToiletteur")},
                                {QStringLiteral("dateDebut"), day},
                                {QStringLiteral("dateFin"), day}};
    return creationLookIn<CaseHoraire>(
        QString::fromLatin1(kGroomerDayScript), groomerDay,
        [sent](const CaseHoraire &record) { return isCreationOf(sent, record); },
        [](const CaseHoraire &record) { return shownText(record.idCaseHoraire); },
        [](const CaseHoraire &record) {
            // The description a match is shown by: its kind, its day and both times.
            return QStringLiteral("%1 le %2 de %3 à %4")
                .arg(shownText(record.descFr), shownText(record.dateJour).left(10), floatToTimeFormat(record.hreDebut),
                     floatToTimeFormat(record.hreFin));
        },
        // Taken by its id (recordMade): nothing else of it is the editor's.
        {});
}

void CaseNaModel::recordMade(const QString &id)
{
    // The slot found is the one this editor now changes.
    m_idCaseHoraire = id;
    m_title = QString::fromLatin1(kEditTitle);
}

QString CaseNaModel::unknownOutcomeResult(const FormFields &sent)
{
    // Field 2 the slot, 3 its day, 6 its groomer, as in a saved result.
    return QStringLiteral("saved~~") + sentField(sent, "idCaseHoraire") + QLatin1Char('~') + sentField(sent, "dateJour")
        + QStringLiteral("~~~") + sentField(sent, "idToiletteur");
}

QDateTime CaseNaModel::startPickerValue() const
{
    // Both parts come from startText, so a day note opens at midnight.
    const auto [day, time] = readDateTimeText(startText());
    if (!day.isValid())
        return kPickerDefault;
    return QDateTime(day, time);
}

QTime CaseNaModel::endPickerValue() const
{
    const QTime end = QTime::fromString(endText(), kTimeFormat);
    return end.isValid() ? end : kPickerDefault.time();
}
