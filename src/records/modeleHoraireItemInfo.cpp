/*
 * Binds the six fields of one schedule-template slot to their JSON keys in a single table that
 * fromJson, toJson and fields() all use.
 */
#include "records/modeleHoraireItemInfo.h"

namespace {

// Every entry is written back, so toJson always emits all six keys, idModeleHoraire included, with
// absent ones as null.
constexpr RecordField<ModeleHoraireItemInfo> _fields[] = {
    {u"idModeleHoraireItem", &ModeleHoraireItemInfo::idModeleHoraireItem},
    {u"idModeleHoraire", &ModeleHoraireItemInfo::idModeleHoraire},
    {u"typeCase", &ModeleHoraireItemInfo::typeCase},
    {u"hreDebut", &ModeleHoraireItemInfo::hreDebut},
    {u"hreFin", &ModeleHoraireItemInfo::hreFin},
    {u"jourSemaine", &ModeleHoraireItemInfo::jourSemaine},
};

} // namespace

RecordFieldTable<ModeleHoraireItemInfo> ModeleHoraireItemInfo::fields()
{
    return _fields;
}

std::optional<ModeleHoraireItemInfo> ModeleHoraireItemInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ModeleHoraireItemInfo>(object, _fields);
}

QJsonObject ModeleHoraireItemInfo::toJson() const
{
    return recordToJson<ModeleHoraireItemInfo>(*this, _fields);
}
