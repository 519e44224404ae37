/*
 * Binds a stored query's eleven fields, its SQL text, CSV header line and six parameter slots
 * among them, to their JSON keys in one table used by fromJson, toJson and fields().
 */
#include "records/requeteInfo.h"

namespace {

// Every entry is written back, so toJson always sends requeteSql and all six param keys, with
// absent ones as null.
constexpr RecordField<RequeteInfo> _fields[] = {
    {u"idRequete", &RequeteInfo::idRequete},
    {u"titreRequete", &RequeteInfo::titreRequete},
    {u"descRequete", &RequeteInfo::descRequete},
    {u"requeteSql", &RequeteInfo::requeteSql},
    {u"colEntetes", &RequeteInfo::colEntetes},
    {u"param1", &RequeteInfo::param1},
    {u"param2", &RequeteInfo::param2},
    {u"param3", &RequeteInfo::param3},
    {u"param4", &RequeteInfo::param4},
    {u"param5", &RequeteInfo::param5},
    {u"param6", &RequeteInfo::param6},
};

} // namespace

RecordFieldTable<RequeteInfo> RequeteInfo::fields()
{
    return _fields;
}

std::optional<RequeteInfo> RequeteInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<RequeteInfo>(object, _fields);
}

QJsonObject RequeteInfo::toJson() const
{
    return recordToJson<RequeteInfo>(*this, _fields);
}
