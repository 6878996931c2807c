#pragma once
// The one way to read and write the reader's own data in "user.sqlite": settings, tags and their
// entries with the star, visit counts and reading affinity, history and the reading trail,
// bookmarks, the notes outbox, installed-pack records and the marked places of search. It owns the
// connection, brings the file up to the present layout when built, and calls its change hook after
// every write. Every operation is synchronous and passes database errors (SqlError) to its caller;
// readers skip malformed rows; an operation of several statements runs in one transaction.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserRecords.h"
#include "data/user/VisitCounts.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

class UserStore
{
public:
    // Milliseconds since the Unix epoch.
    using Clock = std::function<qint64()>;

    // Builds the store on an open read-write connection: creates and migrates the schema, makes sure
    // the star tag exists and readies the visit counts. Throws SqlError (or QfError) when the file
    // cannot be read or brought up to date; no store is made then, and every step that changes
    // several things has rolled back, so the reader's data stays as it was. `clock` defaults to the
    // system clock.
    UserStore(SqlDatabase db, std::function<void()> onChange, Clock clock = {});
    // Checkpoints as at quit.
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // The connection, which the community store shares.
    SqlDatabase& db() { return m_db; }

    // Hooks, set by their owners after the store is built; each may stay empty.
    // Called after every setSetting with the key and the value written.
    std::function<void(const QString& key, const QString& value)> onSetting;
    // Called before a history line is written, and after a new one was inserted.
    std::function<void()> beforeLine;
    std::function<void()> afterNewLine;
    // The own-entry tag of a published note (key fingerprint, note id); used by the backup export.
    std::function<QString(const QString& keyFp, const QString& nid)> ownTagOf;

    // While false, the history writers write nothing; true at construction.
    bool recording() const { return m_recording; }
    void setRecording(bool on) { m_recording = on; }
    // Raised by history changes; screens compare it with the value they last saw.
    qint64 historyVersion() const { return m_historyVersion; }
    // Counted by the backup import.
    int oldNotes() const { return m_oldNotes; }
    // The setting keys that the last backup import wrote.
    const QSet<QString>& importedKeys() const { return m_importedKeys; }

    // Copies the write-ahead log into the file: a passive step that waits for no reader, or, at
    // quit, a full one that also empties the log. Failures are not errors of the reader's data
    // (the log stays and is copied later) and are ignored.
    void checkpoint(bool atQuit = false);

    // The id of the star tag. Throws QfError(NotFound) when the file has no built-in tag.
    qint64 starId();

    // --- Backups (defined with Backup, BackupImport and TagSet) ---

    // The backup text (compact JSON, format "quillfold-user-1"); with `lines` off its history and
    // trail are empty. Only reads; passes database errors on.
    QString exportJson(bool lines = true);
    // Merges a backup into this database in one transaction, adding what is missing and never
    // deleting or overwriting; gives the number of rows added. Throws QfError(Format) when the text
    // is too large, not JSON or not a backup; a database error rolls everything back and passes on.
    int importJson(const QString& text);
    // A name from or for other readers without hidden marks or stray joiners, trimmed.
    static QString cleanName(const QString& text);

    // --- Settings ---

    // The stored value, or nothing when the key has no row. Throws QfError(Type) when the row holds
    // a value that is not text.
    std::optional<QString> setting(const QString& key);
    // `setting` as a function for code that only reads settings; valid as long as the store.
    std::function<std::optional<QString>(const QString&)> settingReader();
    // Stores the value unchanged, tells the saver, then onSetting (also when the value is the same).
    void setSetting(const QString& key, const QString& value);
    // Deletes the key's row and tells the saver; onSetting is not told.
    void clearSetting(const QString& key);
    // The same by the settings table's name.
    std::optional<QString> setting(Setting key) { return setting(settingKey(key)); }
    void setSetting(Setting key, const QString& value) { setSetting(settingKey(key), value); }
    void clearSetting(Setting key) { clearSetting(settingKey(key)); }
    // The stored values of those keys that have a row (one query); non-text values are skipped.
    QMap<QString, QString> settingsOf(const QStringList& keys);
    // "last_loc" and "anchor", where stored.
    QMap<QString, QString> settingPair();
    // Every setting; a stored value that is not text is given in its text form.
    QMap<QString, QString> allSettings();
    // False only when "history_on" is "off".
    bool keeping();

    // --- Tags ---

