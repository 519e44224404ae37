/*
 * Binds each groomer field to its JSON key and builds the groomer labels used in menus.
 * groomerMenuLabels gives recordMenuLabels the first name, the id and a full-name label maker.
 * groomerLabelOf and recordGroomer then map ids back to those labels through the parallel ids and
 * labels lists, checking each position against both.
 */
#include "records/toiletteurInfo.h"

#include "records/menuLabels.h"

namespace {

// The key of tailles is "Tailles", capitalised, unlike the field name.
constexpr RecordField<ToiletteurInfo> _fields[] = {
    {u"idToiletteur", &ToiletteurInfo::idToiletteur},
    {u"prenomToiletteur", &ToiletteurInfo::prenomToiletteur},
    {u"nomToiletteur", &ToiletteurInfo::nomToiletteur},
    {u"telMaison", &ToiletteurInfo::telMaison},
    {u"telCell", &ToiletteurInfo::telCell},
    {u"courriel", &ToiletteurInfo::courriel},
    {u"blocHoraire", &ToiletteurInfo::blocHoraire},
    {u"actif", &ToiletteurInfo::actif},
    {u"idSalon", &ToiletteurInfo::idSalon},
    {u"Tailles", &ToiletteurInfo::tailles},
    {u"codeToiletteur", &ToiletteurInfo::codeToiletteur},
    {u"codeSoinsToiletteur", &ToiletteurInfo::codeSoinsToiletteur},
    {u"dispoWebToiletteur", &ToiletteurInfo::dispoWebToiletteur},
};

} // namespace

RecordFieldTable<ToiletteurInfo> ToiletteurInfo::fields()
{
    return _fields;
}

std::optional<ToiletteurInfo> ToiletteurInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ToiletteurInfo>(object, _fields);
}

QJsonObject ToiletteurInfo::toJson() const
{
    return recordToJson<ToiletteurInfo>(*this, _fields);
}

QStringList groomerMenuLabels(const QList<ToiletteurInfo> &groomers, const QStringList &taken)
{
    return recordMenuLabels(
        groomers, &ToiletteurInfo::prenomToiletteur, &ToiletteurInfo::idToiletteur,
        [](const ToiletteurInfo &groomer) {
            // The last name is trimmed first, so a blank one yields an empty label rather than the
            // first name followed by a space.
            const QString last = shownText(groomer.nomToiletteur).trimmed();
            return last.isEmpty() ? QString() : shownText(groomer.prenomToiletteur) + QLatin1Char(' ') + last;
        },
        taken);
}

QString groomerLabelOf(const QStringList &ids, const QStringList &labels, const QString &id)
{
    const qsizetype position = ids.indexOf(id);
    // Both bounds are checked, since nothing here makes the two lists the same length.
    return position >= 0 && position < labels.size() ? labels.at(position) : QString();
}

RecordGroomer recordGroomer(const QStringList &ids, const QStringList &labels, const RecordText &idToiletteur,
                            const RecordText &prenomToiletteur)
{
    // A record with no id skips the search and falls back to its first name.
    const qsizetype position = idToiletteur ? ids.indexOf(*idToiletteur) : -1;
    if (position >= 0 && position < ids.size() && position < labels.size())
        return {ids.at(position), labels.at(position)};
    return {std::nullopt, prenomToiletteur.value_or(QString())};
}
