#pragma once
// The history's parts taken out of the application state, for the page builders: the lookups, the
// tab's and the jump list's sources, and the caches kept one per state.

#include "ui/history/HistoryScreen.h"
#include "ui/history/jump/HistoryJumpList.h"

namespace qf {

class AppState;
class HistoryFind;
class HistoryGlosses;
class HistoryWords;

// The lookups over the state's facets, its clock and its gloss and first-words caches.
HistoryLookups historyLookups(AppState& state);
// Everything the history tab reads and asks, the state's openers and the bookmarks list included.
HistoryScreenSources historyScreenSources(AppState& state);
// What the jump list reads and asks, the state's openers included.
HistoryJumpSources historyJumpSources(AppState& state);

// The state's gloss cache, first-words fetcher and line finder, each made on first use and kept
// as long as the state.
HistoryGlosses& historyGlossesOf(AppState& state);
HistoryWords& historyWordsOf(AppState& state);
HistoryFind& historyFindOf(AppState& state);

} // namespace qf
