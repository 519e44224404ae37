/*
 * Keeps the account key protected at rest: Windows builds seal it with the user's data protection
 * and store the sealed text itself, while other builds put it in the system keychain and store
 * only a reference to the entry. Every SecretProtection answer comes back through a callback, and
 * AccountKeyStore ties those answers to LocalStore: it keeps this run's key in memory, writes the
 * protected form, and falls back to memory alone when protecting or writing fails. A generation
 * number bumped by each write and removal lets late answers see that a newer operation has
 * replaced them. A pending count lets the quitting program wait for them.
 */
#include "platform/secretStore.h"

#include "platform/localStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#if defined(Q_OS_WIN)
#include "platform/dataProtection.h"
#else
#include <qt6keychain/keychain.h>
#endif

// The messages below carry error codes and entry names, never a secret or its length.
Q_LOGGING_CATEGORY(lcSecrets, "vostrel.secrets")

namespace {

// Shared by the Windows and keychain forms, so isProtectedForm recognises either build's form
// whichever build reads it.
const QString kProtectedPrefix = QStringLiteral("protected:");

// Runs `f` through the event loop, never inside the caller.
void later(std::function<void()> f)
{
    // Queued on the application object, so `f` runs only after the current call has returned to
    // the event loop; this keeps every Done callback out of the caller's stack.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

#if defined(Q_OS_WIN)

// ---- Windows: the user's data protection --------------------------------------
// The sealing itself is dataProtection (no Qt, tested under Wine); here only
// the texts around it: the key in UTF-8, the blob in base64 after the prefix.

const QString kDpapiPrefix = QStringLiteral("protected:dpapi:");

// A view without a copy: it is valid only while `bytes` is alive and unchanged.
std::string_view bytesOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// Sealing and opening happen synchronously inside each call; only the answer is deferred through
// later().
class WindowsDataProtection : public SecretProtection
{
public:
    void protect(const QString &, const QString &secret, Done done) override
    {
        QByteArray key = secret.toUtf8();
        dataProtection::Result sealed = dataProtection::sealAccountKey(bytesOf(key));
        // Zeroes the UTF-8 copy once sealing is over, so the clear key does not stay in this
        // buffer.
        key.fill('\0');
        Result result;
        if (sealed.ok) {
            result.ok = true;
            // Example: sealed bytes 0x01 0x02 are stored as "protected:dpapi:AQI=".
            result.text = kDpapiPrefix
                + QString::fromLatin1(QByteArray::fromRawData(sealed.bytes.data(),
                                                              qsizetype(sealed.bytes.size()))
                                          .toBase64());
        } else {
            qCWarning(lcSecrets) << "data protection refused to seal the account key, error"
                                 << sealed.error;
            // write handles any answer that is not ok alike: it keeps the key for this run only.
            result.unavailable = true;
        }
        later([done, result] { done(result); });
    }

    void recover(const QString &protectedForm, Done done) override
    {
        Result result;
        // A text without the Windows prefix, such as a keychain reference from another build,
        // leaves the result neither ok nor unavailable, which read reports as Unrecoverable.
        if (protectedForm.startsWith(kDpapiPrefix)) {
            // With AbortOnBase64DecodingErrors, damaged base64 decodes to an empty array rather
            // than to partial bytes.
            const QByteArray sealed = QByteArray::fromBase64(protectedForm.mid(kDpapiPrefix.size()).toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
            dataProtection::Result opened = dataProtection::openAccountKey(bytesOf(sealed));
            if (opened.ok) {
                result.ok = true;
                result.text = QString::fromUtf8(opened.bytes.data(), qsizetype(opened.bytes.size()));
                // Clears the opened copy once it has been turned into the QString.
                dataProtection::wipe(opened.bytes);
            } else {
                qCWarning(lcSecrets) << "the stored account key does not open for this user, error"
                                     << opened.error;
            }
        }
        later([done, result] { done(result); });
    }

    // The sealed text is the whole secret, so no entry exists to forget; `done` still comes later,
    // like every other answer.
    void discard(const QString &, std::function<void()> done) override
    {
        if (done)
            later(std::move(done));
    }
};

#else

// ---- Elsewhere: the system keychain through QtKeychain --------------------------

const QString kKeychainPrefix = QStringLiteral("protected:keychain:");
// Used by every keychain job here, including readKeychainSetting.
const QString kKeychainService = QStringLiteral("Vostrel");

class KeychainProtection : public SecretProtection
{
public:
    void protect(const QString &name, const QString &secret, Done done) override
    {
        auto *job = new QKeychain::WritePasswordJob(kKeychainService);
        // The job deletes itself after finishing; each connection below uses the job as its
        // context, so the slot goes away with it.
        job->setAutoDelete(true);
        job->setInsecureFallback(false); // never the secret in the clear in a settings file
        job->setKey(name);
        job->setTextData(secret);
        QObject::connect(job, &QKeychain::Job::finished, job, [done, name](QKeychain::Job *finished) {
            Result result;
            if (finished->error() == QKeychain::NoError) {
                result.ok = true;
                // Only a reference is stored. Example: the name "licenseKey" gives
                // "protected:keychain:licenseKey".
                result.text = kKeychainPrefix + name;
            } else {
                qCWarning(lcSecrets).nospace() << "the keychain did not store the account key (error "
                                               << int(finished->error()) << ": "
                                               << finished->errorString() << ")";
                result.unavailable = true;
            }
            done(result);
        });
        job->start();
    }

    void recover(const QString &protectedForm, Done done) override
    {
        const QString name = protectedForm.startsWith(kKeychainPrefix)
            ? protectedForm.mid(kKeychainPrefix.size())
            : QString();
        // A default Result is neither ok nor unavailable, the same as a form that does not open.
        if (name.isEmpty()) {
            // Another build's form (a Windows sealed key) or a damaged one.
            later([done] { done(Result{}); });
            return;
        }
        auto *job = new QKeychain::ReadPasswordJob(kKeychainService);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(name);
        QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job *finished) {
            Result result;
            const QKeychain::Error error = finished->error();
            if (error == QKeychain::NoError) {
                result.ok = true;
                result.text = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
            } else {
                // A missing entry is a form that no longer opens, not a facility that fails to
                // answer, so only other errors set unavailable.
                result.unavailable = error != QKeychain::EntryNotFound;
                qCWarning(lcSecrets).nospace() << "the keychain did not give the account key back (error "
                                               << int(error) << ": " << finished->errorString() << ")";
            }
            done(result);
        });
        job->start();
    }

    void discard(const QString &name, std::function<void()> done) override
    {
        auto *job = new QKeychain::DeletePasswordJob(kKeychainService);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(name);
        QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job *finished) {
            const QKeychain::Error error = finished->error();
            // EntryNotFound counts as done, so discarding an absent entry stays quiet; `done` runs
            // whatever the error.
            if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
                qCWarning(lcSecrets).nospace() << "the keychain did not remove the account key (error "
                                               << int(error) << ": " << finished->errorString() << ")";
            if (done)
                done();
        });
        job->start();
    }
};

