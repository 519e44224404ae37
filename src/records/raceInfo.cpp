/*
 * Binds a breed's twelve fields to their JSON keys and looks breeds up by id. It also builds breed
 * menu labels that fall back from the French name, to that name with its species, then to that
 * with its id.
 */
#include "records/raceInfo.h"

#include "records/menuLabels.h"

namespace {

constexpr RecordField<RaceInfo> _fields[] = {
    {u"idRace", &RaceInfo::idRace},
    {u"idEspece", &RaceInfo::idEspece},
    {u"nomEspece", &RaceInfo::nomEspece},
    {u"nomRaceFr", &RaceInfo::nomRaceFr},
    {u"nomRaceEn", &RaceInfo::nomRaceEn},
    {u"idTaille", &RaceInfo::idTaille},
    {u"nomTaille", &RaceInfo::nomTaille},
    {u"codeTaille", &RaceInfo::codeTaille},
    {u"tempsExtra", &RaceInfo::tempsExtra},
    {u"tarifExtra", &RaceInfo::tarifExtra},
    {u"actif", &RaceInfo::actif},
    {u"soins", &RaceInfo::soins},
};

} // namespace

RecordFieldTable<RaceInfo> RaceInfo::fields()
{
    return _fields;
}

std::optional<RaceInfo> RaceInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<RaceInfo>(object, _fields);
}

QJsonObject RaceInfo::toJson() const
{
    return recordToJson<RaceInfo>(*this, _fields);
}

std::optional<RaceInfo> findInRaceInfoList(const QList<RaceInfo> &list, const QString &idRace)
{
    // An unknown id still yields the list's first breed, so a caller must compare idRace to know
    // whether the id matched.
    return findFirstById(list, &RaceInfo::idRace, idRace);
}

QStringList raceMenuLabels(const QList<RaceInfo> &races)
{
    return recordMenuLabels(races, &RaceInfo::nomRaceFr, &RaceInfo::idRace, [](const RaceInfo &race) {
        // A breed with no species name gives an empty text, so its middle form stays the plain
        // name. "Caniche" of species "Chien" becomes "Caniche (Chien)".
        const QString species = shownText(race.nomEspece).trimmed();
        return species.isEmpty() ? QString() : shownText(race.nomRaceFr) + QStringLiteral(" (") + species + u')';
    });
}
