#pragma once

// The client lookup, the animal choice and the breed field shared by the
// appointment editor and the waiting-list entry editor: which clients a typed
// text finds, which breed a text names, which animal of a client's list to
// choose, and the menus' parallel lists of texts.
//
// Texts are compared folded: accents removed and lower-cased.

#include "records/animalInfo.h"
#include "records/clientInfo.h"
#include "records/raceInfo.h"
#include "records/recordFields.h"
#include "records/soinsInfo.h"
#include "utils/utils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The clients that match the text, in list order: by phone on "telMaison" or
// "telCell", else on the first and last names, the full name, the animals, the
// note and the phones. A blank text finds none.
QList<ClientInfo> clientsMatching(const QList<ClientInfo> &clients, const QString &text, bool byPhone);

// The one client whose folded last name is the folded text; none when no
// client or several bear it (a name alone does not tell which), or for a blank
// text.
std::optional<ClientInfo> clientByLastName(const QList<ClientInfo> &clients, const QString &text);
// Several clients bear the text as their last name.
bool lastNameShared(const QList<ClientInfo> &clients, const QString &text);

// A client field left on a last name, or a phone number, that several clients
// bear, with no client picked.
inline constexpr auto kAmbiguousClientName = "plusieurs clients portent ce nom : choisir le client dans la liste";
inline constexpr auto kAmbiguousClientPhone = "plusieurs clients portent ce numéro : choisir le client dans la liste";

// The breeds whose folded French name contains the folded text, in list order;
// an empty text finds none.
QList<RaceInfo> breedsMatching(const QList<RaceInfo> &races, const QString &text);

// A typed name that several breeds bear, with no breed picked.
inline constexpr auto kAmbiguousBreed = "plusieurs races portent ce nom : choisir la race dans la liste";

// The breed a breed field holds: the one picked in its suggestions or the
// loaded record's own (`id`), as long as the field still shows its `name`.
struct BreedChoice
{
    QString id;
    QString name;
};

// The breed the field stands for: the choice while the text is its name and the
// list holds it; else the one breed whose name the text is (case and accents
// aside); nothing when no breed or several bear that name.
std::optional<RaceInfo> chosenBreed(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text);
// The idRace sent: the choice's while the text is its name (a loaded record
// keeps its own), else the chosen breed's; "-1" for none.
QString chosenBreedId(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text);
// Several breeds bear the text as their name and no choice settles which.
bool breedUnsettled(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text);


// The position of the animal to choose in a client's list: the one of the
// wanted id, else the one animal whose name is the wanted one, else (no animal
// or several of that name: a name does not tell which) the first; nothing for
// an empty list.
std::optional<int> chosenAnimalPosition(const QList<AnimalInfo> &animals, const QString &wantedId,
                                        const QString &wantedName);

// The position of the care service of id `idSoins` in the list, or none.
std::optional<int> soinsPosition(const QList<SoinsInfo> &soins, const QString &idSoins);

// The texts of one field of the records, in their order (the menus' parallel lists).
template<class Record>
QStringList textsOf(const QList<Record> &records, RecordText Record::*field)
{
    QStringList texts;
    texts.reserve(records.size());
    for (const Record &record : records)
        texts.append(shownText(record.*field));
    return texts;
}