#endif

} // namespace

std::optional<QString> readKeychainSetting(const QString &name, int timeoutMs)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(timeoutMs);
    // On Windows the credential is read synchronously, so the time-out plays no part.
    const std::optional<std::string> secret = dataProtection::readGenericCredential(
        (QStringLiteral("Vostrel/") + name).toStdWString());
    if (!secret)
        return std::nullopt;
    return QString::fromUtf8(secret->data(), qsizetype(secret->size()));
#else
    // Without an application object the job's answer could not be waited for, so nothing is
    // returned.
    if (!QCoreApplication::instance())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(kKeychainService);
    // The job lives in this stack frame, so it must not delete itself.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(name);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // Ends the wait after timeoutMs (10000 by default) even if the keychain never answers.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    bool finished = false;
    // The job may finish inside start(). A quit sent before exec() would be lost, so this flag
    // lets the code skip the loop in that case.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished] { finished = true; });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        qCWarning(lcSecrets) << "the keychain did not answer for the setting" << name;
        return std::nullopt;
    }
    if (job.error() != QKeychain::NoError) {
        // No keychain on this computer is no fault: the settings file then holds the secrets.
        if (job.error() != QKeychain::EntryNotFound)
            qCInfo(lcSecrets).nospace() << "the keychain did not give the setting " << name << " (error "
                                        << int(job.error()) << ")";
        return std::nullopt;
    }
    return job.textData();
