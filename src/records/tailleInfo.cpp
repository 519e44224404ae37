/*
 * Binds each size field to its JSON key. fields(), fromJson and toJson all use this one table.
 */
#include "records/tailleInfo.h"

namespace {

// A field left out of this table is neither read nor written.
constexpr RecordField<TailleInfo> _fields[] = {
    {u"idTaille", &TailleInfo::idTaille},
    {u"taille", &TailleInfo::taille},
    {u"codeTaille", &TailleInfo::codeTaille},
    {u"idEspece", &TailleInfo::idEspece},
    {u"espece", &TailleInfo::espece},
};

} // namespace

RecordFieldTable<TailleInfo> TailleInfo::fields()
{
    return _fields;
}

std::optional<TailleInfo> TailleInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<TailleInfo>(object, _fields);
}

QJsonObject TailleInfo::toJson() const
{
    return recordToJson<TailleInfo>(*this, _fields);
}
