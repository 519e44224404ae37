/*
 * Describes AnimalClientInfo's fields as one table of JSON key and member pairs. fields, fromJson
 * and toJson all use that table, so a pair added there is listed, read and written together.
 */
#include "records/animalClientInfo.h"

namespace {

// Each key is the JSON name the member is read from and written to; fields() returns the pairs in
// this order.
constexpr RecordField<AnimalClientInfo> _fields[] = {
    {u"idClient", &AnimalClientInfo::idClient},
    {u"prenomClient", &AnimalClientInfo::prenomClient},
    {u"nomClient", &AnimalClientInfo::nomClient},
    {u"telMaison", &AnimalClientInfo::telMaison},
    {u"telCell", &AnimalClientInfo::telCell},
    {u"tel", &AnimalClientInfo::tel},
    {u"noteClient", &AnimalClientInfo::noteClient},
    {u"courriel", &AnimalClientInfo::courriel},
    {u"actif", &AnimalClientInfo::actif},
    {u"adresseDep", &AnimalClientInfo::adresseDep},
    {u"noteClient2", &AnimalClientInfo::noteClient2},
    {u"noteClient3", &AnimalClientInfo::noteClient3},
    {u"noteClient4", &AnimalClientInfo::noteClient4},
    {u"anniversaireClient", &AnimalClientInfo::anniversaireClient},
    {u"idAnimal", &AnimalClientInfo::idAnimal},
    {u"nomAnimal", &AnimalClientInfo::nomAnimal},
    {u"idRace", &AnimalClientInfo::idRace},
    {u"nomRace", &AnimalClientInfo::nomRace},
    {u"idEspece", &AnimalClientInfo::idEspece},
    {u"nomEspece", &AnimalClientInfo::nomEspece},
    {u"toiletteurPref", &AnimalClientInfo::toiletteurPref},
    {u"noteAnimal", &AnimalClientInfo::noteAnimal},
    {u"tempsEstime", &AnimalClientInfo::tempsEstime},
    {u"tarifEstime", &AnimalClientInfo::tarifEstime},
    {u"anniversaireAnimal", &AnimalClientInfo::anniversaireAnimal},
};

} // namespace

RecordFieldTable<AnimalClientInfo> AnimalClientInfo::fields()
{
    return _fields;
}

std::optional<AnimalClientInfo> AnimalClientInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<AnimalClientInfo>(object, _fields);
}

QJsonObject AnimalClientInfo::toJson() const
{
    return recordToJson<AnimalClientInfo>(*this, _fields);
}

// Sets every member listed in the table to an empty string rather than a default-constructed null
// one.
AnimalClientInfo AnimalClientInfo::noClientChosen()
{
    AnimalClientInfo row;
    for (const RecordField<AnimalClientInfo> &field : _fields)
        row.*field.member = QStringLiteral("");
    return row;
}
