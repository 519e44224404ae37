// The client editor as the main screen opens it.
#include "main_screen/editorPages.h"

#include "foundation/navigation.h"

#if __has_include("clients/clientPage.h")
#include "clients/clientPage.h"
// Defined only when the client page header can be included; newClientPage picks its branch from
// this.
#define VOSTREL_HAS_CLIENT_PAGE 1
#endif

Page *newClientPage(const QString &idClient, const QString &accountKey, const std::optional<QString> &typeCompte,
                    const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &params)
{
#ifdef VOSTREL_HAS_CLIENT_PAGE
    // The caller gets a new page built from all six arguments, in the order received.
    return new ClientPage(idClient, accountKey, typeCompte, groomerIds, groomerNames, params);
#else
    Q_UNUSED(idClient);
    Q_UNUSED(accountKey);
    Q_UNUSED(typeCompte);
    Q_UNUSED(groomerIds);
    Q_UNUSED(groomerNames);
    Q_UNUSED(params);
    // Without that header the caller gets a null page and has to cope with it.
    return nullptr;
#endif
}
