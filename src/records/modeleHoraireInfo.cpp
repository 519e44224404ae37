/*
 * Binds a schedule template's fields, a start and end hour for each weekday among them, to their
 * JSON keys, and builds the labels of a template menu through recordMenuLabels. A template's plain
 * form is its name, its fuller form adds its groomer's name in parentheses, and its fullest form
 * appends its id. The taken labels are passed through, so a template named like one of them also
 * moves to a fuller form.
 */
#include "records/modeleHoraireInfo.h"

#include "records/menuLabels.h"

namespace {

// Twenty-one entries, all written back, with the weekday pairs running from Sunday to Saturday.
constexpr RecordField<ModeleHoraireInfo> _fields[] = {
    {u"idModeleHoraire", &ModeleHoraireInfo::idModeleHoraire},
    {u"nomModele", &ModeleHoraireInfo::nomModele},
    {u"idToiletteur", &ModeleHoraireInfo::idToiletteur},
    {u"prenomToiletteur", &ModeleHoraireInfo::prenomToiletteur},
    {u"nomToiletteur", &ModeleHoraireInfo::nomToiletteur},
    {u"typeModele", &ModeleHoraireInfo::typeModele},
    {u"descModeleFr", &ModeleHoraireInfo::descModeleFr},
    {u"hreDebutDim", &ModeleHoraireInfo::hreDebutDim},
    {u"hreFinDim", &ModeleHoraireInfo::hreFinDim},
    {u"hreDebutLun", &ModeleHoraireInfo::hreDebutLun},
    {u"hreFinLun", &ModeleHoraireInfo::hreFinLun},
    {u"hreDebutMar", &ModeleHoraireInfo::hreDebutMar},
    {u"hreFinMar", &ModeleHoraireInfo::hreFinMar},
    {u"hreDebutMer", &ModeleHoraireInfo::hreDebutMer},
    {u"hreFinMer", &ModeleHoraireInfo::hreFinMer},
    {u"hreDebutJeu", &ModeleHoraireInfo::hreDebutJeu},
    {u"hreFinJeu", &ModeleHoraireInfo::hreFinJeu},
    {u"hreDebutVen", &ModeleHoraireInfo::hreDebutVen},
    {u"hreFinVen", &ModeleHoraireInfo::hreFinVen},
    {u"hreDebutSam", &ModeleHoraireInfo::hreDebutSam},
    {u"hreFinSam", &ModeleHoraireInfo::hreFinSam},
};

} // namespace

RecordFieldTable<ModeleHoraireInfo> ModeleHoraireInfo::fields()
{
    return _fields;
}

std::optional<ModeleHoraireInfo> ModeleHoraireInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ModeleHoraireInfo>(object, _fields);
}

QJsonObject ModeleHoraireInfo::toJson() const
{
    return recordToJson<ModeleHoraireInfo>(*this, _fields);
}

QStringList templateMenuLabels(const QList<ModeleHoraireInfo> &templates, const QStringList &taken)
{
    return recordMenuLabels(
        templates, &ModeleHoraireInfo::nomModele, &ModeleHoraireInfo::idModeleHoraire,
        [](const ModeleHoraireInfo &record) {
            // Joins first and last names with a space and trims the result, so one missing name
            // leaves no stray space and two missing names give an empty text.
            const QString groomer =
                QString(shownText(record.prenomToiletteur) + QLatin1Char(' ') + shownText(record.nomToiletteur)).trimmed();
            // An empty groomer gives an empty text, which recordMenuLabels replaces with the plain
            // name. Otherwise "Matin" with first name "Léa" and no last name becomes "Matin
            // (Léa)".
            return groomer.isEmpty() ? QString() : shownText(record.nomModele) + QStringLiteral(" (") + groomer + QLatin1Char(')');
        },
        taken);
}
