#include "clients/animalModel.h"

#include "appointments/clientLookup.h"
#include "platform/clock.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

using Field = AnimalModel::Field;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A text as the breed lookups compare it: accents removed, lower case.
QString folded(const QString &text)
{
    return removeAccent(text).toLower();
}

QString serviceDateOf(const QDate &date)
{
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
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

AnimalModel::AnimalModel(const QString &idAnimal, const QString &idClient, const QString &licenseKey,
                         const QStringList &groomerNames, QObject *parent)
    : EditorForm(parent)
    , m_idAnimal(idAnimal)
    , m_idClient(idClient)
    , m_licenseKey(licenseKey)
    , m_groomerNames(groomerNames)
{
}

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
    return field == Field::TarifExtra || field == Field::MinutesExtra;
}

void AnimalModel::setFlag(Flag which, bool on)
{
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
             const auto record = loadedRecord<AnimalInfo>(answer);
             if (!endLoadPart(part, record.has_value()) || !record)
                 return;
             fillFrom(*record);
         });
}

void AnimalModel::fillFrom(const AnimalInfo &animal)
{
    m_animal = animal;
    Q_EMIT filled();
    const QString dateRappel = shownText(animal.dateRappel);
    setText(Field::DateRappel, dateRappel.isEmpty() ? serviceDateOf(Clock::today()) : dateRappel.left(10));
    setText(Field::NomAnimal, shownText(animal.nomAnimal));
    m_breed = {shownText(animal.idRace), shownText(animal.nomRace)};
    setText(Field::Race, shownText(animal.nomRace));
    setText(Field::TarifExtra, getMoneyFormat(animal.tarifExtra));
    setText(Field::MinutesExtra, strHourToMinutes(animal.soinsTempsExtra));
    // The service's estimates; a value that is absent or no number counts as 0.
    setText(Field::TotalPrix,
            getMoneyFormat(numberText(recordNumber(animal.tarifEstime) + recordNumber(animal.tarifExtra))));
    setText(Field::TotalDuree,
            strHourToMinutes(numberText(recordNumber(animal.tempsEstime) + recordNumber(animal.soinsTempsExtra))));
    setText(Field::NoteAnimal, shownText(animal.note));
    setText(Field::Anniversaire, shownText(animal.anniversaireAnimal));
    setText(Field::ToilPref, shownText(animal.toiletteurPref));
    m_flags[int(Flag::Inactif)] = animal.actif == QStringLiteral("0");
    m_flags[int(Flag::RappelAEnvoyer)] = animal.rappelAEnvoyer == QStringLiteral("1");
    m_flags[int(Flag::RappelAutorise)] = animal.rappelAutorise == QStringLiteral("1");
    Q_EMIT flagsChanged();
    setLoading(false);
    setModified(false);
}

// ---- Totals ----------------------------------------------------------------

std::optional<RaceInfo> AnimalModel::exactRace() const
{
    return chosenBreed(m_races, m_breed, text(Field::Race));
}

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
    setText(Field::MinutesExtra, numberFieldText(text(Field::MinutesExtra), kSignedMinutes));
    calculDuree();
}

// ---- "Race" ----------------------------------------------------------------

QList<RaceInfo> AnimalModel::getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text)
{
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
    m_breed = {shownText(race.idRace), shownText(race.nomRaceFr)};
}

void AnimalModel::onRaceChanged(const std::optional<RaceInfo> &race)
{
    if (!m_races.isEmpty())
        setModified();
    const QString typed = text(Field::Race);
    if (typed.isEmpty()) {
        setText(Field::TotalDuree, QStringLiteral("0"));
        setText(Field::TotalPrix, QStringLiteral("0.00"));
    }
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
        onRaceChanged(found.first());
        return;
    }
    if (!m_races.isEmpty()) {
        Q_EMIT alertRequested(QString(), s(kRaceUnknown), QStringLiteral("fermer"));
        Q_EMIT focusRequested(Field::Race);
    }
}

