/*
 * The model behind the animal editor holds the field texts (through EditorForm), three flags, the
 * loaded breed list and chosen breed, and derived totals. initState drops the last groomer name,
 * then loadAnimal asks for the breed list and, for a stored animal, its record. fillFrom writes
 * that record into the fields and flags and gives the SaveRoad its baseline. The typed breed name
 * is resolved against m_races together with m_breed, the id and name last chosen, so breeds
 * sharing a name stay distinct. A save runs saveAnimal, then the road, then saveRequest, which
 * commits and validates before saveFields builds the request. readStored, writeStoredField,
 * creationLook and recordMade serve the road's checks.
 */
#include "clients/animalModel.h"

#include "appointments/clientLookup.h"
#include "platform/clock.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

using Field = AnimalModel::Field;

namespace {

using FixedTexts::s;

// A text as the breed lookups compare it: accents removed, lower case.
QString folded(const QString &text)
{
    return removeAccent(text).toLower();
}

QString serviceDateOf(const QDate &date)
{
    // The same year-month-day form that DateRappel and Anniversaire hold and pickerStart reads
    // back.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The day a picker opens at: the field's first ten characters when they are a
// date, else the picker's default.
QDate pickerStart(const QString &text, const QDate &fallback)
{
    const QDate day = readServiceDay(QStringView(text).left(10));
    return day.isValid() ? day : fallback;
}

QString flagText(bool on)
{
    // Flags are sent as the texts "1" and "0".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

const QString kLicense = QStringLiteral("license");

} // namespace

AnimalModel::AnimalModel(const QString &idAnimal, const QString &idClient, const QString &licenseKey,
                         const QStringList &groomerNames, QObject *parent)
    : EditorForm(parent)
    , m_idAnimal(idAnimal)
    , m_idClient(idClient)
    , m_licenseKey(licenseKey)
    , m_groomerNames(groomerNames)
    , m_road(new SaveRoad(*this, this))
{
}

// The groomer list is trimmed before the load starts. An id of "0" is a new animal: its extras
// start at "0" and "0.00", its name is empty, and its reminder date is today.
void AnimalModel::initState()
{
    // The opener's list ends with "Tous", which is no groomer to prefer.
    if (!m_groomerNames.isEmpty())
        m_groomerNames.removeLast();
    loadAnimal();
    setLoading(false);
    if (m_idAnimal == QLatin1String("0")) {
        setText(Field::MinutesExtra, QStringLiteral("0"));
        setText(Field::TarifExtra, QStringLiteral("0.00"));
        setText(Field::NomAnimal, QString());
        setText(Field::DateRappel, serviceDateOf(Clock::today()));
        m_title = s(kNewTitle);
        return;
    }
    m_title = s(kEditTitle);
}

// ---- Fields ----------------------------------------------------------------

bool AnimalModel::editModifies(Field field) const
{
    // Typing in Race does not mark the form modified here; onRaceChanged does, once the breed list
    // has loaded.
    return field != Field::Race;
}

void AnimalModel::focusChanged(Field field, bool hasFocus)
{
    switch (field) {
    case Field::TarifExtra:
        onTarifExtraFocusChanged(hasFocus);
        break;
    case Field::MinutesExtra:
        onTempsExtraFocusChanged(hasFocus);
        break;
    case Field::Race:
        // The field's own report on losing the focus runs the change handling.
        m_raceFocused = hasFocus;
        break;
    default:
        break;
    }
}

bool AnimalModel::formatsInPlace(Field field) const
{
    // Only the two extras are reformatted in their own field.
    return field == Field::TarifExtra || field == Field::MinutesExtra;
}

void AnimalModel::setFlag(Flag which, bool on)
{
    // A flag change marks the form modified and tells the view to redraw the boxes.
    m_flags[int(which)] = on;
    setModified();
    Q_EMIT flagsChanged();
}

// ---- Loads -----------------------------------------------------------------

void AnimalModel::post(const QString &script, const FormFields &fields,
                       std::function<void(const ServiceAnswer &)> done)
{
    ServiceClient::instance().post(script, fields, this, std::move(done));
}

void AnimalModel::loadAnimal()
{
    // The breed list is always asked for; the record only for a stored animal.
    beginLoad();
    getData_fillListRace(m_licenseKey);
    if (m_idAnimal != QLatin1String("0"))
        fillInfoAnimal();
}

void AnimalModel::getData_fillListRace(const QString &key)
{
    const Part part = beginLoadPart();
    post(QStringLiteral("getRace.php"), {{QStringLiteral("license"), key}}, [this, part](const ServiceAnswer &answer) {
        const auto races = loadedList<RaceInfo>(answer);
        // On a rejected or failed answer m_races stays as it was, empty at first. onRaceChanged
        // then raises no unknown-breed alert.
        if (endLoadPart(part, races.has_value()) && races)
            m_races = *races;
    });
}

void AnimalModel::fillInfoAnimal()
{
    const Part part = beginLoadPart();
    post(QStringLiteral("getAnimalById.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAnimal"), m_idAnimal}},
         [this, part](const ServiceAnswer &answer) {
             // loadedRecord checks the answer's record against the id asked for.
             const auto record = loadedRecord<AnimalInfo>(answer, &AnimalInfo::idAnimal, m_idAnimal);
             if (!endLoadPart(part, record.has_value()) || !record)
                 return;
             fillFrom(*record);
         });
}

