#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The user's local key-value store, kept across runs: the account key (through
// AccountKeyStore, never directly), the last groomer chosen, the map application
// and the calendar display options.
//
// Two backends, chosen by Platform::current() at every call:
// - Windows: one JSON object in "preferences.json" of the user's application-data
//   folder (GenericDataLocation + "/Vostrel"). Every read takes the whole object
//   at once and picks its entry; every write rewrites the file for one entry
//   (atomically, so a crash never leaves half a file).
// - Everywhere else: the platform's common preference store (QSettings, native
//   format, "Vostrel"/"preferences"), one typed entry at a time. Where the
//   native format keeps no types (the INI files of Linux), a bool or a number
//   comes back as its text and is converted on reading.
//
// Reading tells an absent entry apart from an empty one, and both from an entry of
// another type or a store that cannot be read:
//
//     const StoreRead<QString> app = LocalStore::readText(QStringLiteral("mapApp"));
//     if (app.found()) ... app.value ...        // present, possibly ""
//     QString chosen = app.valueOr(QStringLiteral("Google Maps"));
//
//     LocalStore::writeBool(QStringLiteral("groupRdvWeek"), true);
//     LocalStore::remove(QStringLiteral("nomToiletteur"));
//
// Everything runs on the calling thread and completes before returning.

template<class T>
struct StoreRead
{
    enum class Status {
        Found,      // the entry exists with the asked type
        Absent,     // no such entry
        WrongType,  // the entry holds something else (a number where a text was asked...)
        Unreadable, // the store itself cannot be read
    };
    Status status = Status::Absent;
    T value{};

    bool found() const { return status == Status::Found; }
    bool absent() const { return status == Status::Absent; }
    // The value when found; `fallback` when absent, of another type or unreadable.
    T valueOr(const T &fallback) const { return found() ? value : fallback; }
    std::optional<T> toOptional() const { return found() ? std::optional<T>(value) : std::nullopt; }
};

class LocalStore
{
public:
    enum class Backend { WindowsJsonFile, CommonStore };
    // The backend of the platform the program behaves as.
    static Backend backend();

    static StoreRead<QString> readText(const QString &key);
    static StoreRead<bool> readBool(const QString &key);
    // A whole number; a stored decimal number with a fraction is of another type.
    static StoreRead<qint64> readInt(const QString &key);
    static StoreRead<double> readDouble(const QString &key);

    // Each returns false when the store could not be written; the entry then keeps
    // its former value.
    static bool writeText(const QString &key, const QString &value);
    static bool writeBool(const QString &key, bool value);
    static bool writeInt(const QString &key, qint64 value);
    static bool writeDouble(const QString &key, double value);
    // Removing an absent entry succeeds.
    static bool remove(const QString &key);

    // Where each backend keeps its entries (tests, support).
    static QString windowsStorePath();
    static QString commonStorePath();
    // The Windows store read at once: the whole object, or nothing when the file
    // exists but cannot be read as one JSON object. A missing file is empty.
    static std::optional<QJsonObject> readWindowsStore();
};
