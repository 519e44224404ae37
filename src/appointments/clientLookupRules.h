#pragma once

// The rules of the animal part and the breed field that the appointment
// editor's and the waiting-list entry editor's models follow alike: the choice
// of an animal in the client's list, the validators of the phones, and the
// request of a save. The client part itself
// (the lookup, the fill, the clearing) is the ClientPartModel of
// appointments/clientPart.h.
//
// The client part's own state (the client the form holds, whether it is new,
// the found client's animals) stands in a ClientPartState that the client part
// keeps and hands to the rules that change it.
//
// Each takes the model, which offers text(), setText(), setModified(), its
// breeds, clearSoinsFields() and the signals focusRequested and alertRequested,
// with fields of the same names.

#include "app/editorForm.h"
#include "appointments/clientLookup.h"
#include "records/animalInfo.h"
#include "utils/utils.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace ClientLookupRules {

inline constexpr auto kOnePhone = "au moins un numéro doit être spécifié";
inline constexpr auto kRaceUnknown = "Race inexistante";
inline constexpr auto kAmbiguousAnimal = "plusieurs animaux portent ce nom : choisir l'animal dans la liste";
inline constexpr auto kAmbiguousRace = ::kAmbiguousBreed;
// The header of the client part, and the colour of its client icon.
inline constexpr auto kNouveauClient = " NOUVEAU CLIENT";
inline constexpr auto kClientTrouve = " CLIENT TROUVÉ";
inline constexpr QRgb kNewClientColour = 0xFF800080;
inline constexpr QRgb kFoundClientColour = 0xFF39C9BB;

// What the client part holds besides its texts.
struct ClientPartState
{
    QString formClientId = QStringLiteral("0"); // the client the form holds, "0" for none
    bool newClient = true;
    bool knownAnimal = true; // the animal is one of the found client's
    QRgb clientIconColour = kNewClientColour;
    QList<AnimalInfo> animals; // the found client's
    QStringList animalNames;
    QStringList animalLabels; // what the animal menu shows, in the animals' order
    int chosenAnimal = -1;    // the position of the listed animal chosen, -1 for none
    BreedChoice breed;        // the breed picked, or the loaded animal's own
};

// The client's animals become the list the menu offers.
inline void setAnimals(ClientPartState &part, const QList<AnimalInfo> &animals)
{
    part.animals = animals;
    part.animalNames = textsOf(animals, &AnimalInfo::nomAnimal);
    part.animalLabels = animalMenuLabels(animals);
    part.chosenAnimal = -1;
}

// The id of the listed animal chosen, "" for none.
inline QString chosenAnimalIdOrNone(const ClientPartState &part)
{
    if (part.chosenAnimal < 0 || part.chosenAnimal >= part.animals.size())
        return QString();
    return shownText(part.animals.at(part.chosenAnimal).idAnimal);
}

// The idAnimal a save sends for the "Nom animal" text: the chosen animal's
// while the text is still its name; else, for a typed name, that of the one
// listed animal of that name, or "0" (a new animal) when none bears it.
// Nothing when several listed animals bear the typed name: the name alone does
// not tell which, and the user chooses in the list.
inline std::optional<QString> chosenAnimalId(const ClientPartState &part, const QString &nomAnimal)
{
    if (part.chosenAnimal >= 0 && part.chosenAnimal < part.animals.size()) {
        const AnimalInfo &animal = part.animals.at(part.chosenAnimal);
        if (shownText(animal.nomAnimal) == nomAnimal && animal.idAnimal)
            return *animal.idAnimal;
    }
    std::optional<QString> found;
    for (const AnimalInfo &animal : part.animals) {
        if (!animal.nomAnimal || *animal.nomAnimal != nomAnimal || !animal.idAnimal)
            continue;
        if (found)
            return std::nullopt;
        found = *animal.idAnimal;
    }
    return found.value_or(QStringLiteral("0"));
}

// The animal that a creation of unknown outcome made, found made: it joins the
// client's animals (before the service's new-animal entry) as the one chosen,
// so that the next save names it; the form's texts stay as typed.
inline void takeMadeAnimal(ClientPartState &part, const QString &idClient, const QString &idAnimal,
                           const QString &nomAnimal)
{
    AnimalInfo made;
    made.idAnimal = idAnimal;
    made.idClient = idClient;
    made.nomAnimal = nomAnimal;
    QList<AnimalInfo> animals = part.animals;
    qsizetype position = animals.size();
    if (!animals.isEmpty() && shownText(animals.last().idAnimal) == QLatin1String("0"))
        --position;
    animals.insert(position, made);
    setAnimals(part, animals);
    part.chosenAnimal = int(position);
    part.knownAnimal = true;
}