QList<std::pair<int, QString>> AnimalModel::valuesOf(const AnimalInfo &animal)
{
    // An empty reminder date becomes today; otherwise its first ten characters are kept. The flag
    // entries use numbers at kFieldCount and above: actif "0" ticks Inactif.
    const QString dateRappel = shownText(animal.dateRappel);
    return {
        {int(Field::DateRappel), dateRappel.isEmpty() ? serviceDateOf(Clock::today()) : dateRappel.left(10)},
        {int(Field::NomAnimal), shownText(animal.nomAnimal)},
        {int(Field::Race), shownText(animal.nomRace)},
        {int(Field::TarifExtra), getMoneyFormat(animal.tarifExtra)},
        {int(Field::MinutesExtra), strHourToMinutes(animal.soinsTempsExtra)},
        {int(Field::NoteAnimal), shownText(animal.note)},
        {int(Field::Anniversaire), shownText(animal.anniversaireAnimal)},
        {int(Field::ToilPref), shownText(animal.toiletteurPref)},
        {kInactifField, boxText(animal.actif == QStringLiteral("0"))},
        {kRappelAEnvoyerField, boxText(animal.rappelAEnvoyer == QStringLiteral("1"))},
        {kRappelAutoriseField, boxText(animal.rappelAutorise == QStringLiteral("1"))},
    };
}

void AnimalModel::fillFrom(const AnimalInfo &animal)
{
    // The whole record is kept so saveFields can send the codes the form does not show.
    m_animal = animal;
    Q_EMIT filled();
    // The record's own breed id makes chosenBreed resolve this exact breed, even if another bears
    // the same name.
    m_breed = {shownText(animal.idRace), shownText(animal.nomRace)};
    const QList<std::pair<int, QString>> values = valuesOf(animal);
    for (const auto &[field, text] : values) {
        // Flag entries go to m_flags at field - kFieldCount, so kInactifField lands at its offset
        // past the text fields.
        if (field >= kFieldCount)
            m_flags[field - kFieldCount] = boxTicked(text);
        else
            setText(Field(field), text);
    }
    // The service's estimates; a value that is absent or no number counts as 0.
    setText(Field::TotalPrix,
            getMoneyFormat(numberText(recordNumber(animal.tarifEstime) + recordNumber(animal.tarifExtra))));
    setText(Field::TotalDuree,
            strHourToMinutes(numberText(recordNumber(animal.tempsEstime) + recordNumber(animal.soinsTempsExtra))));
    Q_EMIT flagsChanged();
    setLoading(false);
    // The form is marked unmodified only after every setText above, so the load itself never
    // counts as an edit. The totals are not part of the road's baseline.
    setModified(false);
    m_road->recordLoaded(values);
}

