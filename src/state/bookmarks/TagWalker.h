#pragma once
// Walking through a tag's verses: start at the first verse the edition has, step on or back over
// verses it lacks, stop. An arrival does not end a walk; only stop() or a failed start does.
//
// The bookmarks facet owns one and calls: startWalk(tagId) = start; walkStep(n) = step; stopWalk() = stop;
// `walk` is walk(). Arrivals go through the place source's openKjv.

#include <functional>
#include <optional>

#include "data/records/Records.h"
#include "state/bookmarks/TagWalk.h"
#include "state/reading/PlaceSource.h"

namespace qf {

class LangDb;
class UserStore;

class TagWalker
{
public:
    // `notify` tells the listeners.
    TagWalker(UserStore& store, PlaceSource& places, std::function<void()> notify);

    // The new walk, arrived at its first verse the edition has. Nothing, leaving any walk as it was,
    // for a tag without verse entries; nothing, ending the walk and notifying, when the edition has
    // none of them.
    std::optional<TagWalk> start(qint64 tagId);
    // Moves n verses on (back for negative n) to the next verse the edition has; false without a walk
    // or past either end (the place and pos stay, and the listeners are told the walk changed).
    bool step(int n);
    // Ends the walk and notifies.
    void stop();

    const std::optional<TagWalk>& walk() const { return m_walk; }

private:
    bool walkTo(int index, int direction);

    UserStore& m_store;
    PlaceSource& m_places;
    std::function<void()> m_notify;
    std::optional<TagWalk> m_walk;
};

} // namespace qf
