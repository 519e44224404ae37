/*
 * Tells whether the client part already holds a given client, and picks the message a client field
 * shows when it reported none: a shared last name, or ten digits that several clients bear.
 */
#include "appointments/clientPart.h"

bool holdsClient(const ClientLookupRules::ClientPartState &part, const ClientInfo &client)
{
    return !part.newClient && shownText(client.idClient) == part.formClientId;
}

QString clientNamesakeMessage(const ClientLookupRules::ClientPartState &part, const QList<ClientInfo> &clients,
                              bool bySearch, const QList<ClientInfo> &byPhone, const QString &text)
{
    if (bySearch)
        return lastNameShared(clients, text) ? QString::fromUtf8(kAmbiguousClientName) : QString();
    if (text.size() != 10 || byPhone.size() < 2)
        return QString();
    // A match that the part already holds settles the phone, so the message is only for several
    // clients none of which is held.
    for (const ClientInfo &one : byPhone) {
        if (holdsClient(part, one))
            return QString();
    }
    return QString::fromUtf8(kAmbiguousClientPhone);
}
