/*
 * Writes chosen tags as a file for another reader, brings such a file in, and later settles what
 * came in. The file is a cut-down backup with a "tag_set" member, so importing builds a small
 * backup document under new tag names and gives it to BackupImport. Afterwards a TagSet of local
 * ids and source names, saved in the settings, ties the tags to their sender. Keeping, merging and
 * removing share settleTagSet and differ only in the step they hand it.
 */
#include "data/user/TagSetFile.h"

#include <QMap>

#include "data/user/Backup.h"
#include "data/user/BackupImport.h"
#include "data/user/UserSchema.h"
#include "data/user/UserStore.h"

namespace qf {

namespace {

const char* const kTagMembers[] = {"name", "color", "builtin", "created", "sort"};
const char* const kEntryMembers[] = {"tag",    "kind",    "key",         "lang",      "label", "book",    "kchapter",
                                     "kverse", "book_to", "kchapter_to", "kverse_to", "ts",    "position"};

// A flat copy of the known members of a row. A value that is not a scalar becomes an empty object,
// which fails every rule just as the original would, without copying untrusted nesting.
template <size_t N> Json flatCopy(const Json& row, const char* const (&members)[N])
{
    Json copy = Json::object();
    for (const char* name : members) {
        const auto it = row.find(name);
        if (it == row.end())
            continue;
        copy[name] = it->is_primitive() ? *it : Json::object();
    }
    return copy;
}

QString textMember(const Json& row, const char* name)
{
    const auto it = row.find(name);
    return it != row.end() && it->is_string() ? fromStd(it->get_ref<const std::string&>()) : QString();
}

bool hasText(const Json& row, const char* name)
{
    const auto it = row.find(name);
    return it != row.end() && it->is_string();
}

} // namespace

TagSetFile::TagSetFile(UserStore& store) : m_store(store) {}

QString TagSetFile::exportTagSet(const QString& by, const QSet<QString>& tagNames)
{
    const Json backup = Backup(m_store).exportDocument(false);
    Json file = Json::object();
    file["format"] = backup["format"];
    file["exported"] = backup["exported"];
    file["tag_set"] = Json::object({{"by", toStd(TagSet::clean(by))}});
    Json tags = Json::array();
    for (const Json& tag : backup["tags"])
        if (tagNames.contains(textMember(tag, "name")))
            tags.push_back(tag);
    Json entries = Json::array();
    for (const Json& entry : backup["tagged"]) {
        if (!tagNames.contains(textMember(entry, "tag")))
            continue;
        Json copy = entry;
        // The backup's entry carries the reader's note, which must not reach the other reader.
        copy.erase("note");
        entries.push_back(std::move(copy));
    }
    file["tags"] = std::move(tags);
    file["tagged"] = std::move(entries);
    return dumpJsonText(file);
}

QString TagSetFile::tagSetBy(const QString& text)
{
    // Each UTF-16 unit takes at least one byte in UTF-8, so a text with more units than kMaxBytes
    // is over the limit before it is converted.
    if (text.size() > BackupImport::kMaxBytes)
        return {};
    const auto value = BackupImport::parseUntrusted(text.toUtf8());
    if (!value || !value->is_object())
        return {};
    const auto set = value->find("tag_set");
    if (set == value->end() || !set->is_object() || !hasText(*set, "by"))
        return {};
    return TagSet::clean(textMember(*set, "by"));
}

TagSet TagSetFile::importTagSet(const QString& text, const QString& setName)
{
    const Json file = BackupImport::parseDocument(text);
    QString name = TagSet::clean(setName);
    if (name.isEmpty())
        name = QStringLiteral("Shared tags");

    // Lower-case names of the present tags, extended by each new one, so that a new name never
    // differs from another by case alone.
    QSet<QString> taken;
    for (const UserTag& tag : m_store.tags())
        taken.insert(tag.name.toLower());

    QList<std::pair<QString, QString>> renamed; // source name, new name
    QMap<QString, QString> newNames;
    Json tags = Json::array();
    if (const auto it = file.find("tags"); it != file.end() && it->is_array())
        for (const Json& tag : *it) {
            if (!tag.is_object() || !hasText(tag, "name"))
                continue;
            const QString source = textMember(tag, "name");
            // Entries refer to a tag by name, so a repeated name adds nothing and its entries go
            // to the first such tag. The match is exact: "Hope" and "hope" in set "Anna" become
            // "Hope (Anna)" and "hope (Anna) 2".
            if (newNames.contains(source))
                continue;
            const QString base = source + QStringLiteral(" (") + name + QLatin1Char(')');
            QString fresh = base;
            for (int n = 2; taken.contains(fresh.toLower()); ++n)
                fresh = base + QLatin1Char(' ') + QString::number(n);
            taken.insert(fresh.toLower());
            renamed.append({source, fresh});
            newNames.insert(source, fresh);
            Json copy = flatCopy(tag, kTagMembers);
            copy["name"] = toStd(fresh);
            // settleTagSet passes over built-in tags, so a received tag must not be marked as one.
            copy["builtin"] = 0;
            tags.push_back(std::move(copy));
        }

    Json entries = Json::array();
    if (const auto it = file.find("tagged"); it != file.end() && it->is_array())
        for (const Json& entry : *it) {
            if (!entry.is_object() || !hasText(entry, "tag"))
                continue;
            const auto fresh = newNames.constFind(textMember(entry, "tag"));
            if (fresh == newNames.constEnd())
                continue;
            Json copy = flatCopy(entry, kEntryMembers);
            copy["tag"] = toStd(*fresh);
            entries.push_back(std::move(copy));
        }

    // Only these three members reach the import, so other sections in the file have no effect.
    Json document = Json::object();
    document["format"] = Backup::kFormat;
    document["tags"] = std::move(tags);
    document["tagged"] = std::move(entries);
    BackupImport(m_store).importDocument(document);

    // The new tags' ids can be read only after the import. A tag not found under its new name is
    // left out of the set.
    QMap<QString, qint64> ids;
    for (const UserTag& tag : m_store.tags())
        ids.insert(tag.name, tag.id);
    TagSet set;
    set.name = name;
    set.by = tagSetBy(text);
    set.ts = m_store.now() / 1000;
    for (const auto& [source, fresh] : renamed)
        if (ids.contains(fresh))
            set.tags.append({ids.value(fresh), source});
    QList<TagSet> sets = TagSet::readAll(m_store);
    sets.append(set);
    TagSet::saveAll(m_store, sets);
    return set;
}

void TagSetFile::settleTagSet(qsizetype index, const ReceivedTagStep& step)
{
    // Positions count in the list as it stands now; settling a set moves the later ones down by
    // one.
    QList<TagSet> sets = TagSet::readAll(m_store);
    if (index < 0 || index >= sets.size())
        return;
    if (step) {
        // Taken before the steps, which may add tags.
        QMap<qint64, UserTag> byId;
        for (const UserTag& tag : m_store.tags())
            byId.insert(tag.id, tag);
        for (const auto& [id, source] : sets[index].tags) {
            const auto tag = byId.constFind(id);
            if (tag != byId.constEnd() && !tag->builtin)
                step(id, *tag, source);
        }
    }
    // Reached only when each step has returned: if one throws, the set stays listed and can be
    // settled again, and tags already deleted are passed over.
    sets.removeAt(index);
    TagSet::saveAll(m_store, sets);
}

void TagSetFile::keepTagSet(qsizetype index)
{
    settleTagSet(index, {});
}

void TagSetFile::mergeTagSet(qsizetype index)
{
    settleTagSet(index, [this](qint64 id, const UserTag& received, const QString& source) {
        // A source name of only blanks names no own tag to merge into; that tag stays as it is.
        if (source != UserSchema::kStarName && source.trimmed().isEmpty())
            return;
        const qint64 target =
            source == UserSchema::kStarName ? m_store.starId() : m_store.createTag(source, received.color);
        // If the source name leads back to the received tag itself, deleting it would lose the
        // very entries being merged, so it stays.
        if (target == id)
            return;
        // Entries must move before the tag is deleted. OR IGNORE leaves behind a row whose move
        // would break a uniqueness rule, and such a double goes with the received tag.
        m_store.m_db.run(QStringLiteral("UPDATE OR IGNORE tagged SET tag_id=? WHERE tag_id=?"), target, id);
        m_store.deleteTag(id);
    });
}

void TagSetFile::removeTagSet(qsizetype index)
{
    settleTagSet(index, [this](qint64 id, const UserTag&, const QString&) { m_store.deleteTag(id); });
}

} // namespace qf
