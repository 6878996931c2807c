#pragma once
// The tags facet of the application state: the reader's tags and their entries, each tag's order,
// notes on entries, and tag sets passed between readers. Before a user store is attached every read
// answers empty and every change does nothing. Each change stores first, then sends
// tagsChanged(); store errors pass to the caller and send nothing.

#include <functional>
#include <optional>

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/user/TagSet.h"
#include "data/user/UserRecords.h"
#include "state/bookmarks/VerseMarks.h"

namespace qf {

class LangDb;
class UserStore;

// What taking a tag off a unit removed: the range texts of entries of more than one verse, and
// every entry deleted whole, so that an undo can put exactly those back.
struct VerseMarkChange
{
    QStringList removed;
    QList<TaggedVerse> deleted;
};

class Tags : public QObject
{
    Q_OBJECT

public:
    // `notify` runs after each change, beside tagsChanged().
    explicit Tags(std::function<void()> notify = {});

    // Takes the user store the tags live in (the start's, or a test's); run when it is made.
    void attach(UserStore& user);
    // Whether a user store is attached (before that there is nothing to show).
    bool open() const;

    // Every tag with its entry count: built-in first, then by name.
    QList<UserTag> tags() const;
    // The tag's entries in its own sort and reverse switch.
    QList<TaggedVerse> entries(qint64 tagId) const;
    bool sortDescending(qint64 tagId) const;

    // The id of the new tag or of the one already of that name; nothing before the store exists.
    std::optional<qint64> createTag(const QString& name, qint64 color);
    // False when the name is empty or taken (nothing changes then).
    bool renameTag(qint64 tagId, const QString& name);
    void deleteTag(qint64 tagId);
    // "added", "bcv" or "custom".
    void setSort(qint64 tagId, const QString& sort);
    void setSortDescending(qint64 tagId, bool descending);
    void setEntryNote(qint64 entryId, const QString& note);
    // To a 1-based place in the tag's own order.
    void moveEntry(qint64 tagId, qint64 entryId, int place);
    // The entries get places 1, 2, … in this order.
    void setOwnOrder(qint64 tagId, const QList<qint64>& entryIds);

    // --- Tags on verses and spans, stars and favourites ---

    // The built-in star tag's id; 0 before the store exists.
    qint64 starId() const;
    // The tags marking the unit and the ranges they mark it by; none before the store exists.
    VerseSheetMarks verseMarks(LangDb& db, const Unit& unit) const;
    // Puts the tag on every King James verse the unit covers, or deletes each entry of the tag
    // covering one of them. Nothing before the store exists.
    VerseMarkChange setVerseMark(LangDb& db, const Unit& unit, qint64 tagId, bool on);
    // The tags holding every span of the list; empty for an empty list.
    QSet<qint64> tagsOfSpans(const QList<Span>& spans) const;
    void setSpansTagged(qint64 tagId, const QList<Span>& spans, bool on);
    // Stars the spans, or takes the star off them when every one holds it; the star's new state,
    // nothing before the store exists.
    std::optional<bool> toggleStar(const QList<Span>& spans);
    // Puts deleted entries back as they were.
    void restoreEntries(const QList<TaggedVerse>& entries);
    // The verse entries of every tag that touch the chapter, by start and id.
    QList<TaggedVerse> marksInChapter(int book, int chapter) const;
    // Per book: tag id to the number of its verse entries touching the book; key 0 to the number of
    // noted verses.
    QMap<int, QMap<qint64, int>> affinityBooks() const;
    // The marks of the book's verses: single verses with their tags, noted verses with 0, and the
    // given King James verses a range covers.
    QList<VerseMark> affinityOfBook(int book, const QList<Ref>& verses) const;
    bool isFavorite(const QString& kind, const QString& key) const;
    QSet<QString> favoriteKeys() const;
    void setFavorite(const QString& kind, const QString& key, const QString& lang, const QString& label, bool on);

    // --- Tag sets ---

    // The received sets, oldest first.
    QList<TagSet> receivedSets() const;
    // The tag-set file text of the chosen tags; nothing before the store exists.
    std::optional<QString> exportSet(const QString& by, const QSet<QString>& tagNames);
    // Brings a tag-set file in as a new received set; throws QfError(Format), writing nothing, for
    // text that is not such a file.
    void importSet(const QString& text, const QString& setName);
    // Each takes a position in receivedSets().
    void keepSet(qsizetype index);
    void mergeSet(qsizetype index);
    void removeSet(qsizetype index);

Q_SIGNALS:
    // Tags, their entries, orders or notes, the favourites or the received tag sets changed.
    void tagsChanged();

private:
    UserStore* store() const;
    void changed();

    UserStore* m_store = nullptr;
    std::function<void()> m_notify;
};

} // namespace qf
