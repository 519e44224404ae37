/*
 * Switches to each desktop platform in turn to remove its stored account key, waits for that
 * queued work, then drops the session key and both local store files and restores the real
 * platform.
 */
#include "storedAccount.h"

#include "platform/localStore.h"
#include "platform/platform.h"
#include "platform/secretStore.h"

#include <QFile>

bool forgetStoredAccount()
{
    for (PlatformKind kind : {PlatformKind::Windows, PlatformKind::Linux}) {
        Platform::setCurrent(kind);
        AccountKeyStore::instance().remove();
    }
    if (!AccountKeyStore::instance().waitForPendingWork())
        return false;
    AccountKeyStore::instance().resetSession();
    QFile::remove(LocalStore::windowsStorePath());
    QFile::remove(LocalStore::commonStorePath());
    Platform::reset();
    return true;
}
