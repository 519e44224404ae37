/*
 * Binds the six fields of an appointment's extra to their JSON keys and renders the extra as its
 * code followed by its description.
 */
#include "records/soinsExtraInfo.h"

namespace {

constexpr RecordField<SoinsExtraInfo> _fields[] = {
    {u"idSoinsExtra", &SoinsExtraInfo::idSoinsExtra},
    {u"idCaseHoraire", &SoinsExtraInfo::idCaseHoraire},
    {u"descSoinsExtra", &SoinsExtraInfo::descSoinsExtra},
    {u"codeSoinsExtra", &SoinsExtraInfo::codeSoinsExtra},
    {u"montantSoinsExtra", &SoinsExtraInfo::montantSoinsExtra},
    {u"dureeSoinsExtra", &SoinsExtraInfo::dureeSoinsExtra},
};

} // namespace

RecordFieldTable<SoinsExtraInfo> SoinsExtraInfo::fields()
{
    return _fields;
}

std::optional<SoinsExtraInfo> SoinsExtraInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<SoinsExtraInfo>(object, _fields);
}

QJsonObject SoinsExtraInfo::toJson() const
{
    return recordToJson<SoinsExtraInfo>(*this, _fields);
}

QString SoinsExtraInfo::toString() const
{
    // Code "B" with description "Bain" gives "B Bain". An absent code leaves a leading space, and
    // both absent give a single space.
    return shownText(codeSoinsExtra)
        + QLatin1Char(' ')
        + shownText(descSoinsExtra);
}
