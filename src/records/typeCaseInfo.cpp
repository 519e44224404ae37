/*
 * Binds the two kind fields to their JSON keys. fields(), fromJson and toJson share this table.
 */
#include "records/typeCaseInfo.h"

namespace {

// The order here is the order of fields().
constexpr RecordField<TypeCaseInfo> _fields[] = {
    {u"idTypeCase", &TypeCaseInfo::idTypeCase},
    {u"typeCase", &TypeCaseInfo::typeCase},
};

} // namespace

RecordFieldTable<TypeCaseInfo> TypeCaseInfo::fields()
{
    return _fields;
}

std::optional<TypeCaseInfo> TypeCaseInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<TypeCaseInfo>(object, _fields);
}

QJsonObject TypeCaseInfo::toJson() const
{
    return recordToJson<TypeCaseInfo>(*this, _fields);
}