    // Every tag with its entry count: built-in first, then by name (NOCASE), then id.
    QList<UserTag> tags();
    // Trims the name; returns the id of the tag already of that name (NOCASE, its colour stays) or
    // of a new tag. Throws ArgumentError for a name that is empty after trimming.
    qint64 createTag(const QString& name, qint64 color);
    // False, writing nothing, when the trimmed name is empty or another tag has it (NOCASE); else
    // renames the tag unless it is built in, and gives true.
    bool renameTag(qint64 tagId, const QString& name);
    // Deletes the tag and its entries in one transaction; a built-in tag keeps both.
    void deleteTag(qint64 tagId);
    // The stored sort; "added" for a missing tag or a value that is not text.
    QString tagSort(qint64 tagId);
    // Throws ArgumentError("not a sort: " + sort) unless "added", "bcv" or "custom".
    void setTagSort(qint64 tagId, const QString& sort);
    bool tagSortDescending(qint64 tagId);
    void setTagSortDescending(qint64 tagId, bool descending);

    // --- Entries ---

    // Nothing for an empty list; else one transaction switching each span on or off.
    void setTaggedSpans(qint64 tagId, const QList<Span>& spans, bool on);
    // Switches one verse on or off for the tag.
    void setTagged(qint64 tagId, const Ref& verse, bool on);
    // Tags holding a verse entry with exactly these ends (not reordered).
    QSet<qint64> tagsOfSpan(const Ref& from, const Ref& to);
    // Tags holding every span of the list; empty for an empty list.
    QSet<qint64> tagsOfSpans(const QList<Span>& spans);
    // The tag's entries in the given sort, or in its own sort and reverse switch.
    QList<TaggedVerse> taggedVerses(qint64 tagId, const std::optional<QString>& sort = std::nullopt);
    // Verse entries of every tag that touch the chapter, by start and id.
    QList<TaggedVerse> marksInChapter(int book, int chapter);
    // Those of marksInChapter that cover the verse.
    QList<TaggedVerse> marksCovering(const Ref& verse);
    // Deletes every entry of the tag that covers the verse; gives the deleted ranges.
    QList<TaggedVerse> untagCovering(qint64 tagId, const Ref& verse);
    // Puts deleted entries back as they were, under their old ids (a new id where the old one is
    // taken); an entry stored again meanwhile is kept once. One transaction.
    void restoreEntries(const QList<TaggedVerse>& entries);
    // Moves the entry to the 1-based position (clamped) and numbers all entries 1, 2, 3, ...
    void moveEntry(qint64 tagId, qint64 entryId, int position);
    // The entry at index i gets position i + 1, where it belongs to the tag; one transaction.
    void setCustomOrder(qint64 tagId, const QList<qint64>& entryIds);
    // Stores the note unchanged.
    void setEntryNote(qint64 entryId, const QString& note);

    // --- The star and favourites ---

    // Keys of the star's "strongs" entries.
    QSet<QString> favoriteKeys();
    bool isFavorite(const QString& kind, const QString& key);
    // On: adds the favourite to the star unless one of that kind and key is there. Off: removes
    // every star entry of that kind and key.
    void setFavorite(const QString& kind, const QString& key, const QString& lang, const QString& label, bool on);

    // --- Visit counts ---

    bool heatOwed();
    // Counts the next 5000 owed line ids; true while more remain.
    bool heatFillStep();
    // Rebuilds the counts with the whole history owed.
    void recountHeat();
    // Rebuilds with only the lines from the first one at or after `since` (ms) owed.
    void recountHeatFrom(qint64 since);
    // Rebuilds empty counts with nothing owed.
    void startHeatFresh();
    QMap<int, int> heatBooks();
    QMap<int, int> heatChapters(int book);
    QMap<int, int> heatVerses(int book, int chapter);

    // --- Reading affinity ---

    // Per book: tag id to the number of its verse entries touching the book; key 0 to the number of
    // noted verses.
    QMap<int, QMap<qint64, int>> affinityBooks();
    // The marks of the book's verses: its single verses with their tags, the noted verses with 0,
    // and the given King James verses that a range covers; each pair once, sorted by chapter, verse,
    // tag id.
    QList<VerseMark> affinityOfBook(int book, const QList<Ref>& verses);

    // --- History and the reading trail ---
    // The line writers (addRead, addOther, addWord) write nothing and give nothing while recording()
    // is off or keeping() is false; otherwise they call beforeLine, raise historyVersion, and either
    // refresh the newest line when the visit repeats it or insert a new one and call afterNewLine.

