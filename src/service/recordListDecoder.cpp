#include "service/recordListDecoder.h"

#include "service/formCodec.h"

#include <simdjson.h>

#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>

namespace RecordListDecoder {
namespace {

using namespace simdjson;

// Nesting under an ignored key deeper than this is left to the plain reader.
constexpr int kIgnoredDepth = 32;

std::string_view trimmedToken(ondemand::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// A number both parsers read alike: an optional minus, a whole part without
// leading zeros, an optional fraction, no exponent, at most 15 digits.
bool plainNumber(std::string_view token)
{
    size_t i = 0;
    if (i < token.size() && token[i] == '-')
        ++i;
    const size_t wholeStart = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    const size_t whole = i - wholeStart;
    if (whole == 0 || (whole > 1 && token[wholeStart] == '0'))
        return false;
    size_t digits = whole;
    if (i < token.size() && token[i] == '.') {
        ++i;
        const size_t fractionStart = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        if (i == fractionStart)
            return false;
        digits += i - fractionStart;
    }
    return i == token.size() && digits <= 15;
}

// Whether the value of an ignored key is one the plain reader reads too.
bool ignoredValueReads(ondemand::value value, int depth)
{
    if (depth > kIgnoredDepth)
        return false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::string: {
        std::string_view text;
        return !value.get_string().get(text);
    }
    case ondemand::json_type::number:
        return plainNumber(trimmedToken(value));
    case ondemand::json_type::boolean: {
        const std::string_view token = trimmedToken(value);
        bool unused = false;
        return (token == "true" || token == "false") && !value.get_bool().get(unused);
    }
    case ondemand::json_type::null: {
        bool isNull = false;
        return !value.is_null().get(isNull) && isNull;
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array))
            return false;
        for (auto item : array) {
            ondemand::value inner;
            if (item.get(inner) || !ignoredValueReads(inner, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto field : object) {
            ondemand::field member;
            std::string_view key;
            if (std::move(field).get(member) || member.unescaped_key().get(key) || !ignoredValueReads(member.value(), depth + 1))
                return false;
        }
        return true;
    }
    }
    return false;
}

// The field of `key`, trying the field found at the same position of the
// previous object first (the records of one answer share their keys).
int fieldOf(const std::vector<std::string> &keys, std::string_view key, int guess)
{
    const int count = int(keys.size());
    if (guess >= 0 && guess < count && keys[size_t(guess)] == key)
        return guess;
    for (int i = 0; i < count; ++i) {
        if (keys[size_t(i)] == key)
            return i;
    }
    return -1;
}

// The text of valid UTF-8 bytes, every character kept: QString::fromUtf8
// drops a byte-order mark at the start, which is a character of the text here.
QString textOfUtf8(std::string_view bytes)
{
    const QByteArrayView utf8(bytes.data(), qsizetype(bytes.size()));
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// The last text of each field: the records of one answer repeat many values
// (the groomer, the colour, the taxes), which then share one string.
struct LastText
{
    std::string bytes;
    QString text;
};

bool decodeDocument(ondemand::document &document, const std::vector<std::string> &keys, Sink &sink,
                    qsizetype sizeHint)
{
    ondemand::array array;
    if (document.get_array().get(array))
        return false;
    sink.reserve(sizeHint);
    std::vector<int> positions;
    std::vector<LastText> last(keys.size());
    for (auto item : array) {
        ondemand::object object;
        if (item.get_object().get(object))
            return false;
        sink.beginRecord();
        size_t position = 0;
        for (auto field : object) {
            ondemand::field member;
            std::string_view key;
            if (std::move(field).get(member) || member.unescaped_key().get(key))
                return false;
            if (position == positions.size())
                positions.push_back(-1);
            const int index = fieldOf(keys, key, positions[position]);
            positions[position++] = index;
            ondemand::value value = member.value();
            if (index < 0) {
                if (!ignoredValueReads(value, 0))
                    return false;
                continue;
            }
            ondemand::json_type type;
            if (value.type().get(type))
                return false;
            if (type == ondemand::json_type::null) {
                bool isNull = false;
                if (value.is_null().get(isNull) || !isNull)
                    return false;
                sink.setAbsent(index);
                continue;
            }
            if (type != ondemand::json_type::string)
                return false; // the plain reader says what it makes of it
            std::string_view bytes;
            if (value.get_string().get(bytes))
                return false;
            LastText &previous = last[size_t(index)];
            if (bytes.empty()) {
                sink.setText(index, QString(QLatin1StringView("")));
            } else if (bytes == previous.bytes) {
                sink.setText(index, QString(previous.text));
            } else {
                previous.bytes.assign(bytes);
                previous.text = textOfUtf8(bytes);
                sink.setText(index, QString(previous.text));
            }
        }
    }
    // Nothing but blanks after the array.
    return document.current_location().error() == OUT_OF_BOUNDS;
}

// Reads `open`, `text` and `close` one after the other as one answer.
bool decodeJoined(std::string_view open, QByteArrayView text, std::string_view close,
                  const std::vector<std::string> &keys, Sink &sink)
{
    // The parser reads a little past the end of its input.
    padded_string padded(open.size() + size_t(text.size()) + close.size());
    char *out = padded.data();
    if (!open.empty())
        std::memcpy(out, open.data(), open.size());
    if (!text.isEmpty())
        std::memcpy(out + open.size(), text.data(), size_t(text.size()));
    if (!close.empty())
        std::memcpy(out + open.size() + size_t(text.size()), close.data(), close.size());
    ondemand::parser parser;
    ondemand::document document;
    if (parser.iterate(padded).get(document))
        return false;
    // About one record per 600 bytes of a calendar answer.
    return decodeDocument(document, keys, sink, text.size() / 600);
}

// Where the answer may be cut, about every `partBytes`: after the "}" of a
// "},{\"" (an object ended, the next begins with a key).
QList<qsizetype> cutsOf(QByteArrayView utf8, qsizetype partBytes)
{
    QList<qsizetype> cuts;
    const QByteArrayView between("},{\"");
    qsizetype from = partBytes;
    while (from < utf8.size() - partBytes / 2) {
        const qsizetype at = utf8.indexOf(between, from);
        if (at < 0)
            break;
        cuts.append(at + 1);
        from = at + 1 + partBytes;
    }
    return cuts;
}

// The threads that read the parts: half the cores, so that the interface
// thread and the rest of the program keep theirs.
QThreadPool *partPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return threads;
    }();
    return pool;
}

} // namespace

