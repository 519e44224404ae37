/*
 * Maps an animal record to and from the service's JSON through one field table, and builds its
 * display text and menu labels. fromJson, toJson and fields() all hand the same _fields array to
 * the shared record helpers, so this table alone decides the keys and their order.
 */
#include "records/animalInfo.h"

#include "records/menuLabels.h"

namespace {

// Each key is spelled as its member; a new member is read and written only once it also has an
// entry here.
constexpr RecordField<AnimalInfo> _fields[] = {
    {u"idAnimal", &AnimalInfo::idAnimal},
    {u"idClient", &AnimalInfo::idClient},
    {u"nomAnimal", &AnimalInfo::nomAnimal},
    {u"idRace", &AnimalInfo::idRace},
    {u"nomRace", &AnimalInfo::nomRace},
    {u"idEspece", &AnimalInfo::idEspece},
    {u"nomEspece", &AnimalInfo::nomEspece},
    {u"soinsTempsExtra", &AnimalInfo::soinsTempsExtra},
    {u"tarifExtra", &AnimalInfo::tarifExtra},
    {u"codeDifficulte", &AnimalInfo::codeDifficulte},
    {u"codeDegriffe", &AnimalInfo::codeDegriffe},
    {u"dateRappel", &AnimalInfo::dateRappel},
    {u"rappelAutorise", &AnimalInfo::rappelAutorise},
    {u"rappelAEnvoyer", &AnimalInfo::rappelAEnvoyer},
    {u"toiletteurPref", &AnimalInfo::toiletteurPref},
    {u"note", &AnimalInfo::note},
    {u"tempsEstime", &AnimalInfo::tempsEstime},
    {u"tarifEstime", &AnimalInfo::tarifEstime},
    {u"actif", &AnimalInfo::actif},
    {u"anniversaireAnimal", &AnimalInfo::anniversaireAnimal},
};

} // namespace

RecordFieldTable<AnimalInfo> AnimalInfo::fields()
{
    return _fields;
}

std::optional<AnimalInfo> AnimalInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<AnimalInfo>(object, _fields);
}

QJsonObject AnimalInfo::toJson() const
{
    return recordToJson<AnimalInfo>(*this, _fields);
}

// With nomAnimal "Rex" and nomRace "Caniche" this gives "Rex (Caniche)"; with nomRace absent it
// gives "Rex ()".
QString AnimalInfo::toString() const
{
    return shownText(nomAnimal)
        + QStringLiteral(" (")
        + shownText(nomRace)
        + QLatin1Char(')');
}

QStringList animalMenuLabels(const QList<AnimalInfo> &animals)
{
    return recordMenuLabels(animals, &AnimalInfo::nomAnimal, &AnimalInfo::idAnimal, [](const AnimalInfo &animal) {
        // An absent or blank breed gives an empty second-level label instead of a bare "Rex ()".
        return shownText(animal.nomRace).trimmed().isEmpty() ? QString() : animal.toString();
    });
}