#endif
}

bool SecretProtection::isProtectedForm(const QString &text)
{
    // Only the shared prefix is checked, so a form counts whether or not this build can open it.
    return text.startsWith(kProtectedPrefix);
}

SecretProtection &SecretProtection::platform()
{
#if defined(Q_OS_WIN)
    // Function-local statics: each is built on first use and shared by every caller.
    static WindowsDataProtection protection;
#else
    static KeychainProtection protection;
#endif
    return protection;
}

// ---- The account key ----------------------------------------------------------

AccountKeyStore::AccountKeyStore(QObject *parent)
    : QObject(parent)
{
}

AccountKeyStore &AccountKeyStore::instance()
{
    // Parented to the application object so that it is destroyed with it; a first call before the
    // QCoreApplication exists leaves it without a parent.
    static AccountKeyStore *store = new AccountKeyStore(QCoreApplication::instance());
    return *store;
}

QString AccountKeyStore::sessionOnlyNotice()
{
    return QStringLiteral("Votre connexion ne peut pas être enregistrée de façon sûre sur cet "
                          "ordinateur (aucun trousseau de clés ne répond) : elle ne vaut que pour "
                          "cette session. Vous devrez vous reconnecter au prochain démarrage.");
}

void AccountKeyStore::deliver(QObject *context, const std::function<void(const AccountKeyRead &)> &done,
                              const AccountKeyRead &read)
{
    // A null context means no guard. When a context is given and destroyed before the queued call
    // runs, the answer is dropped.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(this, [guard, hasContext, done, read] {
        if (hasContext && !guard)
            return;
        done(read);
    }, Qt::QueuedConnection);
}

void AccountKeyStore::read(QObject *context, std::function<void(const AccountKeyRead &)> done)
{
    using Outcome = AccountKeyRead::Outcome;
    // The key written or kept in memory during this run wins over the store, so a session-only key
    // is read back even though nothing was stored.
    if (m_sessionKey) {
        deliver(context, done, {Outcome::Found, *m_sessionKey});
        return;
    }
    const StoreRead<QString> stored = LocalStore::readText(QLatin1String(kStoreKey));
    switch (stored.status) {
    case StoreRead<QString>::Status::Absent:
        deliver(context, done, {Outcome::Absent, {}});
        return;
    case StoreRead<QString>::Status::Unreadable:
        qCWarning(lcSecrets) << "the local store cannot be read";
        deliver(context, done, {Outcome::Unrecoverable, {}});
        return;
    case StoreRead<QString>::Status::WrongType:
        qCWarning(lcSecrets) << "the stored account key is not a text";
        deliver(context, done, {Outcome::Unrecoverable, {}});
        return;
    case StoreRead<QString>::Status::Found:
        break;
    }

    if (!SecretProtection::isProtectedForm(stored.value)) {
        // Kept in the clear by an older version: use it, and protect it now.
        const QString key = stored.value;
        deliver(context, done, {Outcome::Found, key});
        // If protecting fails, write's fallback removes this clear entry from the store and keeps
        // the key for this run only.
        write(key);
        return;
    }

    // Any write or removal bumps m_generation, so a late answer gives way to the newer in-memory
    // state. Example: a read starts at 3 and a write makes it 4 before the keychain answers; the
    // read then reports the written key.
    const quint64 generation = m_generation;
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    SecretProtection::platform().recover(stored.value, [this, generation, guard, hasContext, done](
                                                           const SecretProtection::Result &result) {
        if (hasContext && !guard)
            return;
        AccountKeyRead read;
        if (generation != m_generation) {
            // Written or removed while the keychain answered: the newer state holds.
            read = m_sessionKey ? AccountKeyRead{Outcome::Found, *m_sessionKey}
                                : AccountKeyRead{Outcome::Absent, {}};
        } else if (result.ok) {
            read = {Outcome::Found, result.text};
        } else {
            // Every failure ends here: a form of another build, damaged text, a missing entry or
            // no keychain.
            read = {Outcome::Unrecoverable, {}};
        }
        done(read);
    });
}

