#pragma once
// A tag set received from another reader's tag-set file, kept in the setting "tag_sets" until the
// reader keeps, merges or removes it; and the one cleaning of names that come from other readers
// or go out to them (set names, sender names, the community author name).

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "platform/Json.h"

namespace qf {

class UserStore;

struct TagSet
{
    QString name;
    QString by;    // the sender; "" when the file names none
    qint64 ts = 0; // when it was brought in, whole seconds since the epoch (UTC)
    // Local tag id to the name that tag had in the sender's file, in the set's order.
    QList<std::pair<qint64, QString>> tags;

    // {"name", "by", "ts", "tags": {"<id>": source name, ...}}.
    Json toJson() const;
    // Nothing unless an object with a text "name" and an object "tags"; members of "tags" whose
    // name is no decimal integer or whose value is no text are left out; "by" "" and "ts" 0 when
    // they have another type.
    static std::optional<TagSet> fromJson(const Json& value);

    // The received sets of the setting "tag_sets"; empty when it is missing, damaged or unreadable.
    static QList<TagSet> readAll(UserStore& store);
    // Writes the list as the setting "tag_sets" (through setSetting, so the saver is told).
    static void saveAll(UserStore& store, const QList<TagSet>& sets);

    // A set or sender name: trimmed, cleaned as UserStore::cleanName, at most 60 UTF-16 code units
    // (a surrogate pair is never cut in half) and trimmed again.
    static QString clean(const QString& text);

    friend bool operator==(const TagSet&, const TagSet&) = default;
};

} // namespace qf
