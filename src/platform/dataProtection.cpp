/*
 * Wraps Windows data protection to seal and open the account key, and reads generic credentials
 * from Credential Manager. Sealing puts a mark byte before the key and calls CryptProtectData with
 * fixed entropy. Opening calls CryptUnprotectData with the same entropy and accepts the result
 * only when the mark leads it, returning the bytes after it. Buffers the system hands back are
 * copied, zeroed and freed, and working copies are wiped before returning.
 */
#include "platform/dataProtection.h"

#include <windows.h>
#include <dpapi.h>
#include <wincred.h>

#include <climits>

namespace dataProtection {

namespace {

// Not a secret: it keeps our sealed blobs apart from any other program's.
constexpr std::string_view kEntropy = "Vostrel account key v1";
// Sealed before the key, so that even the empty key seals to something and a
// blob of another program that shares the entropy still does not open as a key.
constexpr char kPayloadMark = 'k';

// The blob points into the caller's bytes without copying them, so those bytes must outlive the
// call the blob is passed to.
DATA_BLOB blobOf(std::string_view bytes)
{
    return DATA_BLOB{DWORD(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data()))};
}

// Takes the system's output blob over, wiping and freeing it.
std::string takeOutput(DATA_BLOB &out)
{
    std::string bytes(reinterpret_cast<const char *>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    // Reset so the same system buffer cannot be freed or read a second time.
    out = DATA_BLOB{0, nullptr};
    return bytes;
}

} // namespace

void wipe(std::string &bytes)
{
    if (!bytes.empty())
        SecureZeroMemory(bytes.data(), bytes.size());
    bytes.clear();
}

Result sealAccountKey(std::string_view key)
{
    Result result;
    // Sizes are DWORDs, and the mark adds one byte, hence >= rather than >.
    if (key.size() >= MAXDWORD) {
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    std::string payload;
    payload.reserve(key.size() + 1);
    payload += kPayloadMark;
    payload += key;

    DATA_BLOB in = blobOf(payload);
    DATA_BLOB entropy = blobOf(kEntropy);
    DATA_BLOB out{0, nullptr};
    if (CryptProtectData(&in, L"Vostrel", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        result.ok = true;
        result.bytes = takeOutput(out);
    } else {
        result.error = GetLastError();
    }
    wipe(payload);
    return result;
}

Result openAccountKey(std::string_view sealed)
{
    Result result;
    // An empty blob is refused here with ERROR_INVALID_DATA and is never handed to the system.
    if (sealed.empty() || sealed.size() >= MAXDWORD) {
        result.error = ERROR_INVALID_DATA;
        return result;
    }
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB entropy = blobOf(kEntropy);
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        result.error = GetLastError();
        return result;
    }
    std::string payload = takeOutput(out);
    // A blob that opens but lacks the mark leaves ok false and error 0. With the mark, payload
    // "kabc" gives the key "abc", and payload "k" gives the empty key.
    if (!payload.empty() && payload.front() == kPayloadMark) {
        result.ok = true;
        result.bytes.assign(payload, 1, std::string::npos);
    }
    wipe(payload);
    return result;
}

std::optional<std::string> readGenericCredential(const std::wstring &target)
{
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return std::nullopt;
    std::optional<std::string> secret;
    const DWORD size = credential->CredentialBlobSize;
    // The blob is read as UTF-16, so an odd byte count yields no secret; a zero-size blob gives an
    // empty string.
    if (size % 2 == 0 && size / 2 < DWORD(INT_MAX)) {
        const auto *text = reinterpret_cast<const wchar_t *>(credential->CredentialBlob);
        const int units = int(size / 2);
        // The first call only measures the UTF-8 length. With WC_ERR_INVALID_CHARS it returns 0
        // for invalid UTF-16, which then yields no secret.
        const int needed = units == 0 ? 0
                                      : WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units,
                                                            nullptr, 0, nullptr, nullptr);
        if (units == 0 || needed > 0) {
            std::string utf8(size_t(needed), '\0');
            if (needed > 0)
                WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), needed,
                                    nullptr, nullptr);
            secret = std::move(utf8);
        }
    }
    // The credential's copy is zeroed before CredFree, whether or not the conversion succeeded.
    if (credential->CredentialBlob && size > 0)
        SecureZeroMemory(credential->CredentialBlob, size);
    CredFree(credential);
    return secret;
}

} // namespace dataProtection