void AnimalModel::onRaceSubmitted()
{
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
    Messages messages;
    for (Field field : {Field::NomAnimal, Field::TarifExtra, Field::MinutesExtra}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequired));
    }
    // An extra that is no number is not sent as one.
    for (const auto &[field, rule] : {std::pair(Field::TarifExtra, kSignedMoney),
                                      std::pair(Field::MinutesExtra, kSignedMinutes)}) {
        if (!text(field).isEmpty() && !holdsNumber(text(field), rule))
            messages.insert(field, numberFieldMessage(text(field), rule));
    }
    if (!text(Field::Race).isEmpty() && breedUnsettled(m_races, m_breed, text(Field::Race)))
        messages.insert(Field::Race, s(kAmbiguousRace));
    else if (!raceValue(text(Field::Race)))
        messages.insert(Field::Race, s(kRequired));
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
        f("codeDegriffe", QString()),
        f("codeDifficulte", QString()),
        f("anniversaireAnimal", text(Field::Anniversaire)),
        f("toiletteurPref", text(Field::ToilPref)),
    };
}

void AnimalModel::saveAnimal()
{
    if (m_closed || m_saveGate.isBusy())
        return;
    if (!isModified()) {
        m_closed = true;
        Q_EMIT closeRequested(QStringLiteral("cancel"));
        return;
    }
    commitBeforeSave();
    const Messages messages = validate();
    Q_EMIT validationShown(messages);
    if (!messages.isEmpty())
        return;
    updateAnimal();
}

void AnimalModel::updateAnimal()
{
    if (!m_saveGate.begin())
        return;
    setLoading(true);
    const FormFields fields = saveFields();
    // A creation whose outcome is unknown is looked for before it goes again.
    if (m_unknownCreation.pending() && m_idAnimal == QLatin1String("0"))
        lookForUnknownCreation(fields);
    else
        sendAnimal(fields);
}

void AnimalModel::sendAnimal(const FormFields &fields)
{
    post(s(kSaveScript), fields, [this, fields](const ServiceAnswer &answer) {
        if (saveOutcomeUnknown(answer))
            m_unknownCreation.saveOutcomeUnknown(fields, formValue(fields, QStringLiteral("idAnimal")) == QStringLiteral("0"));
        onSaveAnswer(answer);
    });
}

void AnimalModel::lookForUnknownCreation(const FormFields &fields)
{
    // The client's animals, as the client editor reads them.
    lookForCreation<AnimalInfo>(
        QStringLiteral("getAnimalFromClientV1.php"),
        {{QStringLiteral("license"), m_licenseKey},
         {QStringLiteral("idClient"), m_unknownCreation.sentField("idClient")},
         {QStringLiteral("addNew"), QStringLiteral("0")}},
        this, m_unknownCreation,
        [this](const AnimalInfo &animal) {
            return shownText(animal.idAnimal) != QLatin1String("0") && m_unknownCreation.sentAs(animal.nomAnimal, "nomAnimal")
                && m_unknownCreation.sentAs(animal.idRace, "idRace") && m_unknownCreation.sentAs(animal.note, "noteAnimal")
                && m_unknownCreation.sentAs(animal.toiletteurPref, "toiletteurPref");
        },
        [this](const AnimalInfo &animal) { m_idAnimal = shownText(animal.idAnimal); },
        [this, fields] { sendAnimal(fields); },
        [this](const QString &told) {
            setLoading(false);
            m_saveGate.end();
            Q_EMIT alertRequested(QString(), told, s(kFailureAlertButton));
        });
}

void AnimalModel::onSaveAnswer(const ServiceAnswer &answer)
{
    setLoading(false);
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Any);
    if (!text) {
        m_saveGate.end();
        // A save that may have reached the service may have been stored: say so,
        // until the user has read it.
        Q_EMIT alertRequested(QString(), saveWithoutAnswerText(answer), s(kFailureAlertButton));
        // What lies beneath is asked again, as after a save.
        if (saveOutcomeUnknown(answer))
            Q_EMIT outcomeUnknown(QStringLiteral("saved"));
        return;
    }
    switch (saveStatus(*text)) {
    case SaveStatus::Success:
        // The gate stays shut: the animal is saved, the editor closes.
        m_closed = true;
        Q_EMIT closeRequested(QStringLiteral("saved"));
        return;
    case SaveStatus::Duplicate:
        m_saveGate.end();
        Q_EMIT toastRequested(s(kDuplicate));
        return;
    case SaveStatus::Failure:
        m_saveGate.end();
        Q_EMIT toastRequested(saveFailureToast(*text));
        return;
    }
}
