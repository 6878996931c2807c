#pragma once
// Rows of the user database as the screens see them: tags, tag entries, spans of verses, the
// per-verse marks of the pickers, history lines and trail spans, bookmarks, notes and the marked
// places of search. Plain values; the user store builds them fresh on every read.

#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/user/NoteStatus.h"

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
    QDateTime time;                 // local date-time of making
    std::optional<qint64> position; // place in the tag's custom order; none until ordered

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

// What a history line stands for. Stored as "read", "strongs", "topic", "search" and "original";
// "trail" marks a span of the reading trail, which has its own table.
enum class HistoryKind
{
    Read,
    Strongs,
    Topic,
    Search,
    Original,
    Trail,
};
QString historyKindText(HistoryKind kind);
// Nothing for a text that names no kind.
std::optional<HistoryKind> historyKindOf(QStringView text);

// A span of the reading trail by its row id. Entries and page cursors carry a span's row id
// negated, so that one number names either a history line (its row id, 1 and up) or a span.
struct TrailId
{
    qint64 row = 0;

    // The number an entry or a page cursor carries for the span.
    qint64 entryId() const { return -row; }
    // The span an entry's or a cursor's number names; nothing for a line's.
    static std::optional<TrailId> ofEntryId(qint64 entryId);

    friend bool operator==(const TrailId&, const TrailId&) = default;
};

// One history line, or one span of the reading trail (kind Trail).
struct HistoryEntry
{
    qint64 id = 0;  // the line's row id; a span's TrailId::entryId()
    QDateTime time; // local; the line's ts, or the span's end
    HistoryKind kind = HistoryKind::Read;
    QString lang;
    std::optional<Ref> kjv;     // King James place (a span's start); none for lines without a place
    std::optional<Ref> native;  // the edition's place (a span's start)
    QString extra;              // kind-dependent text; empty for spans
    std::optional<Ref> kjvTo;   // a span's end; none for lines
    std::optional<Ref> leftKjv; // where the reader left a "read" line's chapter
    std::optional<Ref> leftNative;
    QString scope; // a search line's scope; empty otherwise
    std::optional<Ref> nativeTo;
    qint64 secs = 0; // seconds of reading of a span; 0 for lines

    bool isTrail() const;
    // A span whose start and end differ; false for every line.
    bool isRange() const;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// One page of lines or spans, newest first.
struct HistoryPageOf
{
    QList<HistoryEntry> entries;      // malformed rows left out
    bool atEnd = false;               // fewer rows than a page came back
    std::optional<qint64> cursorTime; // time column of the last row read; none when no row came back
    std::optional<qint64> cursorId;   // its id as an entry carries it

    friend bool operator==(const HistoryPageOf&, const HistoryPageOf&) = default;
};

// One bookmark as the bar and the list show it.
struct BookmarkRow
{
    qint64 id = 0;
    qint64 ts = 0;    // ms since the epoch
    QString code;     // location code, opaque here
    QString label;    // empty for an unnamed bookmark
    int color = -1;   // slot 0 to 7
    qint64 used = 0;  // last use, ms since the epoch
    bool flow = true; // follows the reading place

    friend bool operator==(const BookmarkRow&, const BookmarkRow&) = default;
};

// The four values of a bookmark that the older list reads.
struct BookmarkBrief
{
    qint64 id = 0;
    qint64 ts = 0;
    QString code;
    QString label;

    friend bool operator==(const BookmarkBrief&, const BookmarkBrief&) = default;
};

// An old single reading anchor: a King James place and whether it moved by itself.
struct Anchor
{
    Ref ref;
    bool isAuto = false;

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// One of the reader's notes with its publishing state.
struct OutboxNote
{
    qint64 id = 0;
    QDateTime time; // local, when written
    Ref kjv;        // chapter notes have verse 0, book notes chapter and verse 0
    QString lang;
    QString text;
    NoteStatus status;
    QString level;  // "verse", "chapter" or "book"
    QString anchor; // the section of the page
    QString author;
    std::optional<QDateTime> sentAt; // last successful send
    QString server;                  // the site's last answer
    QString entryHash;
    QString keyFp;
    QString nid;
    QString ownTag;
    QString site;

    friend bool operator==(const OutboxNote&, const OutboxNote&) = default;
};

// The named values of UserStore::updateNote; a value left empty leaves its column alone.
struct NoteChange
{
    std::optional<QString> text = std::nullopt;
    std::optional<NoteStatus> status = std::nullopt;
    std::optional<QString> anchor = std::nullopt;
    std::optional<QString> author = std::nullopt;
    std::optional<QDateTime> sentAt = std::nullopt;
    std::optional<QString> server = std::nullopt;
    std::optional<QString> entryHash = std::nullopt;
    std::optional<QString> keyFp = std::nullopt;
    std::optional<QString> nid = std::nullopt;
    std::optional<QString> site = std::nullopt;
};

// Verses the reader marked: single verses in a hash set, spans of several verses in order.
struct MarkedPlaces
{
    QSet<Ref> singles;
    QList<TaggedVerse> ranges; // by book, kchapter, kverse, then entry id

    // Whether a single verse is the verse or a range covers it.
    bool contains(const Ref& ref) const;

    friend bool operator==(const MarkedPlaces&, const MarkedPlaces&) = default;
};

} // namespace qf
