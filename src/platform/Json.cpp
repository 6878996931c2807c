#include "platform/Json.h"

#include <cstdint>
#include <limits>

namespace qf {

std::string toStd(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

// The deepest nesting parseJson takes. Members of ordered objects are copied, not moved, when their
// storage grows, and copying recurses, so untrusted text nested deeply enough would overflow the
// stack; no JSON of ours comes near this depth.
constexpr int kMaxDepth = 512;

bool nestsTooDeep(const QByteArray& bytes)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<Json> parseJson(const QByteArray& bytes)
{
    // The parser takes a NUL for the end of input and would accept whatever follows it; a raw NUL
    // is never part of JSON text (inside a string it must be escaped).
    if (bytes.contains('\0') || nestsTooDeep(bytes))
        return std::nullopt;
    Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString& text)
{
    return parseJson(text.toUtf8());
}

QByteArray dumpJson(const Json& value, int indent)
{
    const std::string text = value.dump(indent, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString dumpJsonText(const Json& value, int indent)
{
    return QString::fromUtf8(dumpJson(value, indent));
}

namespace {

const Json* member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

QString jsonString(const Json& object, const char* key, const QString& fallback)
{
    return jsonMaybeString(object, key).value_or(fallback);
}

std::optional<QString> jsonMaybeString(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return fromStd(value->get_ref<const std::string&>());
}

std::optional<qint64> jsonIntegerValue(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    return value.get<qint64>();
}

std::optional<qint64> jsonMaybeInteger(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value ? jsonIntegerValue(*value) : std::nullopt;
}

qint64 jsonInteger(const Json& object, const char* key, qint64 fallback)
{
    return jsonMaybeInteger(object, key).value_or(fallback);
}

std::optional<double> jsonMaybeNumber(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

bool jsonBool(const Json& object, const char* key, bool fallback)
{
    const Json* value = member(object, key);
    if (!value || !value->is_boolean())
        return fallback;
    return value->get<bool>();
}

} // namespace qf
