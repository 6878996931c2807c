#pragma once
// The bookmarks facet of the application state: the active bookmark and the bookmark bar, and the
// walk through a tag's verses. Before the start made the user store every operation does nothing
// or answers empty; store errors pass to the caller.

#include <memory>
#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "state/bookmarks/TagWalk.h"

namespace qf {

class AppState;
class BookmarkState;
class TagWalker;
class UserStore;

class Bookmarks
{
public:
    explicit Bookmarks(AppState& state);
    ~Bookmarks();

    std::optional<qint64> activeBookmark();
    bool bookmarkEngaged();
    // A new engaged bookmark at a native verse of the current chapter; its id (0 without a store).
    qint64 newBookmarkHere(const Ref& ref);
    void moveBookmarkHere(qint64 id, const Ref& ref);
    void undoBookmarkMove(qint64 id, const QString& code);
    // False when the bookmark is gone or its code does not apply.
    bool goToBookmark(qint64 id);
    void bookmarkChanged(qint64 id);
    void setBookmarkFlow(qint64 id, bool flow);
    bool bookmarkBarOpen();
    void setBookmarkBar(bool open);
    // Turns an older anchor into a bookmark or makes the first one; never fails; does not notify.
    void settleBookmarks();
    // Raised whenever bookmarks or the active bookmark change.
    qint64 bookmarksVersion() const;

    // The walk at its first verse the primary edition has; nothing for a tag without such a verse.
    std::optional<TagWalk> startWalk(qint64 tagId);
    // False without a walk or past either end (the place stays).
    bool walkStep(int n);
    void stopWalk();
    const std::optional<TagWalk>& walk() const;

    // --- For the start and the arrivals ---

    // Makes the bookmark state and the walker on the new user store.
    void attach(UserStore& user);
    // Null before the start made the user store.
    BookmarkState* active() const { return m_bookmarks.get(); }

private:
    AppState& m_state;
    std::unique_ptr<BookmarkState> m_bookmarks;
    std::unique_ptr<TagWalker> m_walker;
};

} // namespace qf