void AccountKeyStore::write(const QString &key)
{
    // The key is set in memory at once, so reads made while protection runs already see it.
    const quint64 generation = ++m_generation;
    m_lastWasRemoval = false;
    m_sessionKey = key;
    // Each protect answer ends in finishOne, so this count comes back down.
    ++m_pending;
    const QString name = QLatin1String(kStoreKey);
    SecretProtection::platform().protect(name, key, [this, generation, key, name](
                                                        const SecretProtection::Result &result) {
        if (generation == m_generation) {
            // Only the newest operation's answer touches the store. A form that was made but
            // cannot be saved has its keychain entry discarded before the key falls back to
            // memory.
            if (result.ok && LocalStore::writeText(name, result.text)) {
                m_sessionOnly = false;
            } else {
                if (result.ok) {
                    qCWarning(lcSecrets) << "the local store cannot be written";
                    SecretProtection::platform().discard(name, {});
                }
                keepForSessionOnly(key);
            }
        } else if (result.ok && m_lastWasRemoval) {
            // Removed while the keychain was storing it: take the entry back out.
            SecretProtection::platform().discard(name, {});
        }
        // Runs for current and stale answers alike, so m_pending matches the protect calls still
        // out.
        finishOne();
    });
}

void AccountKeyStore::remove()
{
    // Turns every protect or recover answer still out into a stale one; a stale protect that
    // succeeded then discards its entry.
    ++m_generation;
    m_lastWasRemoval = true;
    m_sessionKey.reset();
    m_sessionOnly = false;
    const QString name = QLatin1String(kStoreKey);
    // The store entry goes at once. The keychain entry is discarded later and counted as pending
    // until then.
    if (!LocalStore::remove(name))
        qCWarning(lcSecrets) << "the local store cannot be written";
    ++m_pending;
    SecretProtection::platform().discard(name, [this] { finishOne(); });
}

void AccountKeyStore::keepForSessionOnly(const QString &key)
{
    // Whatever an earlier run left under the name (a key in the clear, a
    // reference to an older key) must not outlive this run's key.
    LocalStore::remove(QLatin1String(kStoreKey));
    m_sessionKey = key;
    m_sessionOnly = true;
    // Limits the signal to one per run until resetSession clears the flag.
    if (!m_noticeGiven) {
        m_noticeGiven = true;
        Q_EMIT keptForSessionOnly();
    }
}

void AccountKeyStore::finishOne()
{
    // Only the step to zero emits. Example: with two writes out, the first answer leaves 1 and the
    // second leaves 0 and emits pendingWorkDone. The guard keeps an extra call from going below
    // zero.
    if (m_pending > 0 && --m_pending == 0)
        Q_EMIT pendingWorkDone();
}

bool AccountKeyStore::waitForPendingWork(int timeoutMs)
{
    if (m_pending == 0)
        return true;
    QEventLoop loop;
    connect(this, &AccountKeyStore::pendingWorkDone, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Answers arriving while this loop runs call finishOne, whose last step quits it; the timer
    // ends it otherwise.
    loop.exec();
    // The count decides: a time-out with work still out returns false.
    return m_pending == 0;
}

void AccountKeyStore::resetSession()
{
    // The generation and pending count stay as they are, so answers still out complete as usual.
    m_sessionKey.reset();
    m_sessionOnly = false;
    m_noticeGiven = false;
}
