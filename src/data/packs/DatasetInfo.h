#pragma once
// One entry of a data-pack catalogue: a scripture pack ("core"/"lang") or a word-audio pack
// ("audio"), read strictly from its JSON object.

#include <optional>

#include <QString>

#include "platform/Json.h"
#include "platform/Result.h"

namespace qf {

// What a catalogue entry holds: the shared data, one language's edition or a word-audio set.
// Unknown is any other kind a catalogue names; such entries are kept and never installed as one
// of the three.
enum class DatasetKind
{
    Core,
    Lang,
    Audio,
    Unknown,
};

// "core", "lang" or "audio" as catalogues write them; empty for Unknown.
QString datasetKindText(DatasetKind kind);
// Unknown for any other text.
DatasetKind datasetKindOf(const QString& text);

struct DatasetInfo
{
    QString name;                         // file name of the unpacked pack (or of an audio archive)
    DatasetKind kind = DatasetKind::Lang; // Lang when the entry names none
    std::optional<QString> lang;
    std::optional<QString> label;
    std::optional<QString> version;
    std::optional<QString> editionName;
    QString builtAt;  // ISO 8601 UTC; empty when absent
    qint64 bytes = 0; // size of the unpacked file
    QString gz;       // file name of the gzip-packed file; empty when offered unpacked
    qint64 gzBytes = 0;
    QString gzSha256;              // hexadecimal; empty when absent
    QString sha256;                // of the unpacked file; empty when absent
    std::optional<QString> set;    // word-audio set of an audio pack
    std::optional<QString> format; // audio format of an audio pack, such as "m4a"
    std::optional<QString> credit;

    bool operator==(const DatasetInfo&) const = default;

    // Reads an entry object. A missing "name", or a value of the wrong type under any key but
    // "credit" (which then counts as absent), fails with a Format error. Null counts as absent.
    static Result<DatasetInfo> fromJson(const Json& object);
};

// A first character from ASCII letters, digits and "_", then those, "." and "-" only, and no "..":
// no folders, no absolute paths, no hidden files. The rule for packed-file and archive member names.
bool isPlainFileName(const QString& name);

} // namespace qf
