/*
 * Keeps small typed preferences per user in one of two backends, chosen by platform. On Windows it
 * is a single JSON object in preferences.json under the generic data folder; elsewhere it is a
 * native QSettings store. Each typed read returns a StoreRead whose status tells a missing entry,
 * an unreadable store and a value of the wrong type apart from a found value. The converters
 * decide what counts as each type on each backend. Each JSON write rereads the whole file, applies
 * one change and replaces the file through QSaveFile; an unparsable file is first copied aside.
 */
#include "platform/localStore.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

const QString kFolderName = QStringLiteral("Vostrel");
const QString kWindowsFileName = QStringLiteral("preferences.json");
const QString kCommonStoreName = QStringLiteral("preferences");

// ---- What one stored value is, whichever backend holds it -------------------

template<class T>
StoreRead<T> found(const T &value)
{
    return {StoreRead<T>::Status::Found, value};
}

template<class T>
StoreRead<T> withStatus(typename StoreRead<T>::Status status)
{
    StoreRead<T> read;
    read.status = status;
    return read;
}

bool isWholeNumber(double value)
{
    // Only finite values with no fraction, bounded at half of qint64's range, are accepted. That
    // keeps the later cast to qint64 well inside range: 3.0 passes, while 3.5 and infinity fail.
    return std::isfinite(value) && std::trunc(value) == value
        && std::fabs(value) <= double(std::numeric_limits<qint64>::max() / 2);
}

// ---- Windows: one JSON object in a file -------------------------------------

enum class FileState { Missing, Read, Unreadable };

FileState readJsonFile(const QString &path, QJsonObject &object)
{
    QFile file(path);
    // Missing is kept apart from Unreadable, so a first write creates the file without copying
    // anything aside.
    if (!file.exists())
        return FileState::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileState::Unreadable;
    // A blank or whitespace-only file reads as an empty object, not as a damaged one.
    if (bytes.trimmed().isEmpty()) {
        object = {};
        return FileState::Read; // an empty file holds no entry
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array or a scalar also counts as unreadable.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return FileState::Unreadable;
    object = document.object();
    return FileState::Read;
}

// Writes the object for one entry change. A file that could not be read is kept
// beside the new one, so that nothing it held is lost without trace.
bool changeJsonFile(const std::function<void(QJsonObject &)> &change)
{
    const QString path = LocalStore::windowsStorePath();
    QJsonObject object;
    const FileState state = readJsonFile(path, object);
    if (state == FileState::Unreadable) {
        // Each new unreadable file replaces the previous ".unreadable" copy. If the copy fails,
        // nothing is written and the damaged file stays where it is.
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        if (!QFile::copy(path, aside))
            return false;
        object = {};
    }
    change(object);
    // The folder is created only at write time, so a store that was never written leaves no folder
    // behind.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Write errors show through commit, which then does not replace the old file.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

template<class T>
StoreRead<T> readJsonEntry(const QString &key, const std::function<StoreRead<T>(const QJsonValue &)> &convert)
{
    const std::optional<QJsonObject> object = LocalStore::readWindowsStore();
    if (!object)
        return withStatus<T>(StoreRead<T>::Status::Unreadable);
    const auto it = object->constFind(key);
    // A JSON null counts as absent, the same as a missing key.
    if (it == object->constEnd() || it->isNull() || it->isUndefined())
        return withStatus<T>(StoreRead<T>::Status::Absent);
    return convert(*it);
}

bool writeJsonEntry(const QString &key, const QJsonValue &value)
{
    return changeJsonFile([&](QJsonObject &object) { object.insert(key, value); });
}

// ---- Elsewhere: QSettings ---------------------------------------------------

std::unique_ptr<QSettings> openCommonStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kFolderName,
                                       kCommonStoreName);
}

template<class T>
StoreRead<T> readSettingsEntry(const QString &key, const std::function<StoreRead<T>(const QVariant &)> &convert)
{
    const auto settings = openCommonStore();
    // A store that QSettings could not read reports Unreadable instead of being treated as empty.
    if (settings->status() != QSettings::NoError)
        return withStatus<T>(StoreRead<T>::Status::Unreadable);
    const QVariant value = settings->value(key);
    if (!value.isValid() || value.isNull())
        return withStatus<T>(StoreRead<T>::Status::Absent);
    return convert(value);
}

bool writeSettingsEntry(const QString &key, const QVariant &value)
{
    const auto settings = openCommonStore();
    if (settings->status() != QSettings::NoError)
        return false; // never overwrite a file that could not be read
    // An invalid QVariant is how remove() asks for deletion through this same path.
    if (value.isValid())
        settings->setValue(key, value);
    else
        settings->remove(key);
    // sync writes now, so the status checked after it covers the write to disk.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

// ---- Conversions ----------------------------------------------------------

StoreRead<QString> textFromJson(const QJsonValue &value)
{
    if (!value.isString())
        return withStatus<QString>(StoreRead<QString>::Status::WrongType);
    return found(value.toString());
}

StoreRead<bool> boolFromJson(const QJsonValue &value)
{
    if (!value.isBool())
        return withStatus<bool>(StoreRead<bool>::Status::WrongType);
    return found(value.toBool());
}

StoreRead<qint64> intFromJson(const QJsonValue &value)
{
    // JSON numbers are doubles, so 7.0 reads as 7, while 7.5 is WrongType rather than being cut to
    // 7.
    if (!value.isDouble() || !isWholeNumber(value.toDouble()))
        return withStatus<qint64>(StoreRead<qint64>::Status::WrongType);
    return found(qint64(value.toDouble()));
}

StoreRead<double> doubleFromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return withStatus<double>(StoreRead<double>::Status::WrongType);
    return found(value.toDouble());
}

