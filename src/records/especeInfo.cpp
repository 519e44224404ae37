/*
 * Maps a species' two fields to their JSON keys in one table shared by fromJson, toJson and
 * fields().
 */
#include "records/especeInfo.h"

namespace {

// Both entries are written back, so toJson always emits idEspece and nomEspece, as null when
// absent.
constexpr RecordField<EspeceInfo> _fields[] = {
    {u"idEspece", &EspeceInfo::idEspece},
    {u"nomEspece", &EspeceInfo::nomEspece},
};

} // namespace

RecordFieldTable<EspeceInfo> EspeceInfo::fields()
{
    return _fields;
}

std::optional<EspeceInfo> EspeceInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<EspeceInfo>(object, _fields);
}

QJsonObject EspeceInfo::toJson() const
{
    return recordToJson<EspeceInfo>(*this, _fields);
}
