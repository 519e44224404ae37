#include "records/toiletteurInfo.h"

#include <QHash>

namespace {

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

QStringList groomerMenuLabels(const QList<ToiletteurInfo> &groomers)
{
    QHash<QString, int> sharing;
    for (const ToiletteurInfo &groomer : groomers)
        ++sharing[groomer.prenomToiletteur.value_or(QString())];
    QStringList labels;
    labels.reserve(groomers.size());
    for (const ToiletteurInfo &groomer : groomers) {
        const QString first = groomer.prenomToiletteur.value_or(QString());
        const QString last = groomer.nomToiletteur.value_or(QString()).trimmed();
        labels.append(sharing.value(first) > 1 && !last.isEmpty() ? first + QLatin1Char(' ') + last : first);
    }
    return labels;
}

QString groomerLabelOf(const QStringList &ids, const QStringList &labels, const QString &id)
{
    const qsizetype position = ids.indexOf(id);
    return position >= 0 && position < labels.size() ? labels.at(position) : QString();
}

RecordGroomer recordGroomer(const QStringList &ids, const QStringList &labels, const RecordText &idToiletteur,
                            const RecordText &prenomToiletteur)
{
    qsizetype position = idToiletteur ? ids.indexOf(*idToiletteur) : -1;
    if (position < 0 && prenomToiletteur)
        position = labels.indexOf(*prenomToiletteur);
    if (position >= 0 && position < ids.size() && position < labels.size())
        return {ids.at(position), labels.at(position)};
    return {std::nullopt, prenomToiletteur.value_or(QString())};
}
