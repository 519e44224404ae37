#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The account key at rest.
//
// The key is never kept in the clear. What the local store holds under
// "licenseKey" is a protected form:
// - Windows builds: "protected:dpapi:" + the key sealed by the user's data
//   protection (CryptProtectData), in base64. Only the same user on the same
//   machine can open it.
// - Other builds: "protected:keychain:licenseKey", a reference to an entry of the
//   system keychain (QtKeychain: Secret Service on Linux, Keychain on macOS and
//   iOS, the Keystore on Android), which holds the key itself. QtKeychain's
//   insecure fallback, which would write the secret in the clear beside the
//   program's settings, is never enabled.
// Any other text found under "licenseKey" is a key stored in the clear by an older
// version: it is read, used, and written back protected.

// One protection facility: seals a secret into the text to store in its place,
// and opens such a text again. Every answer comes back through the event loop.
class SecretProtection
{
public:
    struct Result
    {
        bool ok = false;
        QString text;           // the protected form (protect) or the secret (recover)
        bool unavailable = false; // no facility answered (as opposed to a form that does not open)
    };
    using Done = std::function<void(const Result &)>;

    virtual ~SecretProtection() = default;
    // Seals `secret` under the entry `name`.
    virtual void protect(const QString &name, const QString &secret, Done done) = 0;
    // Opens a protected form.
    virtual void recover(const QString &protectedForm, Done done) = 0;
    // Forgets the entry `name` where the facility keeps one (the keychain entry);
    // nothing to do where the protected form is the whole secret. `done` may be empty.
    virtual void discard(const QString &name, std::function<void()> done) = 0;

    // Whether a stored text is one of the protected forms (of any build).
    static bool isProtectedForm(const QString &text);

    // The facility of this build.
    static SecretProtection &platform();
};

// A secret of the settings kept in the system keychain: on Windows builds a generic
// credential of the Credential Manager named "Vostrel/" + `name`; elsewhere the
// keychain entry `name` of the service "Vostrel" (QtKeychain: Secret Service,
// Keychain, Keystore). Waits for the keychain, at most `timeoutMs`; nothing when no
// entry holds the secret or no keychain answers. Logs neither the secret nor its size.
std::optional<QString> readKeychainSetting(const QString &name, int timeoutMs = 10000);

// What reading the account key gives.
struct AccountKeyRead
{
    enum class Outcome {
        Found,          // `key` is the account key (possibly "")
        Absent,         // no key is stored
        Unrecoverable,  // the store cannot be read, holds something that is not a text,
                        // or a protected form that does not open (another user's, damaged,
                        // a keychain entry that is gone or a keychain that does not answer)
    };
    Outcome outcome = Outcome::Absent;
    QString key;

    bool found() const { return outcome == Outcome::Found; }
};

// The account key under "licenseKey" of the local store (LocalStore, whose
// backend follows the platform), protected by SecretProtection::platform().
//
// Where no keychain answers (or the store cannot be written), the key is kept in
// memory for this run only, nothing is written, and keptForSessionOnly() is
// emitted once so that the user can be told why the next start asks them to sign
// in again. A key stored in the clear that cannot be protected is removed from
// the store and likewise kept for this run.
//
// Nothing here logs the key.
class AccountKeyStore : public QObject
{
    Q_OBJECT
public:
    static AccountKeyStore &instance();

    // Reads the key. `done` runs through the event loop (never inside the call),
    // unless `context` is given and destroyed first.
    void read(QObject *context, std::function<void(const AccountKeyRead &)> done);

    // Stores the key protected. Returns at once; later reads of this run see the
    // new key. The write completes before the program quits: see waitForPendingWork.
    void write(const QString &key);

    // Removes the key from the store (and its keychain entry). Returns at once.
    void remove();

    // Whether a write or a removal is still out.
    bool hasPendingWork() const { return m_pending > 0; }
    // Runs the event loop until every write and removal is done, or `timeoutMs`
    // has passed. Returns false on the time-out. The program calls it on quitting.
    bool waitForPendingWork(int timeoutMs = 15000);

    // True once the key of this run could not be protected and stored.
    bool isSessionOnly() const { return m_sessionOnly; }

    // Forgets what this run knows (the in-memory key, the one-time notice), as a
    // new start of the program would. Tests.
    void resetSession();

    // The text the user is shown once when the key is kept for this run only.
    static QString sessionOnlyNotice();

    static constexpr auto kStoreKey = "licenseKey";

Q_SIGNALS:
    // Emitted once per run, the first time the key cannot be protected and stored.
    void keptForSessionOnly();
    // Emitted when the last pending write or removal is done.
    void pendingWorkDone();

private:
    explicit AccountKeyStore(QObject *parent = nullptr);
    void keepForSessionOnly(const QString &key);
    void finishOne();
    void deliver(QObject *context, const std::function<void(const AccountKeyRead &)> &done,
                 const AccountKeyRead &read);

    std::optional<QString> m_sessionKey; // the key of this run, once written or kept in memory
    quint64 m_generation = 0;            // bumped by every write and removal
    int m_pending = 0;
    bool m_lastWasRemoval = false;       // the newest operation removed the key
    bool m_sessionOnly = false;
    bool m_noticeGiven = false;
};
