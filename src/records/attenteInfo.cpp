/*
 * Converts a waiting-list entry to and from the service's JSON by one field table shared by
 * fields(), fromJson and toJson, and names the entry by its client.
 */
#include "records/attenteInfo.h"

namespace {

// Keys follow the service's spelling: client notes come as noteClient1 to noteClient4 here, not
// under the noteClient, noteClient2 keys that the calendar slot uses.
constexpr RecordField<AttenteInfo> _fields[] = {
    {u"idAttente", &AttenteInfo::idAttente},
    {u"idToiletteur", &AttenteInfo::idToiletteur},
    {u"idAnimal", &AttenteInfo::idAnimal},
    {u"idClient", &AttenteInfo::idClient},
    {u"idSoins", &AttenteInfo::idSoins},
    {u"prenomToiletteur", &AttenteInfo::prenomToiletteur},
    {u"dateInscription", &AttenteInfo::dateInscription},
    {u"noteDispo", &AttenteInfo::noteDispo},
    {u"codeDisplay", &AttenteInfo::codeDisplay},
    {u"codeSoins", &AttenteInfo::codeSoins},
    {u"descSoins", &AttenteInfo::descSoins},
    {u"nomRace", &AttenteInfo::nomRace},
    {u"nomAnimal", &AttenteInfo::nomAnimal},
    {u"prenomClient", &AttenteInfo::prenomClient},
    {u"nomClient", &AttenteInfo::nomClient},
    {u"telMaison", &AttenteInfo::telMaison},
    {u"telCell", &AttenteInfo::telCell},
    {u"courriel", &AttenteInfo::courriel},
    {u"adresse", &AttenteInfo::adresse},
    {u"tarifEstime", &AttenteInfo::tarifEstime},
    {u"tempsEstime", &AttenteInfo::tempsEstime},
    {u"noteClient1", &AttenteInfo::noteClient1},
    {u"noteClient2", &AttenteInfo::noteClient2},
    {u"noteClient3", &AttenteInfo::noteClient3},
    {u"noteClient4", &AttenteInfo::noteClient4},
    {u"tel", &AttenteInfo::tel},
    {u"statut", &AttenteInfo::statut},
};

} // namespace

RecordFieldTable<AttenteInfo> AttenteInfo::fields()
{
    return _fields;
}

std::optional<AttenteInfo> AttenteInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<AttenteInfo>(object, _fields);
}

QJsonObject AttenteInfo::toJson() const
{
    return recordToJson<AttenteInfo>(*this, _fields);
}

// The space is always added: a missing first name with nomClient "Nom" gives " Nom", and both
// missing give a single space.
QString AttenteInfo::toString() const
{
    return shownText(prenomClient)
        + QLatin1Char(' ')
        + shownText(nomClient);
}