    // A chapter visit. `kjv` is the King James place of the unit's first verse, `native` the unit's
    // own place; `atVerse` marks a visit opened at a verse; `newPage` clears the left place of a
    // refreshed line. Gives the line's id.
    std::optional<qint64> addRead(const QString& lang, const Ref& kjv, const Ref& native, bool atVerse, bool newPage);
    // A word study, topic, search or original-language chapter without a place; `scope` only for
    // searches (empty is stored as NULL). Gives the line's id.
    std::optional<qint64> addOther(HistoryKind kind, const QString& lang, const QString& extra,
                                   const QString& scope = {});
    // A studied word at the edition's place `native`; `extra` is "ids|index|word".
    void addWord(const QString& lang, const Ref& native, const QString& extra);
    // Moves an "original" line to a new place. True, writing nothing, while history is not recorded;
    // false when the line is gone or of another kind.
    bool moveOther(qint64 id, const QString& extra);
    // Where the reader left a "read" line's chapter; nothing for another kind, a missing line or the
    // same King James place. Not gated.
    void setHistoryLeft(qint64 id, const Ref& kjv, const Ref& native);
    // A new span of continuous reading; nothing while history is not kept. Gives the span's id.
    std::optional<TrailId> addTrail(const QString& lang, const Ref& nativeFrom, const Ref& nativeTo, const Ref& kjvFrom,
                                    const Ref& kjvTo, qint64 start, qint64 end, qint64 secs);
    // Extends a span (its start time and language stay). True, writing nothing, while history is not
    // kept; false when the span is gone.
    bool updateTrail(TrailId id, const Ref& nativeFrom, const Ref& nativeTo, const Ref& kjvFrom, const Ref& kjvTo,
                     qint64 end, qint64 secs);

    // The newest `count` lines (may be fewer: malformed rows are left out).
    QList<HistoryEntry> history(int count);
    // At most 200 lines from `time` on (every line when none), newest first.
    QList<HistoryEntry> historySince(const std::optional<QDateTime>& time);
    // The line, or nothing when it is gone or malformed.
    std::optional<HistoryEntry> historyEntry(qint64 id);
    // The nearest well-formed line before (`older`) or after the given one in the order of time and
    // id, looking at no more than 16 lines; nothing when the line is gone or none of them is.
    std::optional<HistoryEntry> historyNext(qint64 id, bool older);
    // The next page of 120 lines (by ts and id, newest first) or spans (by end newest first, then id
    // rising) after the cursor of the previous page, within an optional time range (ms). The cursor
    // of trailPage is the cursorId its previous page gave.
    HistoryPageOf historyPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                              std::optional<qint64> fromMs, std::optional<qint64> toMs);
    HistoryPageOf trailPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                            std::optional<qint64> fromMs, std::optional<qint64> toMs);
    int historyCount();
    int trailCount();
    // 0 for an empty history.
    qint64 highestHistoryId();
    // True when there is neither a line nor a span.
    bool historyEmpty();
    // The earliest line time or span end; nothing when there is neither.
    std::optional<QDateTime> oldestHistoryTime();

    // Removes the lines written before `before` (ms) or beyond the newest `keepLines`, and the spans
    // that ended before the matching edge, in one transaction; the visit counts stay as they were.
    // Gives the number of lines and spans removed: 0 with neither limit or while counts are owed.
    int cutHistory(std::optional<qint64> before, std::optional<qint64> keepLines);
    // What cutHistory removes, also while counts are owed (the removal then waits); removes nothing.
    int countCut(std::optional<qint64> before, std::optional<qint64> keepLines);
    // Deletes the span the entry id names (TrailId::ofEntryId), or else the line; raises
    // historyVersion also when the row is gone.
    void deleteHistory(qint64 id);
    // Deletes every line and span and rebuilds empty counts in one transaction; raises historyVersion.
    void clearHistory();

    // --- Bookmarks ---

    // The bookmark, or nothing when no well-formed row has that id.
    std::optional<BookmarkRow> bookmarkRow(qint64 id);
    // Every bookmark, most recently used first (then higher id first).
    QList<BookmarkRow> bookmarkRows();
    // Every bookmark's four older values, newest first.
    QList<BookmarkBrief> bookmarks();
    // A new bookmark made and used now, in the least used colour slot. Gives its id.
    qint64 addBookmark(const QString& code, const QString& label, bool flow = true);
    // The slot 0 to 7 that the fewest bookmarks hold, the lowest on a tie.
    int nextBookmarkColor();
    // Sets the code; with `used` the last use becomes now in the same statement.
    void setBookmarkCode(qint64 id, const QString& code, bool used = false);
    void touchBookmark(qint64 id);
    void setBookmarkFlow(qint64 id, bool flow);
    // Stores the label unchanged.
    void renameBookmark(qint64 id, const QString& label);
    void deleteBookmark(qint64 id);
    // Puts a deleted bookmark back under its old id, or under a new one when the old id was taken
    // meanwhile; gives the id the row now has.
    qint64 restoreBookmark(qint64 id, qint64 ts, const QString& code, const QString& label, int color, bool flow,
                           qint64 used);
    // An old anchor text "book.chapter.verse" with an optional ".auto": the place and the auto flag.
    // Nothing for no text or anything malformed (book outside 1 to 66, a negative chapter or verse).
    static std::optional<Anchor> parseAnchor(const std::optional<QString>& value);

    // --- Notes outbox ---

    // A new draft note at the King James place (verse 0 for chapter notes; chapter and verse 0 for
    // book notes) in the given section and level. Gives its id.
    qint64 addNote(const Ref& kjv, const QString& lang, const QString& text, const QString& anchor,
                   const QString& level);
    // The note, or nothing when no well-formed row has that id.
    std::optional<OutboxNote> note(qint64 id);
    // Every note, or with `kjv` the verse notes at exactly that place; newest first.
    QList<OutboxNote> notes(const std::optional<Ref>& kjv = std::nullopt);
    // Notes of the level in the book and chapter (chapter 0 for book notes); newest first.
    QList<OutboxNote> notesAt(const QString& level, int book, int chapter);
    // Notes in that publishing state, oldest first.
    QList<OutboxNote> notesWithStatus(const NoteStatus& status);
    // Sets exactly the values given, in one statement; with none, nothing runs and the saver is not
    // told. A column cannot be set to NULL here.
    void updateNote(qint64 id, const NoteChange& change);
    void deleteNote(qint64 id);
    // Puts a deleted note back with every field, under its old id or a new one when that was taken;
    // gives the id the row now has.
    qint64 restoreNote(const OutboxNote& note);

    // --- Installed-pack records ---

    // File name to the build stamp of the installed copy ("" when none was recorded).
    QHash<QString, QString> installedBuilds();
    // File name to the recorded size of the installed copy in bytes (0 when none was recorded).
    QHash<QString, qint64> installedSizes();
    // Records the pack, replacing any record of that name.
    void markInstalled(const QString& name, const QString& builtAt, qint64 bytes);
    // Deletes the pack's record; nothing when there is none.
    void markRemoved(const QString& name);

    // --- Marked places and own-verse scores ---

    // The verses that carry any tag, or the one tag.
    MarkedPlaces taggedPlaces(std::optional<qint64> tagId = std::nullopt);
    // The verses that carry a tag or a live verse note.
    MarkedPlaces notedRefs();
    // A score per verse: 3 per single-verse entry on it, plus its visits where it was visited at
    // least twice (the 300 most visited verses). Places without a score are absent.
    QHash<Ref, int> ownVerseScores();