bool isTextVariant(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool isNumberVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

StoreRead<QString> textFromVariant(const QVariant &value)
{
    if (!isTextVariant(value))
        return withStatus<QString>(StoreRead<QString>::Status::WrongType);
    return found(value.toString());
}

StoreRead<bool> boolFromVariant(const QVariant &value)
{
    // Native stores may give a bool back as text. Only the exact lowercase "true" and "false" are
    // taken, so "True" or "1" is WrongType.
    if (value.typeId() == QMetaType::Bool)
        return found(value.toBool());
    if (isTextVariant(value)) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return found(true);
        if (text == QLatin1String("false"))
            return found(false);
    }
    return withStatus<bool>(StoreRead<bool>::Status::WrongType);
}

StoreRead<double> doubleFromVariant(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    if (isNumberVariant(value)) {
        number = value.toDouble(&ok);
    } else if (isTextVariant(value)) {
        number = value.toString().toDouble(&ok); // C locale: "2.5"
        // Texts such as "inf" or "nan" parse but are refused, matching writeDouble, which never
        // stores non-finite values.
        ok = ok && std::isfinite(number);
    }
    if (!ok)
        return withStatus<double>(StoreRead<double>::Status::WrongType);
    return found(number);
}

StoreRead<qint64> intFromVariant(const QVariant &value)
{
    bool ok = false;
    qint64 number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::ULongLong:
        // Values above qint64's maximum are refused instead of wrapping to negative numbers.
        ok = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        number = qint64(value.toULongLong());
        break;
    case QMetaType::QString:
        // Text must be a plain integer: "7.0" fails here and does not fall through to the double
        // path.
        number = value.toString().toLongLong(&ok);
        break;
    // The remaining number types, Double and Float, go through doubleFromVariant and must have no
    // fraction.
    default: {
        const StoreRead<double> asDouble = doubleFromVariant(value);
        ok = asDouble.found() && isWholeNumber(asDouble.value);
        number = ok ? qint64(asDouble.value) : 0;
    }
    }
    if (!ok)
        return withStatus<qint64>(StoreRead<qint64>::Status::WrongType);
    return found(number);
}

bool onWindowsStore()
{
    return LocalStore::backend() == LocalStore::Backend::WindowsJsonFile;
}

} // namespace

LocalStore::Backend LocalStore::backend()
{
    // Decided by platform alone, so one machine always uses the same backend.
    return Platform::isWindows() ? Backend::WindowsJsonFile : Backend::CommonStore;
}

QString LocalStore::windowsStorePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(kFolderName + QLatin1Char('/') + kWindowsFileName);
}

QString LocalStore::commonStorePath()
{
    // The store is opened only to ask QSettings where it keeps its data.
    return openCommonStore()->fileName();
}

std::optional<QJsonObject> LocalStore::readWindowsStore()
{
    QJsonObject object;
    // A missing file and an empty file both give an empty object; only Unreadable gives nothing.
    if (readJsonFile(windowsStorePath(), object) == FileState::Unreadable)
        return std::nullopt;
    return object;
}

StoreRead<QString> LocalStore::readText(const QString &key)
{
    if (onWindowsStore())
        return readJsonEntry<QString>(key, textFromJson);
    return readSettingsEntry<QString>(key, textFromVariant);
}

StoreRead<bool> LocalStore::readBool(const QString &key)
{
    if (onWindowsStore())
        return readJsonEntry<bool>(key, boolFromJson);
    return readSettingsEntry<bool>(key, boolFromVariant);
}

StoreRead<qint64> LocalStore::readInt(const QString &key)
{
    if (onWindowsStore())
        return readJsonEntry<qint64>(key, intFromJson);
    return readSettingsEntry<qint64>(key, intFromVariant);
}

StoreRead<double> LocalStore::readDouble(const QString &key)
{
    if (onWindowsStore())
        return readJsonEntry<double>(key, doubleFromJson);
    return readSettingsEntry<double>(key, doubleFromVariant);
}

bool LocalStore::writeText(const QString &key, const QString &value)
{
    if (onWindowsStore())
        return writeJsonEntry(key, value);
    return writeSettingsEntry(key, value);
}

bool LocalStore::writeBool(const QString &key, bool value)
{
    if (onWindowsStore())
        return writeJsonEntry(key, value);
    return writeSettingsEntry(key, value);
}

bool LocalStore::writeInt(const QString &key, qint64 value)
{
    // Stored as a JSON number, which is a double, so values are exact only up to 2^53 in
    // magnitude.
    if (onWindowsStore())
        return writeJsonEntry(key, double(value));
    return writeSettingsEntry(key, value);
}

bool LocalStore::writeDouble(const QString &key, double value)
{
    // Checked before choosing a backend, so NaN or infinity is never stored; JSON has no form for
    // them.
    if (!std::isfinite(value))
        return false;
    if (onWindowsStore())
        return writeJsonEntry(key, value);
    return writeSettingsEntry(key, value);
}

bool LocalStore::remove(const QString &key)
{
    if (onWindowsStore()) {
        QJsonObject object;
        const FileState state = readJsonFile(windowsStorePath(), object);
        // Nothing to remove counts as success and leaves the file untouched. An unreadable file
        // goes through changeJsonFile, where it is copied aside.
        if (state == FileState::Missing || (state == FileState::Read && !object.contains(key)))
            return true;
        return changeJsonFile([&](QJsonObject &o) { o.remove(key); });
    }
    // An invalid QVariant makes writeSettingsEntry remove the key.
    return writeSettingsEntry(key, QVariant());
}
