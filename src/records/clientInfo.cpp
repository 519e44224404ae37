/*
 * Converts a client record to and from the service's JSON through one field table, names a client
 * by first and family name, and finds a client in a list by id.
 */
#include "records/clientInfo.h"

namespace {

// Every field, animaux and balance included, is held as RecordText, so callers convert numbers
// themselves.
constexpr RecordField<ClientInfo> _fields[] = {
    {u"idClient", &ClientInfo::idClient},
    {u"prenomClient", &ClientInfo::prenomClient},
    {u"nomClient", &ClientInfo::nomClient},
    {u"telMaison", &ClientInfo::telMaison},
    {u"telCell", &ClientInfo::telCell},
    {u"note", &ClientInfo::note},
    {u"courriel", &ClientInfo::courriel},
    {u"codeSMS", &ClientInfo::codeSMS},
    {u"actif", &ClientInfo::actif},
    {u"creePar", &ClientInfo::creePar},
    {u"dateCreation", &ClientInfo::dateCreation},
    {u"rappelAutorise", &ClientInfo::rappelAutorise},
    {u"adresseDep", &ClientInfo::adresseDep},
    {u"note2", &ClientInfo::note2},
    {u"note3", &ClientInfo::note3},
    {u"note4", &ClientInfo::note4},
    {u"anniversaire", &ClientInfo::anniversaire},
    {u"animaux", &ClientInfo::animaux},
    {u"disableWeb", &ClientInfo::disableWeb},
    {u"balance", &ClientInfo::balance},
};

} // namespace

RecordFieldTable<ClientInfo> ClientInfo::fields()
{
    return _fields;
}

std::optional<ClientInfo> ClientInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ClientInfo>(object, _fields);
}

QJsonObject ClientInfo::toJson() const
{
    return recordToJson<ClientInfo>(*this, _fields);
}

// The space is always added: with only nomClient present the result starts with a space.
QString ClientInfo::toString() const
{
    return shownText(prenomClient)
        + QLatin1Char(' ')
        + shownText(nomClient);
}

std::optional<ClientInfo> findInClientInfoList(const QList<ClientInfo> &list, const QString &idClient)
{
    // The match is on the idClient member against the given id; test the optional before using the
    // client.
    return findFirstById(list, &ClientInfo::idClient, idClient);
}
