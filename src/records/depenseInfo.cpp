/*
 * Binds each expense field to its JSON key in one table that fromJson, toJson and fields() all
 * share through the generic helpers, and builds a short label from the description and the amount.
 */
#include "records/depenseInfo.h"

namespace {

// No entry clears writtenBack, so toJson always writes all thirteen keys, with absent ones as
// null.
constexpr RecordField<DepenseInfo> _fields[] = {
    {u"idDepense", &DepenseInfo::idDepense},
    {u"descDepense", &DepenseInfo::descDepense},
    {u"dateDepense", &DepenseInfo::dateDepense},
    {u"idCatDepense", &DepenseInfo::idCatDepense},
    {u"montantDepense", &DepenseInfo::montantDepense},
    {u"montantTps", &DepenseInfo::montantTps},
    {u"montantTvq", &DepenseInfo::montantTvq},
    {u"montantTotal", &DepenseInfo::montantTotal},
    {u"adresseDep", &DepenseInfo::adresseDep},
    {u"adresseDest", &DepenseInfo::adresseDest},
    {u"retourDomicile", &DepenseInfo::retourDomicile},
    {u"km", &DepenseInfo::km},
    {u"refNum", &DepenseInfo::refNum},
};

} // namespace

RecordFieldTable<DepenseInfo> DepenseInfo::fields()
{
    return _fields;
}

std::optional<DepenseInfo> DepenseInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<DepenseInfo>(object, _fields);
}

QJsonObject DepenseInfo::toJson() const
{
    return recordToJson<DepenseInfo>(*this, _fields);
}

QString DepenseInfo::toString() const
{
    // For description "Toilettage" and amount "40.00" this gives "Toilettage (40.00)"; with both
    // absent it gives " ()" rather than throwing.
    return shownText(descDepense)
        + QStringLiteral(" (")
        + shownText(montantDepense)
        + QLatin1Char(')');
}
