/*
 * Turns one JSON object of a catalogue into a typed entry and holds the naming rule for pack
 * files. Values are copied field by field through a small reader that remembers a wrongly typed
 * key instead of stopping, and a single test at the end decides whether the entry stands. Keys
 * that are absent leave the defaults of the entry in place.
 */
#include "data/packs/DatasetInfo.h"

#include <QRegularExpression>

#include "platform/EnumTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr EnumText<DatasetKind> kKindTexts[] = {
    {DatasetKind::Core, u"core"}, {DatasetKind::Lang, u"lang"}, {DatasetKind::Audio, u"audio"}};

// Holds a reference, so it must not outlive the JSON object. When several keys are bad, the fault
// names the last one read.
struct Reader
{
    const Json& object;
    QString fault;

    const Json* member(const char* key) const
    {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    void text(const char* key, QString& out)
    {
        if (const Json* value = member(key)) {
            if (value->is_string())
                out = fromStd(value->get<std::string>());
            else
                fault = QString::fromLatin1(key);
        }
    }

    void maybeText(const char* key, std::optional<QString>& out)
    {
        if (const Json* value = member(key)) {
            if (value->is_string())
                out = fromStd(value->get<std::string>());
            else
                fault = QString::fromLatin1(key);
        }
    }

    void integer(const char* key, qint64& out)
    {
        if (const Json* value = member(key)) {
            // Only numbers written as integers pass: 12 is taken, while 12.0 and "12" set the
            // fault.
            if (value->is_number_integer())
                out = value->get<qint64>();
            else
                fault = QString::fromLatin1(key);
        }
    }
};

} // namespace

QString datasetKindText(DatasetKind kind)
{
    return enumText(kKindTexts, kind);
}

DatasetKind datasetKindOf(const QString& text)
{
    return enumFromText(kKindTexts, text).value_or(DatasetKind::Unknown);
}

Result<DatasetInfo> DatasetInfo::fromJson(const Json& object)
{
    if (!object.is_object())
        return Result<DatasetInfo>::failure(ErrorKind::Format, u"a catalogue entry is not an object"_s);
    DatasetInfo info;
    Reader reader{object, {}};
    if (!reader.member("name"))
        return Result<DatasetInfo>::failure(ErrorKind::Format, u"a catalogue entry has no name"_s);
    reader.text("name", info.name);
    // Seeded with the text of the default kind, so an entry without "kind" converts back to Lang
    // instead of Unknown.
    QString kind = datasetKindText(info.kind);
    reader.text("kind", kind);
    info.kind = datasetKindOf(kind);
    reader.maybeText("lang", info.lang);
    reader.maybeText("label", info.label);
    reader.maybeText("version", info.version);
    reader.maybeText("edition_name", info.editionName);
    reader.text("built_at", info.builtAt);
    reader.integer("bytes", info.bytes);
    reader.text("gz", info.gz);
    reader.integer("gz_bytes", info.gzBytes);
    reader.text("gz_sha256", info.gzSha256);
    reader.text("sha256", info.sha256);
    reader.maybeText("set", info.set);
    reader.maybeText("format", info.format);
    // Read without the reader's text methods, because those would record a fault for a value of
    // the wrong type.
    if (const Json* credit = reader.member("credit"); credit && credit->is_string())
        info.credit = fromStd(credit->get<std::string>());
    if (!reader.fault.isEmpty()) {
        return Result<DatasetInfo>::failure(ErrorKind::Format,
                                            u"a catalogue entry has a bad \""_s + reader.fault + u"\""_s, info.name);
    }
    return info;
}

bool isPlainFileName(const QString& name)
{
    static const QRegularExpression plain(u"\\A[A-Za-z0-9_][A-Za-z0-9_.-]*\\z"_s);
    // The pattern alone would accept "a..b", so the double dot needs its own test. An empty name
    // fails the pattern.
    return plain.match(name).hasMatch() && !name.contains(u".."_s);
}

} // namespace qf
