#pragma once
// What the human reader's Hebrew recordings hold, from built-in tables searched by bisection: which
// entries are said, how many forms each has and in which shard of form picks an entry lies (two
// spellings of a form compare by heKey). The Name of God (H3068, H3069) is never recorded,
// whatever the tables say.

#include <optional>

#include <QString>

namespace qf {

// What is recorded of one Hebrew entry.
struct HeReaderForms
{
    bool lemma = false; // the dictionary form itself is recorded
    int forms = 0;      // other recorded forms

    friend bool operator==(const HeReaderForms&, const HeReaderForms&) = default;
};

// Whether the reader says the entry; false for anything but "H" and digits.
bool heHasReader(const QString& number);
// The entry's recorded forms; nothing for an entry without a recording or a malformed number.
std::optional<HeReaderForms> heReaderFormsOf(const QString& number);
// The shard of form picks holding the entry: its digits (other characters dropped) divided by 100.
int heShardName(const QString& number);
// The shard's address under the audio site (which may be empty); also the shard's cache key.
QString heShardUrl(const QString& audioSite, const QString& number);

} // namespace qf
