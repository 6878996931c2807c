#pragma once
// The history's parts taken out of the application state: for the composition root, the openers
// and the callers not yet given the parts.

#include "ui/history/HistoryScreen.h"
#include "ui/history/jump/HistoryJumpList.h"

namespace qf {

class AppState;

// The lookups over the state's facets, its clock and its gloss and first-words caches.
HistoryLookups historyLookups(AppState& state);
// Everything the history tab reads and asks, the state's openers and the bookmarks list included.
HistoryScreenSources historyScreenSources(AppState& state);
// What the jump list reads and asks, the state's openers included.
HistoryJumpSources historyJumpSources(AppState& state);

} // namespace qf
