#pragma once
// JSON through nlohmann::ordered_json, which keeps members in insertion order (stored and signed
// formats depend on it) and tells integers from fractions. These helpers bridge QString and never
// throw: bad input gives nothing, invalid UTF-8 is replaced on output.

#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace qf {

using Json = nlohmann::ordered_json;

std::string toStd(const QString& text);
QString fromStd(const std::string& text);

// Parses UTF-8 JSON text; nothing when it is not valid JSON (bytes after the value, white space
// aside, or a raw NUL anywhere) or nests deeper than 512 levels.
std::optional<Json> parseJson(const QByteArray& bytes);
std::optional<Json> parseJson(const QString& text);

// Compact JSON text (indent < 0) or indented with that many spaces. Never throws.
QByteArray dumpJson(const Json& value, int indent = -1);
QString dumpJsonText(const Json& value, int indent = -1);

// The value as a 64-bit integer; nothing for fractions, texts and integers that do not fit.
std::optional<qint64> jsonIntegerValue(const Json& value);

// Member readers that tolerate a missing member or one of another type.
QString jsonString(const Json& object, const char* key, const QString& fallback = {});
std::optional<QString> jsonMaybeString(const Json& object, const char* key);
std::optional<qint64> jsonMaybeInteger(const Json& object, const char* key);
qint64 jsonInteger(const Json& object, const char* key, qint64 fallback);
std::optional<double> jsonMaybeNumber(const Json& object, const char* key);
bool jsonBool(const Json& object, const char* key, bool fallback);

} // namespace qf
