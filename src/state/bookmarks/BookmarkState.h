#pragma once
// The active bookmark and its state: which bookmark the bar and the reader's control refer to,
// whether it is engaged (an engaged bookmark with flow on follows the reader), the operations the
// bookmark bar and list call, the one-time settling of bookmarks (from the older single anchor, or a
// first bookmark on a first start) and the bar's open state. "active_bookmark" holds the id, with
// ".on" when engaged; it is read once per run and written on every change.
//
// The bookmarks facet owns one, made after the user store, and passes its operations through one to
// one. Reading calls disengageQuiet on every arrival but a chapter step, and followBookmark after a
// chapter step and in readingAt (with locationCode()) and in restReading (with the code of the
// resting unit's verse). Store errors pass to the caller, except in settling.

#include <functional>
#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "state/reading/PlaceSource.h"
#include "state/reading/ReadingPlace.h"

namespace qf {

class LangDb;
class UserStore;

// What the bookmarks read of the application state beside the place.
struct BookmarkHost
{
    std::function<QString(const QString&)> t; // interface text of a key
    std::function<void()> notify;
};

class BookmarkState
{
public:
    BookmarkState(UserStore& store, PlaceSource& places, BookmarkHost host);

    // The active bookmark's id; nothing when none (also when its id is gone). Reads the setting once.
    std::optional<qint64> activeBookmark();
    // False without an active bookmark.
    bool bookmarkEngaged();

    // Reads "active_bookmark", once per run.
    void readActiveBm();
    // Sets the active bookmark (nothing for none or a gone id) and stores it. Does not notify.
    void setActiveBm(std::optional<qint64> id, bool engaged);
    // Stops following without notifying.
    void disengageQuiet();
    // An engaged, following bookmark takes the code, once per different code.
    void followBookmark(const QString& code);

    // A new engaged bookmark at a native verse of the current chapter; gives its id.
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

    // "bm_bar" is "1", read at first use.
    bool bookmarkBarOpen();
    // Stores "1" or "0" and notifies; nothing when unchanged.
    void setBookmarkBar(bool open);

    // Turns an "anchor" setting into a bookmark, or makes or picks the first active bookmark on a
    // first settling; marks "bm_v2". Never fails; the caller notifies.
    void settleBookmarks();
    // The King James verse of the place: the first verse of the selected verse's unit (else the
    // chapter's first unit), else book.chapter.(verse or 1).
    Ref startKjv();
    // A bookmark at the primary edition's verse holding the King James verse (else that verse).
    qint64 bookmarkAtKjv(const Ref& ref, const QString& label, bool flow);

    bool activeFlow() const { return m_activeFlow; }
    bool activeEngaged() const { return m_activeEngaged; }
    bool activeRead() const { return m_activeRead; }
    const std::optional<QString>& followedCode() const { return m_followedCode; }
    qint64 bookmarksVersion() const { return m_bookmarksVersion; }

private:
    void changed();

    UserStore& m_store;
    PlaceSource& m_places;
    BookmarkHost m_host;
    std::optional<qint64> m_activeBm;
    bool m_activeFlow = true;
    bool m_activeEngaged = false;
    bool m_activeRead = false;
    std::optional<QString> m_followedCode;
    qint64 m_bookmarksVersion = 0;
    std::optional<bool> m_bookmarkBar;
};

} // namespace qf
