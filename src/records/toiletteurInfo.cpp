#include "records/toiletteurInfo.h"

namespace {

constexpr RecordField<ToiletteurInfo> _fields[] = {
    {u"idToiletteur", &ToiletteurInfo::idToiletteur},
    {u"prenomToiletteur", &ToiletteurInfo::prenomToiletteur},
    {u"nomToiletteur", &ToiletteurInfo::nomToiletteur},
    {u"telMaison", &ToiletteurInfo::telMaison},
    {u"telCell", &ToiletteurInfo::telCell},
    {u"courriel", &ToiletteurInfo::courriel},
    {u"blocHoraire", &ToiletteurInfo::blocHoraire},
    {u"actif", &ToiletteurInfo::actif},
    {u"idSalon", &ToiletteurInfo::idSalon},
    {u"Tailles", &ToiletteurInfo::tailles},
    {u"codeToiletteur", &ToiletteurInfo::codeToiletteur},
    {u"codeSoinsToiletteur", &ToiletteurInfo::codeSoinsToiletteur},
    {u"dispoWebToiletteur", &ToiletteurInfo::dispoWebToiletteur},
};

} // namespace

RecordFieldTable<ToiletteurInfo> ToiletteurInfo::fields()
{
    return _fields;
}

std::optional<ToiletteurInfo> ToiletteurInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ToiletteurInfo>(object, _fields);
}

QJsonObject ToiletteurInfo::toJson() const
{
    return recordToJson<ToiletteurInfo>(*this, _fields);
}