// ---- Totals ----------------------------------------------------------------

std::optional<RaceInfo> AnimalModel::exactRace() const
{
    return chosenBreed(m_races, m_breed, text(Field::Race));
}

// With no resolved breed, the total resets to "0.00". Example: an extra of 5 and a breed
// tarifExtra of 20 give 25.
void AnimalModel::calculPrix()
{
    const std::optional<RaceInfo> race = exactRace();
    if (!race) {
        setText(Field::TotalPrix, QStringLiteral("0.00"));
        return;
    }
    // An extra that holds no number gives no total: the total keeps its value.
    const std::optional<double> extra = fieldNumber(text(Field::TarifExtra), kSignedMoney);
    if (!extra)
        return;
    setText(Field::TotalPrix, getMoneyFormat(numberText(*extra + recordNumber(race->tarifExtra))));
}

// The extra is in minutes and the breed's tempsExtra is treated as hours. Example: an extra of 30
// and a tempsExtra of 1.5 give 0.5 + 1.5 = 2 hours, shown as 120.
void AnimalModel::calculDuree()
{
    const std::optional<RaceInfo> race = exactRace();
    if (!race) {
        setText(Field::TotalDuree, QStringLiteral("0"));
        return;
    }
    const std::optional<double> extra = fieldNumber(text(Field::MinutesExtra), kSignedMinutes);
    if (!extra)
        return;
    const double hours = *extra / 60 + recordNumber(race->tempsExtra);
    setText(Field::TotalDuree, getIntFormat(numberText(hours * 60)));
}

// Gaining focus changes nothing; losing it normalizes the text and recomputes the price total.
void AnimalModel::onTarifExtraFocusChanged(bool hasFocus)
{
    if (hasFocus)
        return;
    // A text that holds no number stays as typed, for the save to refuse.
    setText(Field::TarifExtra, numberFieldText(text(Field::TarifExtra), kSignedMoney));
    calculPrix();
}

void AnimalModel::onTempsExtraFocusChanged(bool hasFocus)
{
    if (hasFocus)
        return;
    // Normalizes the minutes text on focus loss, then recomputes the duration total.
    setText(Field::MinutesExtra, numberFieldText(text(Field::MinutesExtra), kSignedMinutes));
    calculDuree();
}

// ---- "Race" ----------------------------------------------------------------

QList<RaceInfo> AnimalModel::getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text)
{
    // The match is an accent- and case-insensitive substring test on the French name, in list
    // order, capped at kMaxSuggestions. Empty text is contained in every name, so it matches the
    // first kMaxSuggestions breeds.
    QList<RaceInfo> found;
    const QString wanted = folded(text);
    for (const RaceInfo &race : races) {
        if (found.size() == kMaxSuggestions)
            break;
        if (folded(shownText(race.nomRaceFr)).contains(wanted))
            found.append(race);
    }
    return found;
}

std::optional<RaceInfo> AnimalModel::raceValue(const QString &text) const
{
    return chosenBreed(m_races, m_breed, text);
}

void AnimalModel::onRacePicked(const RaceInfo &race)
{
    // Remembering the picked id lets chosenBreed tell this breed from same-named ones.
    m_breed = {shownText(race.idRace), shownText(race.nomRaceFr)};
}

