#include "service/distanceMatrixInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// A key that must hold a text may also be missing or null.
bool _isTextOrNothing(const QJsonValue &value)
{
    return value.isString() || value.isNull() || value.isUndefined();
}

// A whole-number "value": missing or null leaves it absent; a number with a
// fraction, or beyond what a 64-bit whole number holds, or anything but a
// number, fails.
bool _readWholeNumber(const QJsonValue &value, std::optional<qint64> &out)
{
    if (value.isNull() || value.isUndefined()) {
        out.reset();
        return true;
    }
    if (!value.isDouble())
        return false;
    // toInteger gives its default for a number that is not a whole one: two
    // different defaults tell that case from a true value.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return false;
    out = a;
    return true;
}

template<class Measure>
std::optional<Measure> _measureFromJson(const QJsonObject &object)
{
    Measure measure;
    if (!_readWholeNumber(object.value(u"value"), measure.value))
        return std::nullopt;
    if (!_isTextOrNothing(object.value(u"text")))
        return std::nullopt;
    return measure;
}

bool _readTextList(const QJsonValue &value, QStringList &out)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    out.clear();
    out.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isString())
            return false;
        out.append(item.toString());
    }
    return true;
}

} // namespace

std::optional<Distance> Distance::fromJson(const QJsonObject &object)
{
    return _measureFromJson<Distance>(object);
}

std::optional<Duration> Duration::fromJson(const QJsonObject &object)
{
    return _measureFromJson<Duration>(object);
}

std::optional<Element> Element::fromJson(const QJsonObject &object)
{
    const QJsonValue distance = object.value(u"distance");
    const QJsonValue duration = object.value(u"duration");
    if (!distance.isObject() || !duration.isObject())
        return std::nullopt;
    std::optional<Distance> decodedDistance = Distance::fromJson(distance.toObject());
    if (!decodedDistance || !Duration::fromJson(duration.toObject()))
        return std::nullopt;
    if (!_isTextOrNothing(object.value(u"status")))
        return std::nullopt;
    return Element{*decodedDistance};
}

std::optional<DistanceMatrixInfo> DistanceMatrixInfo::fromJson(const QJsonObject &object)
{
    DistanceMatrixInfo info;
    if (!_readTextList(object.value(u"destination_addresses"), info.destinationAddresses)
        || !_readTextList(object.value(u"origin_addresses"), info.originAddresses))
        return std::nullopt;

    const QJsonValue rows = object.value(u"rows");
    if (!rows.isArray() || rows.toArray().isEmpty())
        return std::nullopt;
    // Only the first row is read; the others are ignored.
    const QJsonValue firstRow = rows.toArray().first();
    if (!firstRow.isObject())
        return std::nullopt;
    const QJsonValue elements = firstRow.toObject().value(u"elements");
    if (!elements.isArray())
        return std::nullopt;
    const QJsonArray elementArray = elements.toArray();
    info.elements.reserve(elementArray.size());
    for (const QJsonValue &item : elementArray) {
        if (!item.isObject())
            return std::nullopt;
        std::optional<Element> element = Element::fromJson(item.toObject());
        if (!element)
            return std::nullopt;
        info.elements.append(*element);
    }

    if (!_isTextOrNothing(object.value(u"status")))
        return std::nullopt;
    return info;
}

std::optional<DistanceMatrixInfo> DistanceMatrixInfo::fromJsonText(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
