#pragma once
// The colour ids of the bookmarked King James verses, for shading verse numbers: a process-wide
// cache rebuilt when the bookmarks, the primary language or the application state change. Lives
// on the interface thread.

#include <QHash>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class AppState;

class BookmarkShades
{
public:
    // The more recently used bookmark wins a verse, the active one over all. Store errors pass on.
    static const QHash<Ref, int>& of(AppState& state);
    // For tests: forget the cache.
    static void reset();
};

} // namespace qf