bool decode(QByteArrayView utf8, const std::vector<std::string> &keys, Sink &sink)
{
    return decodeJoined({}, utf8, {}, keys, sink);
}

PartReading::PartReading(QByteArray utf8, const std::vector<std::string> &keys, qsizetype partBytes)
    : m_utf8(std::move(utf8))
    , m_keys(keys)
    , m_cuts(cutsOf(m_utf8, std::max<qsizetype>(1, partBytes)))
{
}

PartReading::~PartReading()
{
    for (QFuture<bool> &part : m_parts)
        part.waitForFinished();
}

void PartReading::start(const std::function<Sink &(qsizetype part)> &sinkOf)
{
    const qsizetype parts = count();
    for (qsizetype i = 0; i < parts; ++i) {
        Sink *sink = &sinkOf(i);
        // Each part a list of its own: the first closed after its last object,
        // the next opened before their first.
        const qsizetype begin = i == 0 ? 0 : m_cuts.at(i - 1) + 1;
        const qsizetype end = i == parts - 1 ? m_utf8.size() : m_cuts.at(i);
        const QByteArrayView text = QByteArrayView(m_utf8).sliced(begin, end - begin);
        const std::string_view open = i == 0 ? std::string_view() : std::string_view("[");
        const std::string_view close = i == parts - 1 ? std::string_view() : std::string_view("]");
#ifdef VOSTREL_PARTS_ON_CALLING_THREAD
        const bool onCallingThread = true;
#else
        const bool onCallingThread = parts == 1;
#endif
        if (onCallingThread) {
            // Nothing to read side by side: read when waited for.
            m_parts.append(QtFuture::makeReadyFuture(decodeJoined(open, text, close, m_keys, *sink)));
            continue;
        }
        m_parts.append(QtConcurrent::run(partPool(), [this, open, text, close, sink] {
            return decodeJoined(open, text, close, m_keys, *sink);
        }));
    }
}

bool PartReading::wait(qsizetype part)
{
    return m_parts[part].result();
}

qsizetype decodeInParts(QByteArrayView utf8, const std::vector<std::string> &keys, qsizetype partBytes,
                        const std::function<Sink &(qsizetype part, qsizetype parts)> &sinkOf)
{
    {
        PartReading reading(utf8.toByteArray(), keys, partBytes);
        const qsizetype parts = reading.count();
        if (parts > 1) {
            reading.start([&sinkOf, parts](qsizetype part) -> Sink & { return sinkOf(part, parts); });
            bool allRead = true;
            for (qsizetype i = 0; i < parts; ++i)
                allRead = reading.wait(i) && allRead;
            if (allRead)
                return parts;
        }
    }
    // A part that does not read makes the whole answer read in one.
    return decode(utf8, keys, sinkOf(0, 1)) ? 1 : 0;
}

std::optional<QByteArray> answerUtf8(const ServiceAnswer &answer)
{
    // A pending body is checked as the exchange decodes it, without the text.
    if (!answer.text && !answer.textPending)
        return std::nullopt;
    if (answer.text && answer.body.isEmpty())
        return answer.text->toUtf8(); // an answer made without its body
    switch (charsetOfContentType(answer.contentType)) {
    case Charset::Utf8:
        if (answer.textPending && !answer.body.isValidUtf8())
            return std::nullopt;
        if (answer.body.startsWith("\xEF\xBB\xBF"))
            return answer.body.sliced(3);
        return answer.body;
    case Charset::Ascii:
        if (answer.textPending && std::any_of(answer.body.begin(), answer.body.end(), [](char c) { return uchar(c) > 127; }))
            return std::nullopt;
        return answer.body;
    case Charset::Latin1:
        break;
    }
    if (answer.textPending)
        return QString::fromLatin1(answer.body).toUtf8();
    return answer.text->toUtf8();
}

} // namespace RecordListDecoder
