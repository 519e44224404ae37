/*
 * Holds the weekly template editor's state and turns it into loads and a save form. The
 * constructor gives every day the salon's opening and closing hours as a working day, then starts
 * the load. applyRecord and applyItems take the record's and the items' answers in turn, each
 * ending its own load part. templateValues lays a template's items over the salon's hours.
 * textWritten mirrors each day field's text into m_days, which saveForm reads to build the hours
 * lists. The groomer is kept as a position in the employee lists, plus the stored template's id,
 * which groomerId prefers while it is set.
 */
#include "schedules/modeleHoraireModel.h"

#include "records/toiletteurInfo.h"
#include "schedules/employeeChoice.h"
#include "utils/utils.h"

// Indexed by day, 0 for Sunday, the same rows dayOf returns and the order of the lists saveForm
// sends.
const std::array<const char *, ModeleHoraireModel::kDays> ModeleHoraireModel::kDayLabels = {
    "DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"};

namespace {

// The format setTime writes into the opening and closing fields.
const QString kTimeFormat = QStringLiteral("HH:mm");

// The kinds of item that carry the editor's values.
const QString kBeforeOpening = QStringLiteral("-1");
const QString kAfterClosing = QStringLiteral("-2");
const QString kDayOff = QStringLiteral("-5");

// The weekday row of a "jourSemaine" text ("0" Sunday to "6" Saturday), or -1.
int dayOf(const RecordText &jourSemaine)
{
    // Only a single character counts, so "10" or an empty text gives -1 rather than a row.
    if (!jourSemaine || jourSemaine->size() != 1)
        return -1;
    const char16_t digit = jourSemaine->at(0).unicode();
    // Example: "3" gives 3, Wednesday; "7" or "a" fall outside '0' to '6' and give -1, which
    // templateValues skips.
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
    , m_openerGroomerText(employeeName)
    , m_params(params)
    , m_groomerPosition(employeePosition(employeeIds, employeeNames, employeeId))
{
    // The opener's label stays shown until a stored record's groomer replaces it.
    setText(Field::Groomer, employeeName);
    // Every day starts with the salon's hours as a working day; a new template saves these unless
    // the user changes them.
    for (int day = 0; day < kDays; ++day) {
        setText(openingField(day), shownText(params.hreOuverture));
        setText(closingField(day), shownText(params.hreFermeture));
        setText(dayOffField(day), QString::fromLatin1(kWorkingDayText));
    }
    // For a stored template this opens the record's load part; a new one has nothing to wait for.
    beginLoad();
}

void ModeleHoraireModel::textWritten(Field field)
{
    const int index = int(field);
    const QString value = text(field);
    // Ranges are tested from the highest block down. Example: with FirstOpening 2, FirstClosing 9
    // and FirstDayOff 16, index 11 is day 2's closing (Tuesday). Description and Groomer lie below
    // every block and leave m_days alone. Only the exact kDayOffText marks a day off; any other
    // text makes it a working day.
    if (index >= int(Field::FirstDayOff))
        m_days[index - int(Field::FirstDayOff)].dayOff = value == QLatin1String(kDayOffText);
    else if (index >= int(Field::FirstClosing))
        m_days[index - int(Field::FirstClosing)].closing = value;
    else if (index >= int(Field::FirstOpening))
        m_days[index - int(Field::FirstOpening)].opening = value;
}

FormFields ModeleHoraireModel::recordForm() const
{
    // The form both record reads send: the account key and the editor's template id.
    return {{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idModeleHoraire"), m_idModeleHoraire}};
}

void ModeleHoraireModel::beginLoad()
{
    FormLoad::beginLoad();
    // Only a stored template adds a part here, the record's. applyRecord opens the items' part
    // later, so a retry after a failure starts again from the record.
    if (loadsStoredTemplate())
        m_recordPart = beginLoadPart();
}

QString ModeleHoraireModel::groomerLabel(const ModeleHoraireInfo &record) const
{
    // The template's own groomer, by its id, shown by its label: its first name
    // may be another's. One not listed shows its first name and is chosen again.
    if (!record.prenomToiletteur && !record.idToiletteur)
        return m_openerGroomerText;
    // A negative position falls back to the record's first name, or to empty when it has none.
    const int position = employeePosition(m_employeeIds, m_employeeNames, record.idToiletteur.value_or(QString()));
    return position >= 0 ? m_employeeNames.at(position) : record.prenomToiletteur.value_or(QString());
}

void ModeleHoraireModel::takeGroomer(const ModeleHoraireInfo &record)
{
    // A record with neither name nor id leaves the position as it was, such as the opener's.
    if (record.prenomToiletteur || record.idToiletteur)
        m_groomerPosition = employeePosition(m_employeeIds, m_employeeNames, record.idToiletteur.value_or(QString()));
    // The template keeps the groomer it was stored with.
    m_loadedGroomerId.reset();
    // An empty stored id is not kept, so groomerId then falls back to the list position.
    if (record.idToiletteur && !record.idToiletteur->isEmpty())
        m_loadedGroomerId = *record.idToiletteur;
    setText(Field::Groomer, groomerLabel(record));
}

QList<std::pair<int, QString>> ModeleHoraireModel::templateValues(const ModeleHoraireInfo &record,
                                                                  const QList<ModeleHoraireItemInfo> &items) const
{
    // In the answer's order, a later item of a day and kind over an earlier one;
    // what no item gives is the salon's.
    std::array<Day, kDays> days;
    // Each day starts from the salon's hours; dayOff stays false from Day's default.
    for (Day &day : days) {
        day.opening = shownText(m_params.hreOuverture);
        day.closing = shownText(m_params.hreFermeture);
    }
    // Items with an unreadable weekday or no kind are skipped. A kBeforeOpening item gives the
    // day's opening as its end hour, a kAfterClosing item gives the closing as its start hour, and
    // a kDayOff item marks the day off. Items of any other kind change nothing.
    for (const ModeleHoraireItemInfo &item : items) {
        const int day = dayOf(item.jourSemaine);
        if (day < 0 || !item.typeCase)
            continue;
        if (*item.typeCase == kBeforeOpening)
            days[day].opening = floatToTimeFormat(item.hreFin);
        else if (*item.typeCase == kAfterClosing)
            days[day].closing = floatToTimeFormat(item.hreDebut);
        else if (*item.typeCase == kDayOff)
            days[day].dayOff = true;
    }
    // The pairs come as description, groomer, then opening, closing and day off for each day in
    // turn: 23 pairs in all.
    QList<std::pair<int, QString>> values;
    // A record without a description leaves it as it was: empty.
    values.append({int(Field::Description), record.nomModele.value_or(QString())});
    values.append({int(Field::Groomer), groomerLabel(record)});
    for (int day = 0; day < kDays; ++day) {
        values.append({int(openingField(day)), days[day].opening});
        values.append({int(closingField(day)), days[day].closing});
        values.append({int(dayOffField(day)),
                       QString::fromLatin1(days[day].dayOff ? kDayOffText : kWorkingDayText)});
    }
    return values;
}

QList<std::pair<int, QString>> ModeleHoraireModel::loadedValues() const
{
    // Empty until applyRecord or readStored has kept a record, so a new template has no loaded
    // values.
    if (!m_storedRecord)
        return {};
    return templateValues(*m_storedRecord, m_storedItems);
}

std::optional<FormFields> ModeleHoraireModel::applyRecord(
    const std::optional<std::optional<ModeleHoraireInfo>> &answer)
{
    // A failed request and an answer without a template both end the record's part as failed, and
    // no items request follows.
    if (!answer || !*answer) {
        endLoadPart(m_recordPart, false);
        return std::nullopt;
    }
    const ModeleHoraireInfo &record = **answer;
    // The record is kept before the items arrive, so applyItems and writeStoredField can use it.
    // The old items are cleared so loadedValues never pairs this record with an earlier load's
    // items.
    m_storedRecord = record;
    m_storedItems.clear();
    // Description and groomer are written now; the days wait for the items.
    if (record.nomModele)
        setText(Field::Description, *record.nomModele);
    takeGroomer(record);
    // The items are asked for by the record's own id when it has one, else by the editor's id.
    const QString id = record.idModeleHoraire.value_or(m_idModeleHoraire);
    // The items' part is opened before the record's part is ended, so at no moment are all parts
    // ended while the items are still due.
    m_itemsPart = beginLoadPart();
    endLoadPart(m_recordPart, true);
    return FormFields{{QStringLiteral("license"), m_accountKey}, {QStringLiteral("idModeleHoraire"), id}};
}

void ModeleHoraireModel::applyItems(const std::optional<QList<ModeleHoraireItemInfo>> &items)
{
    // The part ends first, as failed when the answer is missing; the days are written only when
    // both answers are there.
    endLoadPart(m_itemsPart, items.has_value());
    if (!items || !m_storedRecord)
        return;
    m_storedItems = *items;
    const QList<std::pair<int, QString>> values = templateValues(*m_storedRecord, *items);
    for (const auto &[field, text] : values) {
        // Only the day fields are written here: the description and groomer came with the record,
        // and takeGroomer set the groomer together with its id.
        if (field >= int(Field::FirstOpening))
            setText(Field(field), text);
    }
}

std::optional<RecordRead> ModeleHoraireModel::recordRead() const
{
    return RecordRead{QString::fromLatin1(kRecordScript), recordForm()};
}

void ModeleHoraireModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    // The same two reads as the load: the record, then its items.
    const FormFields form = recordForm();
    ServiceClient::instance().post(
        QString::fromLatin1(kRecordScript), form, context, [this, context, form, done](const ServiceAnswer &answer) {
            const auto record = singleRecordAnswer<ModeleHoraireInfo>(answer, StatusCheck::Require200);
            // Counts as failed when the answer is not a record with status 200, or when
            // storedAnswerIsAbout rejects it against the form that was sent.
            if (!record || !storedAnswerIsAbout(answer, form)) {
                done({StoredRecord::State::Failed, {}});
                return;
            }
            // The service answered but holds no such template: reported as gone, not failed.
            if (!*record) {
                done({StoredRecord::State::Gone, {}});
                return;
            }
            // Captured by value into the items' callback, which runs after this one has returned.
            const ModeleHoraireInfo stored = **record;
            // As in applyRecord, the items are read by the stored id when the record gives one.
            const FormFields itemsForm{{QStringLiteral("license"), m_accountKey},
                                       {QStringLiteral("idModeleHoraire"),
                                        stored.idModeleHoraire.value_or(m_idModeleHoraire)}};
            ServiceClient::instance().post(
                QString::fromLatin1(kItemsScript), itemsForm, context, [this, stored, done](const ServiceAnswer &answer) {
                    const auto items = recordListAnswer<ModeleHoraireItemInfo>(answer, StatusCheck::Require200);
                    if (!items) {
                        done({StoredRecord::State::Failed, {}});
                        return;
                    }
                    // The stored copy is replaced only once both reads succeed, so a failed read
                    // keeps the previous one.
                    m_storedRecord = stored;
                    m_storedItems = *items;
                    done({StoredRecord::State::Found, templateValues(stored, *items)});
                });
        });
}

void ModeleHoraireModel::writeStoredField(int field, const QString &text)
{
    // The stored groomer comes with its id, not only its label.
    if (field == int(Field::Groomer) && m_storedRecord && groomerLabel(*m_storedRecord) == text) {
        takeGroomer(*m_storedRecord);
        return;
    }
    EditorForm::writeStoredField(field, text);
}

QString ModeleHoraireModel::fieldLabel(int field) const
{
    if (field == int(Field::Description))
        return QStringLiteral("Descriptif de l'horaire");
    if (field == int(Field::Groomer))
        return QStringLiteral("Toiletteur");
    const auto day = [](int index) { return QString::fromLatin1(kDayLabels[index]); };
    // Tested from the highest block down, as in textWritten. Example: field 20 is 4 past
    // FirstDayOff (16), so it reads "Congé JEU".
    if (field >= int(Field::FirstDayOff) && field < kFieldCount)
        return QString::fromUtf8("Congé ") + day(field - int(Field::FirstDayOff));
    if (field >= int(Field::FirstClosing))
        return QStringLiteral("Fermeture ") + day(field - int(Field::FirstClosing));
    if (field >= int(Field::FirstOpening))
        return QStringLiteral("Ouverture ") + day(field - int(Field::FirstOpening));
    return QString();
}

void ModeleHoraireModel::setDescription(const QString &text)
{
    // Unchanged text makes no edit, so retyping the same description leaves the modified flag
    // alone.
    if (description() == text)
        return;
    editText(Field::Description, text);
}

void ModeleHoraireModel::selectGroomer(int position)
{
    // Positions outside the names list are ignored.
    if (position < 0 || position >= m_employeeNames.size())
        return;
    // Id and label are taken before the change, so picking the same groomer again does not mark
    // the form modified.
    const std::optional<QString> before = groomerId();
    const QString shownBefore = groomerText();
    m_groomerPosition = position;
    // A pick from the menu drops the stored template's id, so groomerId now comes from the
    // position.
    m_loadedGroomerId.reset();
    setText(Field::Groomer, m_employeeNames.at(position));
    // setText does not mark the form modified, so the flag is set here only when the id or the
    // shown label really changed.
    if (groomerId() != before || groomerText() != shownBefore)
        setModified();
}

void ModeleHoraireModel::setOpening(int day, const QTime &time)
{
    setTime(Field::FirstOpening, day, time);
}

void ModeleHoraireModel::setClosing(int day, const QTime &time)
{
    setTime(Field::FirstClosing, day, time);
}

void ModeleHoraireModel::setTime(Field first, int day, const QTime &time)
{
    if (day < 0 || day >= kDays || !time.isValid())
        return;
    // Example: FirstClosing (9) with day 6 gives field 15, Saturday's closing.
    const Field field = Field(int(first) + day);
    const QString value = time.toString(kTimeFormat);
    // Only a real change is written, so confirming the time already shown leaves the form
    // unmodified.
    if (text(field) != value)
        editText(field, value);
}

void ModeleHoraireModel::setDayOff(int day, bool off)
{
    // Compared against m_days, so setting a day to the state it already has makes no edit.
    if (day < 0 || day >= kDays || m_days[day].dayOff == off)
        return;
    editText(dayOffField(day), QString::fromLatin1(off ? kDayOffText : kWorkingDayText));
}

bool ModeleHoraireModel::isCreationOf(const FormFields &sent, const ModeleHoraireInfo &modele)
{
    // A template matches when its id is not "0" and its name and groomer id pass sentAs against
    // the nomModele and idToiletteur that were sent.
    return shownText(modele.idModeleHoraire) != QLatin1String("0") && sentAs(sent, shownText(modele.nomModele), "nomModele")
        && sentAs(sent, shownText(modele.idToiletteur), "idToiletteur");
}

std::optional<CreationLook> ModeleHoraireModel::creationLook(const FormFields &sent) const
{
    // Looked for among the templates, as the template list reads them.
    return creationLookIn<ModeleHoraireInfo>(
        QStringLiteral("searchModeleHoraire.php"),
        {{QStringLiteral("license"), formValue(sent, QStringLiteral("license")).value_or(QString())},
         {QStringLiteral("search"), QString()}},
        [sent](const ModeleHoraireInfo &modele) { return isCreationOf(sent, modele); },
        [](const ModeleHoraireInfo &modele) { return shownText(modele.idModeleHoraire); },
        [](const ModeleHoraireInfo &modele) { return QString::fromUtf8("« %1 »").arg(shownText(modele.nomModele)); },
        // Taken by its id (recordMade).
        {});
}

std::optional<FormFields> ModeleHoraireModel::saveRequest(QString *refusal)
{
    Save save = saveForm();
    // refusal is filled only for a refused save, and only when the caller passes somewhere to put
    // it.
    if (!save.form && refusal)
        *refusal = save.refusal;
    return save.form;
}

std::optional<QString> ModeleHoraireModel::groomerId() const
{
    // A stored template's id wins. Otherwise the position must index both lists, and the lists'
    // all-groomers id is sent as kTemplateAllGroomersId.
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
    // Each time goes through strTimeFloatFormat and numberText. The first one that throws
    // ConversionError is reported in badTime and stops the list; seven good times give seven
    // numbers joined by "; ".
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
    // Loading and failed loads are refused first, before any field is read.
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
        // Days off are sent as "1" or "0" and joined by ";" with no space, unlike the hours.
        daysOff.append(m_days[day].dayOff ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString badTime;
    const std::optional<QString> heuresOuv = hoursList(openings, &badTime);
    // Closings are parsed only when every opening parsed, so badTime names the first bad time,
    // openings before closings.
    const std::optional<QString> heuresFerm = heuresOuv ? hoursList(closings, &badTime) : std::nullopt;
    if (!heuresOuv || !heuresFerm) {
        save.refusal = QString::fromUtf8(kBadTimeToast) + QStringLiteral("« %1 »").arg(badTime);
        return save;
    }
    // Sends the editor's template id, which recordMade replaces after a creation; "0" while no
    // template is stored.
    save.form = FormFields{
        {QStringLiteral("license"), m_accountKey},
        {QStringLiteral("idModeleHoraire"), m_idModeleHoraire},
        {QStringLiteral("idToiletteur"), *groomer},
        {QStringLiteral("nomModele"), description()},
        {QStringLiteral("heuresOuv"), *heuresOuv},
        {QStringLiteral("heuresFerm"), *heuresFerm},
        {QStringLiteral("conges"), daysOff.join(QLatin1Char(';'))},
    };
    return save;
}