void AnimalModel::onRaceChanged(const std::optional<RaceInfo> &race)
{
    // Before the breed list arrives, a breed change does not mark the form modified.
    if (!m_races.isEmpty())
        setModified();
    const QString typed = text(Field::Race);
    if (typed.isEmpty()) {
        setText(Field::TotalDuree, QStringLiteral("0"));
        setText(Field::TotalPrix, QStringLiteral("0.00"));
    }
    // A resolved breed sets m_breed, shows its French name, and recomputes both totals.
    if (race) {
        m_breed = {shownText(race->idRace), shownText(race->nomRaceFr)};
        setText(Field::Race, shownText(race->nomRaceFr));
        calculDuree();
        calculPrix();
        return;
    }
    // A name several breeds bear waits for a choice in the list.
    if (typed.isEmpty() || breedUnsettled(m_races, m_breed, typed))
        return;
    const QList<RaceInfo> found = getFilteredListRaceInfo(m_races, typed);
    if (!found.isEmpty()) {
        // The first suggestion is passed as a resolved breed, so this recursion goes one level
        // deep.
        onRaceChanged(found.first());
        return;
    }
    // Without a loaded list, an unmatched name raises no alert.
    if (!m_races.isEmpty()) {
        Q_EMIT alertRequested(QString(), s(kRaceUnknown), QStringLiteral("fermer"));
        Q_EMIT focusRequested(Field::Race);
    }
}

void AnimalModel::onRaceSubmitted()
{
    // An empty field finds nothing only when no breeds are loaded; then it stays silent.
    const QString typed = text(Field::Race);
    const QList<RaceInfo> found = getFilteredListRaceInfo(m_races, typed);
    if (found.isEmpty()) {
        if (!typed.isEmpty()) {
            Q_EMIT alertRequested(QString(), s(kRaceUnknown), QStringLiteral("fermer"));
            Q_EMIT focusRequested(Field::Race);
        }
        return;
    }
    // The breed itself, as a tap on its suggestion: another may bear its name.
    m_breed = {shownText(found.first().idRace), shownText(found.first().nomRaceFr)};
    setText(Field::Race, m_breed.name);
}

// ---- Choices and dates -----------------------------------------------------

void AnimalModel::onSelectToiletteur(const QString &name)
{
    setText(Field::ToilPref, name);
    setModified();
}

std::optional<QDate> AnimalModel::anniversaireTapped()
{
    // After a clear, the next tap opens no picker and resets the mark; later taps start at the
    // field's date or a fixed default.
    const bool cleared = m_clearFlag;
    m_clearFlag = false;
    if (cleared)
        return std::nullopt;
    return pickerStart(text(Field::Anniversaire), QDate(2000, 1, 1));
}

void AnimalModel::onEffacerAnniversaire()
{
    setText(Field::Anniversaire, QString());
    setModified();
    m_clearFlag = true;
}

void AnimalModel::onAnniversaireChosen(const QDate &date)
{
    setText(Field::Anniversaire, serviceDateOf(date));
    setModified();
}

bool AnimalModel::isDateRappelActive() const
{
    // The reminder date can be picked only while both reminder flags are on.
    return flag(Flag::RappelAutorise) && flag(Flag::RappelAEnvoyer);
}

std::optional<QDate> AnimalModel::dateRappelTapped() const
{
    if (!isDateRappelActive())
        return std::nullopt;
    return pickerStart(text(Field::DateRappel), Clock::today());
}

void AnimalModel::onDateRappelChosen(const QDate &date)
{
    setText(Field::DateRappel, serviceDateOf(date));
    setModified();
}

// ---- Save ------------------------------------------------------------------

AnimalModel::Messages AnimalModel::validate() const
{
    // The name and the two extras are required. Extras must hold numbers under their rules.
    Messages messages;
    for (Field field : {Field::NomAnimal, Field::TarifExtra, Field::MinutesExtra}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequiredText));
    }
    // An extra that is no number is not sent as one.
    for (const auto &[field, rule] : {std::pair(Field::TarifExtra, kSignedMoney),
                                      std::pair(Field::MinutesExtra, kSignedMinutes)}) {
        if (!text(field).isEmpty() && !holdsNumber(text(field), rule))
            messages.insert(field, numberFieldMessage(text(field), rule));
    }
    // A name several breeds bear and no breed was picked for gives the ambiguity message.
    // Otherwise an empty or unresolved name counts as missing.
    if (!text(Field::Race).isEmpty() && breedUnsettled(m_races, m_breed, text(Field::Race)))
        messages.insert(Field::Race, s(kAmbiguousRace));
    else if (!raceValue(text(Field::Race)))
        messages.insert(Field::Race, s(kRequiredText));
    return messages;
}

