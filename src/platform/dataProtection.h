#pragma once

// The account key sealed by the user's data protection (CryptProtectData), on
// Windows. Plain C++ with no Qt in it, so that the cross-compiled test program
// runs exactly this code under Wine; the secret store (secretStore.cpp) only
// turns texts into bytes and back around it.
//
// A sealed blob opens only for the same user on the same machine, only with this
// program's entropy, and only when it carries our mark before the key: a blob of
// another program, a damaged blob or one sealed for someone else is refused.

#include <optional>
#include <string>
#include <string_view>

namespace dataProtection {

struct Result
{
    bool ok = false;
    std::string bytes;         // the sealed blob (sealAccountKey) or the key (openAccountKey)
    unsigned long error = 0;   // the system's error code when it refused; 0 when the blob
                               // opened but is not one of ours
};

// Seals the key (any bytes, the empty key included).
Result sealAccountKey(std::string_view key);

// Opens a blob that sealAccountKey made.
Result openAccountKey(std::string_view sealed);

// The secret of the generic credential `target` of the user's Credential Manager
// (as "cmdkey /generic:<target> /user:<any> /pass:<secret>" stores it: the
// password's UTF-16 text), in UTF-8; nothing when there is no such credential.
std::optional<std::string> readGenericCredential(const std::wstring &target);

// Overwrites the bytes in place before they are let go.
void wipe(std::string &bytes);

} // namespace dataProtection
