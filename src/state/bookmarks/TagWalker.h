#pragma once
// Walking through a tag's verses: start at the first verse the edition has, step on or back over
// verses it lacks, stop. An arrival does not end a walk; only stop() or a failed start does.
//
// AppState owns one and calls: startWalk(tagId) = start; walkStep(n) = step; stopWalk() = stop;
// `walk` is walk(). Arrivals go through the host's openKjv (AppState.openKjv).

#include <functional>
#include <optional>

#include "data/records/Records.h"
#include "state/bookmarks/TagWalk.h"

namespace qf {

class LangDb;
class UserStore;

struct TagWalkHost
{
    std::function<LangDb*()> edition;        // the primary edition, else the first open one; may be null
    std::function<void(const Ref&)> openKjv; // arrives at a King James verse
    std::function<void()> notify;
};

class TagWalker
{
public:
    TagWalker(UserStore& store, TagWalkHost host);

    // The new walk, arrived at its first verse the edition has. Nothing, leaving any walk as it was,
    // for a tag without verse entries; nothing, ending the walk and notifying, when the edition has
    // none of them.
    std::optional<TagWalk> start(qint64 tagId);
    // Moves n verses on (back for negative n) to the next verse the edition has; false without a walk
    // or past either end (the place and pos stay).
    bool step(int n);
    // Ends the walk and notifies.
    void stop();

    const std::optional<TagWalk>& walk() const { return m_walk; }

private:
    bool walkTo(int index, int direction);

    UserStore& m_store;
    TagWalkHost m_host;
    std::optional<TagWalk> m_walk;
};

} // namespace qf