void AnimalModel::commitBeforeSave()
{
    // The field being typed in commits as if it had lost the focus, and keeps it.
    // The two extras are sent in their own form, but only the focused one's rule
    // runs: a total changes only when its own extra or the breed does.
    if (isRaceFocused())
        onRaceChanged(raceValue(text(Field::Race)));
    formatFocusedField();
    setText(Field::TarifExtra, numberFieldText(text(Field::TarifExtra), kSignedMoney));
    setText(Field::MinutesExtra, numberFieldText(text(Field::MinutesExtra), kSignedMinutes));
}

FormFields AnimalModel::saveFields() const
{
    auto f = [](const char *name, const QString &value) { return std::pair(QString::fromLatin1(name), value); };
    // The codes the form does not show: a stored animal keeps its own.
    const bool stored = m_idAnimal != QLatin1String("0") && m_animal;
    return {
        f("license", m_licenseKey),
        f("idAnimal", m_idAnimal),
        f("actif", flag(Flag::Inactif) ? QStringLiteral("0") : QStringLiteral("1")),
        f("idClient", m_idClient),
        f("nomAnimal", text(Field::NomAnimal)),
        f("idRace", chosenBreedId(m_races, m_breed, text(Field::Race))),
        f("tarifExtra", fieldNumberText(text(Field::TarifExtra), kSignedMoney).value_or(text(Field::TarifExtra))),
        f("soinsTempsExtra",
          strMinuteToHour(fieldNumberText(text(Field::MinutesExtra), kSignedMinutes).value_or(text(Field::MinutesExtra)))),
        f("noteAnimal", text(Field::NoteAnimal)),
        f("rappelAutorise", flagText(flag(Flag::RappelAutorise))),
        f("rappelAEnvoyer", flagText(flag(Flag::RappelAEnvoyer))),
        f("dateRappel", text(Field::DateRappel)),
        f("codeDegriffe", stored ? shownText(m_animal->codeDegriffe) : QString()),
        f("codeDifficulte", stored ? shownText(m_animal->codeDifficulte) : QString()),
        f("anniversaireAnimal", text(Field::Anniversaire)),
        f("toiletteurPref", text(Field::ToilPref)),
    };
}

void AnimalModel::saveAnimal()
{
    m_road->save();
}

std::optional<FormFields> AnimalModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal);
    // The commit comes before validate, so messages judge the committed text. validationShown is
    // always emitted, so an empty map clears earlier messages.
    commitBeforeSave();
    const Messages messages = validate();
    Q_EMIT validationShown(messages);
    if (!messages.isEmpty())
        return std::nullopt;
    return saveFields();
}

std::optional<RecordRead> AnimalModel::recordRead() const
{
    // The same script and fields as fillInfoAnimal.
    return RecordRead{QStringLiteral("getAnimalById.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idAnimal"), m_idAnimal}}};
}

void AnimalModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    readStoredRecord<AnimalInfo>(
        QStringLiteral("getAnimalById.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idAnimal"), m_idAnimal}}, context,
        [this](const AnimalInfo &record) {
            // The record as stored now: what the form does not show goes out from it.
            m_animal = record;
            return valuesOf(record);
        },
        std::move(done));
}

