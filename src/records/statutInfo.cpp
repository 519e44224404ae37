/*
 * Binds each status field to its JSON key in one table. fields(), fromJson and toJson all read
 * that table through the shared record helpers, so its order is the field order everywhere, and
 * the lookup goes through findFirstById.
 */
#include "records/statutInfo.h"

namespace {

constexpr RecordField<StatutInfo> _fields[] = {
    {u"idStatut", &StatutInfo::idStatut},
    {u"statut", &StatutInfo::statut},
    {u"couleur", &StatutInfo::couleur},
    {u"descCouleur", &StatutInfo::descCouleur},
    {u"ordre", &StatutInfo::ordre},
};

} // namespace

RecordFieldTable<StatutInfo> StatutInfo::fields()
{
    return _fields;
}

std::optional<StatutInfo> StatutInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<StatutInfo>(object, _fields);
}

QJsonObject StatutInfo::toJson() const
{
    return recordToJson<StatutInfo>(*this, _fields);
}

std::optional<StatutInfo> findInStatutInfoList(const QList<StatutInfo> &list, const QString &idStatut)
{
    return findFirstById(list, &StatutInfo::idStatut, idStatut);
}
