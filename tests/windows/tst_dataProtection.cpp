// The account key's data protection, run under Wine (or on Windows): a program of
// its own, as no Qt is built for Windows here. Each case prints PASS or FAIL; the
// exit code is the number of failed cases.

#include "platform/dataProtection.h"

#include <windows.h>
#include <dpapi.h>
#include <wincred.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(const std::string &name, bool passed, const std::string &detail = {})
{
    if (passed) {
        std::printf("PASS   %s\n", name.c_str());
    } else {
        ++failures;
        std::printf("FAIL!  %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
}

std::string describe(const dataProtection::Result &result)
{
    return "ok=" + std::to_string(result.ok) + " error=" + std::to_string(result.error)
        + " bytes=" + std::to_string(result.bytes.size());
}

// The keys the round trip is run with.
struct Key
{
    const char *name;
    std::string bytes;
};

std::vector<Key> keys()
{
    return {
        {"empty", ""},
        {"one letter", "a"},
        {"typical", "3f9c1e7a-52b4-4d0e-9a6b-8c2d7e1f0a93"},
        {"accents in UTF-8", "cl\xc3\xa9-\xc5\x93uvre-\xe2\x82\xac"},
        {"a NUL inside", std::string("ab\0cd", 5)},
        {"the mark alone", "k"},
        {"long", std::string(20000, 'x')},
    };
}

void roundTrip()
{
    for (const Key &key : keys()) {
        const dataProtection::Result sealed = dataProtection::sealAccountKey(key.bytes);
        check(std::string("seals: ") + key.name, sealed.ok && !sealed.bytes.empty(), describe(sealed));
        if (!sealed.ok)
            continue;
        const dataProtection::Result opened = dataProtection::openAccountKey(sealed.bytes);
        check(std::string("opens to the same bytes: ") + key.name, opened.ok && opened.bytes == key.bytes,
              describe(opened));
    }
}

void blobHoldsNoKey()
{
    const std::string key = "VOSTREL-KEY-0123456789-abcdefghij";
    const dataProtection::Result sealed = dataProtection::sealAccountKey(key);
    check("the sealed blob does not hold the key", sealed.ok && sealed.bytes.find(key) == std::string::npos);
    // Nor any eight bytes in a row of it.
    bool anyPiece = false;
    for (size_t at = 0; at + 8 <= key.size(); ++at)
        anyPiece = anyPiece || sealed.bytes.find(key.substr(at, 8)) != std::string::npos;
    check("the sealed blob holds no piece of the key", sealed.ok && !anyPiece);

    const dataProtection::Result again = dataProtection::sealAccountKey(key);
    check("two seals of one key differ", again.ok && again.bytes != sealed.bytes);
}

// Where the sealed data begins in a blob: past the fixed header and the fields of
// lengths and bytes that lead to it (the blob's documented layout).
size_t sealedDataOffset(const std::string &blob)
{
    auto u32 = [&](size_t at) -> size_t {
        if (at + 4 > blob.size())
            return blob.size();
        return size_t(uint8_t(blob[at])) | size_t(uint8_t(blob[at + 1])) << 8
            | size_t(uint8_t(blob[at + 2])) << 16 | size_t(uint8_t(blob[at + 3])) << 24;
    };
    size_t at = 4 + 16 + 4 + 16 + 4;  // version, provider, master key version and id, flags
    at += 4 + u32(at);                // description
    at += 8;                          // cipher and its key length
    at += 4 + u32(at);                // salt
    at += 4 + u32(at);                // key of the hash
    at += 8;                          // hash and its length
    at += 4 + u32(at);                // second key of the hash
    return at;                        // the data's length, the data, the signature's length, it
}

void tamperedRefused()
{
    const std::string key = "3f9c1e7a-52b4-4d0e-9a6b-8c2d7e1f0a93";
    const dataProtection::Result sealed = dataProtection::sealAccountKey(key);
    check("seals the key to tamper with", sealed.ok);
    if (!sealed.ok)
        return;
    const std::string &blob = sealed.bytes;
    const size_t dataAt = sealedDataOffset(blob);
    check("the blob has sealed data and a signature", dataAt + 8 + key.size() < blob.size(),
          "data at " + std::to_string(dataAt) + " of " + std::to_string(blob.size()));

    // Every byte of the sealed data and of the signature, one at a time, changed.
    // (The header before them names the algorithms and the description; Wine's
    // crypt32 does not check all of it, Windows does.)
    for (const unsigned char flip : {0x01, 0x80}) {
        std::string opened;
        for (size_t at = dataAt; at < blob.size(); ++at) {
            std::string tampered = blob;
            tampered[at] = char(tampered[at] ^ flip);
            if (dataProtection::openAccountKey(tampered).ok)
                opened += " " + std::to_string(at);
        }
        check("a blob whose sealed data or signature is changed is refused (bits "
                  + std::to_string(flip) + ")",
              opened.empty(), "opened with a change at" + opened);
    }

    check("a truncated blob is refused", !dataProtection::openAccountKey(blob.substr(0, blob.size() - 1)).ok);
    check("half a blob is refused", !dataProtection::openAccountKey(blob.substr(0, blob.size() / 2)).ok);
    check("an empty blob is refused", !dataProtection::openAccountKey("").ok);
    check("a text that is no blob is refused", !dataProtection::openAccountKey(key).ok);
}

// Seals `payload` as another program would, with the given entropy (or none).
std::string sealedByAnother(const std::string &payload, const std::string *entropyBytes)
{
    DATA_BLOB in{DWORD(payload.size()), reinterpret_cast<BYTE *>(const_cast<char *>(payload.data()))};
    DATA_BLOB entropy{0, nullptr};
    if (entropyBytes)
        entropy = DATA_BLOB{DWORD(entropyBytes->size()),
                            reinterpret_cast<BYTE *>(const_cast<char *>(entropyBytes->data()))};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, nullptr, entropyBytes ? &entropy : nullptr, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    std::string bytes(reinterpret_cast<const char *>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

void anotherProgramsBlobRefused()
{
    const std::string ours = "Vostrel account key v1";
    const std::string other = "Another program";

    const std::string noEntropy = sealedByAnother("k3f9c1e7a", nullptr);
    check("a blob sealed without our entropy is refused",
          !noEntropy.empty() && !dataProtection::openAccountKey(noEntropy).ok);

    const std::string otherEntropy = sealedByAnother("k3f9c1e7a", &other);
    check("a blob sealed with another entropy is refused",
          !otherEntropy.empty() && !dataProtection::openAccountKey(otherEntropy).ok);

    const std::string noMark = sealedByAnother("3f9c1e7a", &ours);
    const dataProtection::Result unmarked = dataProtection::openAccountKey(noMark);
    check("a blob with our entropy but without the mark is refused",
          !noMark.empty() && !unmarked.ok && unmarked.error == 0, describe(unmarked));

    const std::string emptyPayload = sealedByAnother("", &ours);
    check("a blob of nothing with our entropy is refused",
          !emptyPayload.empty() && !dataProtection::openAccountKey(emptyPayload).ok);

    const std::string marked = sealedByAnother("k3f9c1e7a", &ours);
    const dataProtection::Result opened = dataProtection::openAccountKey(marked);
    check("a marked blob with our entropy opens (the form stays readable)",
          opened.ok && opened.bytes == "3f9c1e7a", describe(opened));
}

void wipeClears()
{
    std::string bytes = "secret";
    dataProtection::wipe(bytes);
    check("wipe leaves nothing", bytes.empty());
}

// Stores a generic credential as cmdkey does: the password as UTF-16 text.
bool storeCredential(const std::wstring &target, const std::wstring &secret)
{
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t *>(target.c_str());
    credential.UserName = const_cast<wchar_t *>(L"vostrel");
    credential.CredentialBlobSize = DWORD(secret.size() * sizeof(wchar_t));
    credential.CredentialBlob = reinterpret_cast<BYTE *>(const_cast<wchar_t *>(secret.data()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0);
}

void genericCredentials()
{
    const std::wstring target = L"Vostrel/smtpPassword";
    CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0);
    check("no credential: nothing", !dataProtection::readGenericCredential(target).has_value());
    // "m0t de passé ✓" in UTF-16, and what it is in UTF-8.
    const std::wstring secret = L"m0t de pass\u00e9 \u2713";
    const std::string utf8 = "m0t de pass\xc3\xa9 \xe2\x9c\x93";
    check("stores a credential", storeCredential(target, secret));
    const std::optional<std::string> read = dataProtection::readGenericCredential(target);
    check("reads the credential's secret in UTF-8", read && *read == utf8);
    check("another name reads nothing", !dataProtection::readGenericCredential(L"Vostrel/mapsApiKey").has_value());
    check("stores an empty secret", storeCredential(target, L""));
    const std::optional<std::string> empty = dataProtection::readGenericCredential(target);
    check("an empty secret reads as empty", empty && empty->empty());
    CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0);
}

} // namespace

int main()
{
    roundTrip();
    blobHoldsNoKey();
    tamperedRefused();
    anotherProgramsBlobRefused();
    wipeClears();
    genericCredentials();
    std::printf("%d failed\n", failures);
    return failures;
}