// The chosen animal, renamed elsewhere: the form keeps it (its id) under its
// stored name, so that a save never takes the new name for a new animal.
inline void renameChosenAnimal(ClientPartState &part, const QString &idAnimal, const QString &nomAnimal)
{
    if (part.chosenAnimal < 0 || part.chosenAnimal >= part.animals.size()
        || shownText(part.animals.at(part.chosenAnimal).idAnimal) != idAnimal)
        return;
    QList<AnimalInfo> animals = part.animals;
    animals[part.chosenAnimal].nomAnimal = nomAnimal;
    const int chosen = part.chosenAnimal;
    setAnimals(part, animals);
    part.chosenAnimal = chosen;
}

// The request of a save for the present form: the focused field's focus rule
// first, the validators' messages shown under the fields; their "save error"
// is a passing word, a refusal of the editor's own goes into `refusal`.
template<class Model>
std::optional<FormFields> validatedRequest(Model &m, QString *refusal)
{
    m.formatFocusedField();
    QString why;
    typename Model::Messages messages;
    const std::optional<FormFields> fields = m.saveFields(&why, &messages);
    Q_EMIT m.validationShown(messages);
    if (!fields) {
        if (why == QString::fromUtf8(Model::kSaveError))
            Q_EMIT m.toastRequested(why);
        else if (refusal)
            *refusal = why;
    }
    return fields;
}

// The form's texts of a listed animal's fields, as its choice writes them: its
// name, note, breed and extras (and the groomer preference, where the form
// has one). The merge of a save reads the animal as stored now through it.
template<class Model>
QList<std::pair<int, QString>> animalValues(const AnimalInfo &animal)
{
    using F = typename Model::Field;
    QList<std::pair<int, QString>> values{
        {int(F::NomAnimal), shownText(animal.nomAnimal)},
        {int(F::NoteAnimal), shownText(animal.note)},
        {int(F::Race), shownText(animal.nomRace)},
        {int(F::PrixSup), getMoneyFormat(animal.tarifExtra)},
        {int(F::MinSup), roundedText(recordNumber(animal.soinsTempsExtra) * 60, 0)},
    };
    if constexpr (requires { F::ToilPref; })
        values.append({int(F::ToilPref), shownText(animal.toiletteurPref)});
    return values;
}

// An animal chosen in "Nom animal", by its position in the list: the list's
// last entry empties the animal part for a new animal and asks for its name; a
// listed animal fills its name, note, breed and extras (and the groomer
// preference, where the form has one). The form is modified. Gives the listed
// animal chosen, if any.
template<class Model>
const AnimalInfo *selectAnimal(Model &m, ClientPartState &part, int position)
{
    using F = typename Model::Field;
    constexpr bool hasToilPref = requires { F::ToilPref; };
    m.setModified();
    const bool listed = position >= 0 && position < part.animals.size();
    if (position + 1 == part.animals.size() || part.animals.isEmpty()) {
        m.setText(F::NomAnimal, QString());
        part.knownAnimal = false;
        part.chosenAnimal = -1;
        m.setText(F::PrixSup, QStringLiteral("0.00"));
        m.setText(F::MinSup, QStringLiteral("0"));
        m.setText(F::NoteAnimal, QString());
        m.setText(F::Race, QString());
        if constexpr (hasToilPref)
            m.setText(F::ToilPref, QString());
        Q_EMIT m.focusRequested(F::NomAnimal);
    } else if (listed) {
        m.setText(F::NomAnimal, shownText(part.animals.at(position).nomAnimal));
        part.knownAnimal = true;
        part.chosenAnimal = position;
    }
    Q_EMIT m.stateChanged();
    if (!listed)
        return nullptr;
    const AnimalInfo &animal = part.animals.at(position);
    part.breed = {shownText(animal.idRace), shownText(animal.nomRace)};
    for (const auto &[field, text] : animalValues<Model>(animal)) {
        if (F(field) != F::NomAnimal)
            m.setText(F(field), text);
    }
    return &animal;
}

// The animal part emptied: no animals listed, no name, note or breed, no extras.
template<class Model>
void clearAnimalPart(Model &m, ClientPartState &part)
{
    using F = typename Model::Field;
    setAnimals(part, {});
    m.setText(F::NomAnimal, QString());
    m.setText(F::NoteAnimal, QString());
    m.setText(F::Race, QString());
    m.setText(F::PrixSup, QStringLiteral("0.00"));
    m.setText(F::MinSup, QStringLiteral("0"));
}

// The phones' validators: at least one, each empty or of ten digits.
template<class Model, class Messages>
void validatePhones(const Model &m, Messages &messages)
{
    using F = typename Model::Field;
    const QString fixe = m.text(F::TelMaison);
    const QString cell = m.text(F::TelCell);
    for (const auto &[field, own, other] : {std::tuple(F::TelMaison, fixe, cell), std::tuple(F::TelCell, cell, fixe)}) {
        if (own.isEmpty() && other.isEmpty()) {
            messages.insert(field, QString::fromUtf8(kOnePhone));
            continue;
        }
        const QString answer = validateTel(own);
        if (answer == QString::fromUtf8(kTelNotTenDigits) || answer == QString::fromUtf8(kTelInvalidCharacters))
            messages.insert(field, answer);
    }
}

} // namespace ClientLookupRules
