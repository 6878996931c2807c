#pragma once
// The one way to read and write the reader's own data in "user.sqlite": settings, tags and their
// entries with the star, visit counts and reading affinity. It owns the connection, brings the file
// up to the present layout when built, and calls its change hook after every write. Every operation
// is synchronous and passes database errors (SqlError) to its caller; readers skip malformed rows.

#include <functional>
#include <optional>

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/Records.h"
#include "data/UserRecords.h"
#include "data/VisitCounts.h"
#include "platform/SqlDatabase.h"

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

private:
    friend class Backup;
    friend class BackupImport;
    friend class TagSetFile;

    void saved();
    qint64 now() const;
    void setOneSpan(qint64 tagId, Ref from, Ref to, bool on);
    QList<TaggedVerse> ranges(const QString& condition, std::optional<int> book);

    SqlDatabase m_db;
    std::function<void()> m_onChange;
    Clock m_clock;
    int m_oldNotes = 0;
    bool m_recording = true;
    qint64 m_historyVersion = 0;
    QSet<QString> m_importedKeys;
    VisitCounts m_heat;
};

} // namespace qf
