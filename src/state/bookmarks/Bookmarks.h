#pragma once
// The bookmarks facet of the application state: the active bookmark and its state (which bookmark
// the bar and the reader's control refer to, whether it is engaged: an engaged bookmark with flow on
// follows the reader), the operations the bookmark bar and list call, the one-time settling of
// bookmarks (from the older single anchor, or a first bookmark on a first start), the bar's open
// state, and the walk through a tag's verses. "active_bookmark" holds the id, with ".on" when
// engaged; it is read once per run and written on every change.
//
// The facet lives as long as the state; until the start gives it the user store every operation
// does nothing or answers empty. Reading calls disengageQuiet on every arrival but a chapter step,
// and followBookmark after a chapter step, in readingAt and in restReading. Store errors pass to
// the caller, except in settling. A walk is ended only by stopWalk() or a failed start, never by
// an arrival.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/bookmarks/TagWalk.h"
#include "state/reading/PlaceSource.h"

namespace qf {

class UserStore;

// What the bookmarks read of the application state beside the place.
struct BookmarkHost
{
    std::function<QString(const QString&)> t; // interface text of a key
    std::function<void()> notify;
};

class Bookmarks : public QObject
{
    Q_OBJECT

public:
    Bookmarks(PlaceSource& places, BookmarkHost host);

    // Takes the new user store.
    void attach(UserStore& user);

    // The active bookmark's id; nothing when none (also when its id is gone). Reads the setting once.
    std::optional<qint64> activeBookmark();
    // False without an active bookmark.
    bool bookmarkEngaged();
    // Stops following without notifying.
    void disengageQuiet();
    // An engaged, following bookmark takes the code, once per different code.
    void followBookmark(const QString& code);

    // A new engaged bookmark at a native verse of the current chapter; its id (0 without a store).
    qint64 newBookmarkHere(const Ref& ref);
    // Nothing when the bookmark is gone; else moved to the verse, used now and engaged.
    void moveBookmarkHere(qint64 id, const Ref& ref);
    // Nothing when the bookmark is gone; else back at `code` and disengaged.
    void undoBookmarkMove(qint64 id, const QString& code);
    // False when the bookmark is gone or its code does not apply; else arrives, engaged.
    bool goToBookmark(qint64 id);
    // A screen changed, removed or restored a bookmark.
    void bookmarkChanged(qint64 id);
    void setBookmarkFlow(qint64 id, bool flow);

    // Every bookmark, most recently used first; empty before the store exists.
    QList<BookmarkRow> bookmarkRows() const;
    // Nothing when the bookmark is gone (or before the store exists).
    std::optional<BookmarkRow> bookmarkRow(qint64 id) const;
    // A new bookmark at the code with the label, not made the active one; its id (0 without a store).
    qint64 saveBookmark(const QString& code, const QString& label);
    // Stores the label unchanged.
    void renameBookmark(qint64 id, const QString& label);
    // False before the store exists.
    bool deleteBookmark(qint64 id);
    // Puts a deleted bookmark back as it was (under a new id when its own was taken meanwhile).
    void restoreBookmark(const BookmarkRow& row);

    // "bm_bar" is "1", read at first use.
    bool bookmarkBarOpen();
    // Stores "1" or "0" and notifies; nothing when unchanged.
    void setBookmarkBar(bool open);

    // Turns an "anchor" setting into a bookmark, or makes or picks the first active bookmark on a
    // first settling; marks "bm_v2". Never fails; sends bookmarksChanged when it made a bookmark,
    // does not notify.
    void settleBookmarks();
    // The King James verse of the place: the first verse of the selected verse's unit (else the
    // chapter's first unit), else book.chapter.(verse or 1).
    Ref startKjv();

    bool activeFlow() const { return m_activeFlow; }
    const std::optional<QString>& followedCode() const { return m_followedCode; }

    // --- The tag walk ---

    // The new walk, arrived at its first verse the edition has. Nothing, leaving any walk as it was,
    // for a tag without verse entries; nothing, ending the walk and notifying, when the edition has
    // none of them.
    std::optional<TagWalk> startWalk(qint64 tagId);
    // Moves n verses on (back for negative n) to the next verse the edition has; false without a walk
    // or past either end (the place and pos stay, and the listeners are told the walk changed).
    bool walkStep(int n);
    // Ends the walk and notifies.
    void stopWalk();
    const std::optional<TagWalk>& walk() const { return m_walk; }

Q_SIGNALS:
    // The bookmarks, the active one or the bookmark bar changed.
    void bookmarksChanged();

private:
    // Reads "active_bookmark", once per run.
    void readActiveBm();
    // Sets the active bookmark (nothing for none or a gone id) and stores it. Does not notify.
    void setActiveBm(std::optional<qint64> id, bool engaged);
    // A bookmark at the primary edition's verse holding the King James verse (else that verse).
    qint64 bookmarkAtKjv(const Ref& ref, const QString& label, bool flow);
    bool walkTo(int index, int direction);
    void changed();

    PlaceSource& m_places;
    BookmarkHost m_host;
    UserStore* m_store = nullptr;
    std::optional<qint64> m_activeBm;
    bool m_activeFlow = true;
    bool m_activeEngaged = false;
    bool m_activeRead = false;
    std::optional<QString> m_followedCode;
    std::optional<bool> m_bookmarkBar;
    std::optional<TagWalk> m_walk;
};

} // namespace qf