QString AnimalModel::fieldText(int field) const
{
    // Numbers from kFieldCount to kRappelAEnvoyerField are flags, read from m_flags as box text.
    // All other numbers are EditorForm's text fields.
    if (field >= kFieldCount && field <= kRappelAEnvoyerField)
        return boxText(m_flags[field - kFieldCount]);
    return EditorForm::fieldText(field);
}

void AnimalModel::writeStoredField(int field, const QString &text)
{
    if (field >= kFieldCount && field <= kRappelAEnvoyerField) {
        m_flags[field - kFieldCount] = boxTicked(text);
        Q_EMIT flagsChanged();
        return;
    }
    EditorForm::writeStoredField(field, text);
    // The totals follow what they come from.
    switch (Field(field)) {
    case Field::Race:
        // When the stored breed name is the record's own, m_breed takes the record's id, so
        // same-named breeds resolve to the stored one.
        if (m_animal && shownText(m_animal->nomRace) == text)
            m_breed = {shownText(m_animal->idRace), text};
        calculDuree();
        calculPrix();
        break;
    case Field::TarifExtra:
        calculPrix();
        break;
    case Field::MinutesExtra:
        calculDuree();
        break;
    default:
        break;
    }
}

QString AnimalModel::fieldLabel(int field) const
{
    // Flag numbers are checked first, since they are not Field values. An unknown number gives an
    // empty label.
    switch (field) {
    case kInactifField:
        return QStringLiteral("Inactif");
    case kRappelAutoriseField:
        return s("Rappel autorisé");
    case kRappelAEnvoyerField:
        return s("Rappel à envoyer");
    default:
        break;
    }
    switch (Field(field)) {
    case Field::TotalDuree:
        return QStringLiteral("Total duree");
    case Field::TotalPrix:
        return QStringLiteral("Total prix");
    case Field::DateRappel:
        return QStringLiteral("Date de rappel");
    case Field::NomAnimal:
        return QStringLiteral("Nom animal");
    case Field::Race:
        return QStringLiteral("Race");
    case Field::MinutesExtra:
        return QStringLiteral("Minutes extra");
    case Field::TarifExtra:
        return QStringLiteral("Tarif extra");
    case Field::NoteAnimal:
        return QStringLiteral("Note animal");
    case Field::Anniversaire:
        return QStringLiteral("anniversaire");
    case Field::ToilPref:
        return s("Toil. préf.");
    }
    return QString();
}

std::optional<CreationLook> AnimalModel::creationLook(const FormFields &sent) const
{
    // The client's animals, as the client editor reads them.
    return creationLookIn<AnimalInfo>(
        s(kLookScript),
        {{kLicense, formValue(sent, kLicense).value_or(QString())},
         {QStringLiteral("idClient"), formValue(sent, QStringLiteral("idClient")).value_or(QString())},
         {QStringLiteral("addNew"), QStringLiteral("0")}},
        [sent](const AnimalInfo &animal) {
            // A created animal is recognized by a non-zero id and the name, breed, note and
            // groomer that were sent.
            return shownText(animal.idAnimal) != QLatin1String("0") && sentAs(sent, shownText(animal.nomAnimal), "nomAnimal")
                && sentAs(sent, shownText(animal.idRace), "idRace") && sentAs(sent, shownText(animal.note), "noteAnimal")
                && sentAs(sent, shownText(animal.toiletteurPref), "toiletteurPref");
        },
        [](const AnimalInfo &animal) { return shownText(animal.idAnimal); },
        [](const AnimalInfo &animal) -> QString {
            // The road names each record found with its id.
            return animal.toString();
        },
        // The look is asked of a const editor; taking what it found writes it.
        [self = const_cast<AnimalModel *>(this)](const AnimalInfo &animal) {
            self->m_idAnimal = shownText(animal.idAnimal);
            self->m_animal = animal;
        });
}

void AnimalModel::recordMade(const QString &id)
{
    // The animal that a creation of unknown outcome made: this editor now edits it.
    m_idAnimal = id;
    m_title = s(kEditTitle);
}
