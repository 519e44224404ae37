#pragma once

// The client and waiting-list editors, built with their arguments in their own
// order; nullptr where the program has no such editor.

#include "foundation/clientInfo.h"
#include "foundation/paramAppInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Page;

Page *newClientPage(const QString &idClient, const QString &accountKey, const std::optional<QString> &typeCompte,
                    const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &params);
Page *newAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                     const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionEmployeeId,
                     const QString &accountKey, const ParamAppInfo &params);
