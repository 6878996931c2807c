/*
 * Keeps at most one walk, a copy of a tag's verse entries plus a position. Starting and stepping
 * both hand a target index and a direction to walkTo, which opens the first verse from there that
 * the current edition has. The rows are not read again, so later tag changes do not reach a
 * running walk.
 */
#include "state/bookmarks/TagWalker.h"

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"

using namespace Qt::StringLiterals;

namespace qf {

TagWalker::TagWalker(UserStore& store, PlaceSource& places, std::function<void()> notify)
    : m_store(store), m_places(places), m_notify(std::move(notify))
{
}

std::optional<TagWalk> TagWalker::start(qint64 tagId)
{
    const QList<TaggedVerse> entries = m_store.taggedVerses(tagId);
    TagWalk walk;
    for (const TaggedVerse& entry : entries) {
        if (entry.kind == u"verse"_s)
            walk.rows << entry;
    }
    if (walk.rows.isEmpty())
        return std::nullopt;
    for (const UserTag& tag : m_store.tags()) {
        if (tag.id == tagId) {
            walk.name = tag.name;
            walk.color = tag.color;
            walk.builtin = tag.builtin;
            break;
        }
    }
    walk.nonVerse = int(entries.size() - walk.rows.size());
    m_walk = walk;
    if (walkTo(0, 1))
        return m_walk;
    // The previous walk was already overwritten above, so it cannot be kept here.
    m_walk.reset();
    m_notify();
    return std::nullopt;
}

bool TagWalker::step(int n)
{
    if (!m_walk)
        return false;
    m_walk->fresh = false;
    const bool moved = walkTo(m_walk->pos + n, n < 0 ? -1 : 1);
    // A step that found nothing still changed the walk (no longer fresh, nothing skipped); the bar
    // must not keep showing the line from before.
    if (!moved)
        m_notify();
    return moved;
}

void TagWalker::stop()
{
    m_walk.reset();
    m_notify();
}

bool TagWalker::walkTo(int index, int direction)
{
    m_walk->skipped = 0;
    LangDb* edition = m_places.lang();
    // From pos 1, step(1) tries row 2; if the edition lacks rows 2 and 3, it lands on row 4 with
    // skipped 2.
    while (index >= 0 && index < m_walk->rows.size()) {
        const Ref verse = m_walk->rows.at(index).from;
        if (edition && !edition->covering(verse).isEmpty()) {
            // Set before the arrival, so code reading walk() during openKjv sees the new row.
            m_walk->pos = index;
            m_places.openKjv(verse, std::nullopt, std::nullopt);
            return true;
        }
        ++m_walk->skipped;
        index += direction;
    }
    m_walk->skipped = 0;
    return false;
}

} // namespace qf
