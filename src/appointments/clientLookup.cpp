/*
 * Searches the client and breed lists for a typed text, and picks an animal or a care service by
 * id or by name. Both sides of every comparison are folded: record values through
 * foldedRecordText, where an absent value becomes empty text, and typed texts through
 * foldedTypedText. Searches by substring build suggestion lists. Searches by exact name decide on
 * a single match, and a name that several records bear gives nothing, so callers can tell the user
 * to pick from the list.
 */
#include "appointments/clientLookup.h"

namespace {

// A record's text as the comparisons of the lookups read it.
QString foldedRecordText(const RecordText &text)
{
    return removeAccent(text.value_or(QString())).toLower();
}

// A typed text as the comparisons of the lookups read it.
QString foldedTypedText(const QString &text)
{
    return removeAccent(text.toLower());
}

} // namespace

QList<ClientInfo> clientsMatching(const QList<ClientInfo> &clients, const QString &text, bool byPhone)
{
    QList<ClientInfo> found;
    // A text of spaces alone returns an empty list before any folding or scan.
    if (text.trimmed().isEmpty())
        return found;
    const QString folded = foldedTypedText(text);
    for (const ClientInfo &client : clients) {
        bool match = false;
        if (byPhone) {
            match = foldedRecordText(client.telMaison).contains(folded)
                    || foldedRecordText(client.telCell).contains(folded);
        } else {
            // The first and last names are joined with a space, so "marie tremblay" finds a client
            // whose names are stored apart.
            const RecordText fullName = shownText(client.prenomClient) + QLatin1Char(' ') + shownText(client.nomClient);
            for (const RecordText &value : {client.prenomClient, client.nomClient, client.animaux, client.note, fullName,
                                            client.telMaison, client.telCell}) {
                if (foldedRecordText(value).contains(folded)) {
                    match = true;
                    break;
                }
            }
        }
        if (match)
            found.append(client);
    }
    return found;
}

static QList<ClientInfo> clientsNamed(const QList<ClientInfo> &clients, const QString &text)
{
    QList<ClientInfo> found;
    if (text.trimmed().isEmpty())
        return found;
    const QString folded = foldedTypedText(text);
    for (const ClientInfo &client : clients) {
        // Equality, not containment: "tremb" names no client whose last name is "Tremblay".
        if (client.nomClient && foldedRecordText(client.nomClient) == folded)
            found.append(client);
    }
    return found;
}

std::optional<ClientInfo> clientByLastName(const QList<ClientInfo> &clients, const QString &text)
{
    const QList<ClientInfo> named = clientsNamed(clients, text);
    // Zero bearers and several bearers both give nothing; lastNameShared tells these two cases
    // apart.
    if (named.size() == 1)
        return named.first();
    return std::nullopt;
}

bool lastNameShared(const QList<ClientInfo> &clients, const QString &text)
{
    return clientsNamed(clients, text).size() > 1;
}

QList<RaceInfo> breedsMatching(const QList<RaceInfo> &races, const QString &text)
{
    QList<RaceInfo> found;
    // Unlike the client search, only an empty text is refused; a text of spaces is still searched.
    if (text.isEmpty())
        return found;
    const QString folded = foldedTypedText(text);
    for (const RaceInfo &race : races) {
        if (foldedRecordText(race.nomRaceFr).contains(folded))
            found.append(race);
    }
    return found;
}

static QList<RaceInfo> breedsNamed(const QList<RaceInfo> &races, const QString &text)
{
    QList<RaceInfo> found;
    const QString folded = foldedTypedText(text);
    for (const RaceInfo &race : races) {
        if (race.nomRaceFr && foldedRecordText(race.nomRaceFr) == folded)
            found.append(race);
    }
    return found;
}

static bool choiceHolds(const BreedChoice &choice, const QString &text)
{
    // Compared unfolded, so any edit of the field's text, even of case, drops the choice.
    return !choice.id.isEmpty() && choice.name == text;
}

std::optional<RaceInfo> chosenBreed(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text)
{
    // If the choice's id is no longer in the list, the lookup falls through to the name search
    // below.
    if (choiceHolds(choice, text)) {
        for (const RaceInfo &race : races) {
            if (shownText(race.idRace) == choice.id)
                return race;
        }
    }
    const QList<RaceInfo> named = breedsNamed(races, text);
    if (named.size() == 1)
        return named.first();
    return std::nullopt;
}

QString chosenBreedId(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text)
{
    // The choice's id is sent as it stands, even when the list no longer holds that breed.
    if (choiceHolds(choice, text))
        return choice.id;
    const std::optional<RaceInfo> race = chosenBreed(races, choice, text);
    // A breed found without an idRace also gives "-1".
    return race && race->idRace ? *race->idRace : QStringLiteral("-1");
}

bool breedUnsettled(const QList<RaceInfo> &races, const BreedChoice &choice, const QString &text)
{
    return !choiceHolds(choice, text) && breedsNamed(races, text).size() > 1;
}

std::optional<int> chosenAnimalPosition(const QList<AnimalInfo> &animals, const QString &wantedId,
                                        const QString &wantedName)
{
    if (animals.isEmpty())
        return std::nullopt;
    // An id of "0" is never looked for, so such a request falls to the name search.
    if (!wantedId.isEmpty() && wantedId != QLatin1String("0")) {
        for (int position = 0; position < animals.size(); ++position) {
            if (animals.at(position).idAnimal == wantedId)
                return position;
        }
    }
    std::optional<int> named;
    for (int position = 0; position < animals.size(); ++position) {
        if (shownText(animals.at(position).nomAnimal) != wantedName)
            continue;
        // A second animal bearing the name ends the search at position 0: for Rex, Max, Rex with
        // "Rex" wanted, the answer is 0, not 2. Names are compared unfolded here.
        if (named)
            return 0;
        named = position;
    }
    return named.value_or(0);
}

std::optional<int> soinsPosition(const QList<SoinsInfo> &soins, const QString &idSoins)
{
    // An empty id returns nothing without scanning the list.
    if (idSoins.isEmpty())
        return std::nullopt;
    for (int position = 0; position < soins.size(); ++position) {
        if (soins.at(position).idSoins == idSoins)
            return position;
    }
    return std::nullopt;
}
