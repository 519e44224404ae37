// The waiting-list entry editor as the main screen opens it.
#include "main_screen/editorPages.h"

#include "foundation/navigation.h"

#if __has_include("clients/attentePage.h")
#include "clients/attentePage.h"
// Defined only when the attente page header is found at build time.
#define VOSTREL_HAS_ATTENTE_PAGE 1
#endif

// With the header, returns a new AttentePage built from all the arguments; without it, returns
// nullptr and the caller gets no page.
Page *newAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                     const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionEmployeeId,
                     const QString &accountKey, const ParamAppInfo &params)
{
#ifdef VOSTREL_HAS_ATTENTE_PAGE
    return new AttentePage(idAttente, clients, groomerNames, groomerIds, idToiletteur, sessionEmployeeId, accountKey,
                           params);
#else
    // Every argument is marked unused so this branch builds without unused-parameter warnings.
    Q_UNUSED(idAttente);
    Q_UNUSED(clients);
    Q_UNUSED(groomerNames);
    Q_UNUSED(groomerIds);
    Q_UNUSED(idToiletteur);
    Q_UNUSED(sessionEmployeeId);
    Q_UNUSED(accountKey);
    Q_UNUSED(params);
    return nullptr;
#endif
}
