/*
 * Converts an expense category to and from the service's JSON through a three-entry field table,
 * and shows it by its description alone.
 */
#include "records/catDepenseInfo.h"

namespace {

constexpr RecordField<CatDepenseInfo> _fields[] = {
    {u"idCatDepense", &CatDepenseInfo::idCatDepense},
    {u"descCatDepense", &CatDepenseInfo::descCatDepense},
    {u"compteComptable", &CatDepenseInfo::compteComptable},
};

} // namespace

RecordFieldTable<CatDepenseInfo> CatDepenseInfo::fields()
{
    return _fields;
}

std::optional<CatDepenseInfo> CatDepenseInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<CatDepenseInfo>(object, _fields);
}

QJsonObject CatDepenseInfo::toJson() const
{
    return recordToJson<CatDepenseInfo>(*this, _fields);
}

QString CatDepenseInfo::toString() const
{
    // Neither the id nor the accounting account appears in the shown text.
    return shownText(descCatDepense);
}
