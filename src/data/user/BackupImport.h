#pragma once
// The backup import: merges a "quillfold-user-1" document into the user database without deleting
// or overwriting anything. Every row is checked against the rule of its table first and skipped
// silently when it fails; the whole merge is one transaction, so a file goes in completely or not
// at all. Any bytes may arrive here: bad input is refused or skipped, never half imported.

#include <optional>

#include <QMap>
#include <QString>

#include "platform/Json.h"

namespace qf {

class UserStore;

class BackupImport
{
public:
    // Larger texts are refused before they are parsed.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    explicit BackupImport(UserStore& store);

    // Parses and imports the text; gives the number of rows added (tag entries, history lines,
    // trail spans, notes, bookmarks). Throws QfError(Format) when the text is too large or not
    // JSON (the store's import fields keep their values), or "Not a Quillfold export file" when it
    // is not a backup document; nothing is changed then. A database error inside rolls back,
    // empties importedKeys and passes on.
    int importJson(const QString& text);
    // The same for a decoded document.
    int importDocument(const Json& document);

    // Parses a text that should be a "quillfold-user-1" document: too large, not JSON and not such
    // a document each throw QfError(Format).
    static Json parseDocument(const QString& text);
    // Decodes untrusted JSON text of at most kMaxBytes, nested at most 512 deep; nothing when it is
    // not such JSON. Large objects cost linear time, not quadratic.
    static std::optional<Json> parseUntrusted(const QByteArray& bytes);

private:
    void importTags(const Json& document);
    int importEntries(const Json& document);
    int importHistory(const Json& document);
    int importTrail(const Json& document);
    int importNotes(const Json& document);
    int importBookmarks(const Json& document);
    std::optional<QString> tagSetsFromBackup(const Json& value);
    void importAnchor(const Json& document);
    void importSettings(const Json& document);
    void mergeIdList(const QString& key, const QString& value);

    UserStore& m_store;
    QMap<QString, qint64> m_tagIds; // file tag name to local id, after the tags are in
};

} // namespace qf
