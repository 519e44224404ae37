#pragma once

// What the appointment editor's scripts share: a positive whole-number id of a
// form field, the answer of a script that fetches one record by its id, and the
// writes of the saves of an appointment or a waiting-list entry, which record a
// client and an animal with it.

#include "standinServer.h"
#include "standinStore.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace AppointmentEditorRecords {

// The field as a positive whole number, or nothing.
std::optional<qint64> positiveId(const QString &text);

// The account's row of `table` whose `idColumn` is the request's field of the
// same name, as a one-record array; an empty array when there is none or the id
// cannot be read. `table` and `idColumn` are the script's own names, never the
// request's.
StandinResponse recordById(const StandinRequest &request, const StandinStore &store, const QString &table,
                           const QString &idColumn);

// The account's care service of the id text, or nothing.
std::optional<QJsonObject> soinsOf(const StandinStore &store, qint64 account, const QString &idSoins);
// Whether the id is one of the account's clients.
bool isClientOf(const StandinStore &store, qint64 account, const std::optional<qint64> &client);
// Whether the id is an animal of that client of the account.
bool isAnimalOf(const StandinStore &store, qint64 account, const std::optional<qint64> &animal, qint64 client);

// The breed an animal is saved with: the account's breed of a positive id
// (its name and species), or "-1" without a name and with `idEspece` for any
// other id; nothing for a positive id of no breed.
struct SavedBreed
{
    QString idRace;
    QString nomRace;
    QString idEspece;
};
std::optional<SavedBreed> breedOf(const StandinStore &store, qint64 account, const QString &idRace,
                                  const QString &idEspece);

// Columns of our own names and the texts they take.
using Assignments = QList<std::pair<QString, QString>>;

// Sets the columns of the account's row `id` of `table`; false on failure.
bool updateRow(StandinStore &store, const QString &table, const QString &idColumn, qint64 account, qint64 id,
               const Assignments &assignments);
// Adds a row of the account to `table`; its id, or 0 on failure.
qint64 insertRow(StandinStore &store, const QString &table, qint64 account, const Assignments &assignments);
// Whether one of the phones (blank ones aside) is a phone of a client of the account.
bool hasPhoneOfAClient(const StandinStore &store, qint64 account, const QStringList &phones);
// Rolls the open transaction back and answers why nothing was saved.
StandinResponse refused(StandinStore &store, const QString &why);
// Records a new client with `texts` (none: `client` is nothing), its SMS flag
// from its cell phone and the defaults of a new client, created by `createdBy`;
// or changes the account's client `client`. The client's id, or nothing on failure.
std::optional<qint64> saveClient(StandinStore &store, qint64 account, std::optional<qint64> client,
                                 const Assignments &texts, const QString &createdBy);
// Records a new animal of `client` with `texts` and `created` (none: `animal`
// is nothing), active and with reminders allowed; or changes the account's
// animal `animal`. The animal's id, or nothing on failure.
std::optional<qint64> saveAnimal(StandinStore &store, qint64 account, qint64 client, std::optional<qint64> animal,
                                 const Assignments &texts, const Assignments &created = {});
// Writes the names of the client's animals into the client's "animaux", as the client lists show them.
void refreshClientAnimals(StandinStore &store, qint64 account, qint64 client);

// Writes the service's estimate of the animal's care ("tarifEstime", "tempsEstime"),
// to which the animal editor adds the animal's own extras: the price and the
// duration of the dearest care service of the animal's breed that its preferred
// groomer (by name; any groomer when no groomer has that name) gives, extras and
// services priced or timed on their own left aside, plus the breed's extras; the
// breed's extras alone when there is no such service; zero without a breed.
void refreshAnimalEstimate(StandinStore &store, qint64 account, qint64 animal);
// The same for every animal of the account, after a breed or a care service changed.
void refreshAnimalEstimates(StandinStore &store, qint64 account);

} // namespace AppointmentEditorRecords
