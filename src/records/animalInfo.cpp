#include "records/animalInfo.h"

#include <QHash>

namespace {

constexpr RecordField<AnimalInfo> _fields[] = {
    {u"idAnimal", &AnimalInfo::idAnimal},
    {u"idClient", &AnimalInfo::idClient},
    {u"nomAnimal", &AnimalInfo::nomAnimal},
    {u"idRace", &AnimalInfo::idRace},
    {u"nomRace", &AnimalInfo::nomRace},
    {u"idEspece", &AnimalInfo::idEspece},
    {u"nomEspece", &AnimalInfo::nomEspece},
    {u"soinsTempsExtra", &AnimalInfo::soinsTempsExtra},
    {u"tarifExtra", &AnimalInfo::tarifExtra},
    {u"codeDifficulte", &AnimalInfo::codeDifficulte},
    {u"codeDegriffe", &AnimalInfo::codeDegriffe},
    {u"dateRappel", &AnimalInfo::dateRappel},
    {u"rappelAutorise", &AnimalInfo::rappelAutorise},
    {u"rappelAEnvoyer", &AnimalInfo::rappelAEnvoyer},
    {u"toiletteurPref", &AnimalInfo::toiletteurPref},
    {u"note", &AnimalInfo::note},
    {u"tempsEstime", &AnimalInfo::tempsEstime},
    {u"tarifEstime", &AnimalInfo::tarifEstime},
    {u"actif", &AnimalInfo::actif},
    {u"anniversaireAnimal", &AnimalInfo::anniversaireAnimal},
};

} // namespace

RecordFieldTable<AnimalInfo> AnimalInfo::fields()
{
    return _fields;
}

std::optional<AnimalInfo> AnimalInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<AnimalInfo>(object, _fields);
}

QJsonObject AnimalInfo::toJson() const
{
    return recordToJson<AnimalInfo>(*this, _fields);
}

QString AnimalInfo::toString() const
{
    return shownText(nomAnimal)
        + QStringLiteral(" (")
        + shownText(nomRace)
        + QLatin1Char(')');
}

QString getIdAnimalInList(const QList<AnimalInfo> &list, const QString &nomAnimal)
{
    return idOfFirstNamed(list, &AnimalInfo::nomAnimal, &AnimalInfo::idAnimal, nomAnimal,
                          QStringLiteral("0"));
}

QStringList animalMenuLabels(const QList<AnimalInfo> &animals)
{
    QHash<QString, int> sharing;
    for (const AnimalInfo &animal : animals)
        ++sharing[shownText(animal.nomAnimal)];
    QStringList labels;
    labels.reserve(animals.size());
    for (const AnimalInfo &animal : animals) {
        const QString name = shownText(animal.nomAnimal);
        const bool breed = !shownText(animal.nomRace).trimmed().isEmpty();
        labels.append(sharing.value(name) > 1 && breed ? animal.toString() : name);
    }
    return labels;
}
