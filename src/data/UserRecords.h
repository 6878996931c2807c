#pragma once
// Rows of the user database as the screens see them: tags, tag entries, spans of verses and the
// per-verse marks of the pickers. Plain values; the user store builds them fresh on every read.

#include <QDateTime>
#include <QString>

#include "data/Records.h"

namespace qf {

// One tag as listed.
struct UserTag
{
    qint64 id = 0;
    QString name;
    qint64 color = 0; // 32-bit ARGB
    bool builtin = false;
    int count = 0; // every entry of the tag: verses, ranges and favourites
    QString sort;  // "added", "bcv" or "custom"

    friend bool operator==(const UserTag&, const UserTag&) = default;
};

// A span of King James verses, from not after to once stored.
struct Span
{
    Ref from;
    Ref to;

    friend bool operator==(const Span&, const Span&) = default;
};

// One entry of a tag: a verse or range (kind "verse") or a favourite (kind "strongs", "topic", ...).
struct TaggedVerse
{
    qint64 id = 0;
    qint64 tagId = 0;
    QString kind;
    QString key;   // the favourite's key; empty for verses
    QString lang;  // the favourite's language; empty for verses
    QString label; // the favourite's label
    Ref from;      // King James; 0.0.0 for a favourite
    Ref to;
    QString note;
    QDateTime time; // local date-time of making

    // False unless a verse entry; then whether from <= ref <= to.
    bool covers(const Ref& ref) const;
    // False unless a verse entry; then whether the two ends differ.
    bool isRange() const;

    friend bool operator==(const TaggedVerse&, const TaggedVerse&) = default;
};

// One mark of the verse picker: a verse and the tag that touches it, or 0 for a note.
struct VerseMark
{
    Ref ref;
    qint64 tagId = 0;

    friend bool operator==(const VerseMark&, const VerseMark&) = default;
};

} // namespace qf
