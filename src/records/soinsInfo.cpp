/*
 * Binds a care service's seventeen fields to their JSON keys and renders it as its display code
 * and description. It builds the service menu's labels, which start from codeDisplay, move a
 * clashing entry to its full text form, then append idSoins. It also finds a service by exact id.
 */
#include "records/soinsInfo.h"

#include "records/menuLabels.h"

namespace {

constexpr RecordField<SoinsInfo> _fields[] = {
    {u"idSoins", &SoinsInfo::idSoins},
    {u"codeSoins", &SoinsInfo::codeSoins},
    {u"codeDisplay", &SoinsInfo::codeDisplay},
    {u"soinsTempsExtra", &SoinsInfo::soinsTempsExtra},
    {u"tarifExtra", &SoinsInfo::tarifExtra},
    {u"idEspece", &SoinsInfo::idEspece},
    {u"nomEspece", &SoinsInfo::nomEspece},
    {u"toiletteurs", &SoinsInfo::toiletteurs},
    {u"descSoins", &SoinsInfo::descSoins},
    {u"descSoinsWeb", &SoinsInfo::descSoinsWeb},
    {u"nonUtilise", &SoinsInfo::nonUtilise},
    {u"tarifAbsolu", &SoinsInfo::tarifAbsolu},
    {u"tempsAbsolu", &SoinsInfo::tempsAbsolu},
    {u"dispoWeb", &SoinsInfo::dispoWeb},
    {u"allRaces", &SoinsInfo::allRaces},
    {u"isExtra", &SoinsInfo::isExtra},
    {u"idSoinsParent", &SoinsInfo::idSoinsParent},
};

} // namespace

RecordFieldTable<SoinsInfo> SoinsInfo::fields()
{
    return _fields;
}

std::optional<SoinsInfo> SoinsInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<SoinsInfo>(object, _fields);
}

QJsonObject SoinsInfo::toJson() const
{
    return recordToJson<SoinsInfo>(*this, _fields);
}

QString SoinsInfo::toString() const
{
    return shownText(codeDisplay)
        + QLatin1Char(' ')
        + shownText(descSoins);
}

QStringList soinsMenuLabels(const QList<SoinsInfo> &soins)
{
    return recordMenuLabels(soins, &SoinsInfo::codeDisplay, &SoinsInfo::idSoins, [](const SoinsInfo &service) {
        // A blank or absent description gives an empty text, so the middle form stays the plain
        // code instead of the code with a trailing space.
        return shownText(service.descSoins).trimmed().isEmpty() ? QString() : service.toString();
    });
}

// There is no fallback to the first record here: an id that no service has gives nothing, and a
// service with an absent idSoins never matches.
std::optional<SoinsInfo> soinsOfId(const QList<SoinsInfo> &soins, const QString &idSoins)
{
    // An empty id gives nothing at once, so a service whose idSoins is the empty text is never
    // found.
    if (idSoins.isEmpty())
        return std::nullopt;
    for (const SoinsInfo &service : soins) {
        if (service.idSoins == idSoins)
            return service;
    }
    return std::nullopt;
}
