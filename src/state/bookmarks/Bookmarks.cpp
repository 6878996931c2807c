#include "state/bookmarks/Bookmarks.h"

#include "state/AppState.h"
#include "state/bookmarks/BookmarkState.h"
#include "state/bookmarks/TagWalker.h"
#include "state/reading/Reading.h"

namespace qf {

namespace {

const std::optional<TagWalk> kNoWalk;

} // namespace

Bookmarks::Bookmarks(AppState& state) : m_state(state) {}

Bookmarks::~Bookmarks() = default;

void Bookmarks::attach(UserStore& user)
{
    Reading& reading = m_state.reading();
    BookmarkHost host;
    host.t = [this](const QString& key) { return m_state.t(key); };
    host.notify = [this] { m_state.notifyListeners(); };
    m_bookmarks = std::make_unique<BookmarkState>(user, reading, std::move(host));

    m_walker = std::make_unique<TagWalker>(user, reading, [this] { m_state.notifyListeners(); });
}

std::optional<qint64> Bookmarks::activeBookmark()
{
    return m_bookmarks ? m_bookmarks->activeBookmark() : std::nullopt;
}

bool Bookmarks::bookmarkEngaged()
{
    return m_bookmarks && m_bookmarks->bookmarkEngaged();
}

qint64 Bookmarks::newBookmarkHere(const Ref& ref)
{
    return m_bookmarks ? m_bookmarks->newBookmarkHere(ref) : 0;
}

void Bookmarks::moveBookmarkHere(qint64 id, const Ref& ref)
{
    if (m_bookmarks)
        m_bookmarks->moveBookmarkHere(id, ref);
}

void Bookmarks::undoBookmarkMove(qint64 id, const QString& code)
{
    if (m_bookmarks)
        m_bookmarks->undoBookmarkMove(id, code);
}

bool Bookmarks::goToBookmark(qint64 id)
{
    return m_bookmarks && m_bookmarks->goToBookmark(id);
}

void Bookmarks::bookmarkChanged(qint64 id)
{
    if (m_bookmarks)
        m_bookmarks->bookmarkChanged(id);
}

void Bookmarks::setBookmarkFlow(qint64 id, bool flow)
{
    if (m_bookmarks)
        m_bookmarks->setBookmarkFlow(id, flow);
}

bool Bookmarks::bookmarkBarOpen()
{
    return m_bookmarks && m_bookmarks->bookmarkBarOpen();
}

void Bookmarks::setBookmarkBar(bool open)
{
    if (m_bookmarks)
        m_bookmarks->setBookmarkBar(open);
}

void Bookmarks::settleBookmarks()
{
    if (m_bookmarks)
        m_bookmarks->settleBookmarks();
}

qint64 Bookmarks::bookmarksVersion() const
{
    return m_bookmarks ? m_bookmarks->bookmarksVersion() : 0;
}

std::optional<TagWalk> Bookmarks::startWalk(qint64 tagId)
{
    return m_walker ? m_walker->start(tagId) : std::nullopt;
}

bool Bookmarks::walkStep(int n)
{
    return m_walker && m_walker->step(n);
}

void Bookmarks::stopWalk()
{
    if (m_walker)
        m_walker->stop();
}

const std::optional<TagWalk>& Bookmarks::walk() const
{
    return m_walker ? m_walker->walk() : kNoWalk;
}

} // namespace qf