private:
    // The verse entries of every tag and of each.
    struct TagMarks
    {
        MarkedPlaces any;
        QHash<qint64, MarkedPlaces> byTag;
    };
    // Marked places stay as read until the file changes.
    struct MarksCache
    {
        std::pair<qint64, qint64> stamp{-1, -1};
        std::optional<TagMarks> tagged;
        std::optional<MarkedPlaces> noted;
    };
    // The cache, emptied first when the file has changed since it was filled.
    MarksCache& marksCache();
    const TagMarks& tagMarks(MarksCache& cache);

    friend class Backup;
    friend class BackupImport;
    friend class TagSetFile;

    void saved();
    qint64 now() const;
    void setOneSpan(qint64 tagId, Ref from, Ref to, bool on);
    // The columns that entryOf reads, in its order.
    static const QString& entryColumns();
    // The entry in entryColumns() from column `at` on; nothing for a row of the wrong shape.
    static std::optional<TaggedVerse> entryOf(const SqlStatement& row, int at = 0);
    // Range entries matching `condition`, which may use ?1 for `value`.
    QList<TaggedVerse> ranges(const QString& condition, std::optional<qint64> value);
    // The verse entries: single verses into `singles`, ranges in order.
    TagMarks verseMarks();
    // The gate of the line writers; true when the line may be written.
    bool lineGate();
    // Inserts a line with a place through the kept statement; gives its id.
    qint64 insertPlacedLine(HistoryKind kind, const QString& lang, const Ref& kjv, const Ref& native,
                            const QString& extra);
    HistoryPageOf page(bool trail, std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                       std::optional<qint64> fromMs, std::optional<qint64> toMs);
    // Counts (and with `cut` removes) what cutHistory would remove.
    int cut(std::optional<qint64> before, std::optional<qint64> keepLines, bool remove);

    SqlDatabase m_db;
    std::function<void()> m_onChange;
    Clock m_clock;
    int m_oldNotes = 0;
    bool m_recording = true;
    qint64 m_historyVersion = 0;
    QSet<QString> m_importedKeys;
    VisitCounts m_heat;
    // Kept prepared: preparing an insert into history compiles the count triggers into it. Declared
    // after m_db, so they are finalised before the connection closes.
    std::optional<SqlStatement> m_insertPlacedLine;
    std::optional<SqlStatement> m_insertOtherLine;
    MarksCache m_marks;
};

} // namespace qf
