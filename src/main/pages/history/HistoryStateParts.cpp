/*
 * Builds the history screens' source bundles from the state and keeps three helpers in its
 * attachments, one of each type. The bundles for the tab and the jump list both contain the
 * lookups, and the lookups ask for the glosses and the first words. Building any bundle therefore
 * creates those two helpers if they aren't there yet.
 */
#include "main/pages/history/HistoryStateParts.h"

#include "main/pages/StateOpeners.h"
#include "main/pages/reader/BookmarksSheetOpener.h"
#include "state/AppState.h"
#include "state/StateAttachments.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/reader/bookmarks/BookmarksList.h"

namespace qf {

HistoryLookups historyLookups(AppState& state)
{
    return HistoryLookups{.texts = state,
                          .fields = state.fields(),
                          .databases = state.databases(),
                          .reading = state.reading(),
                          .settings = state.settings(),
                          .fonts = state.fonts(),
                          .glosses = historyGlossesOf(state),
                          .words = historyWordsOf(state),
                          .now = [&state] { return state.now(); }};
}

// Also creates the line finder if needed. The bookmarks entry is a function: each call makes a new
// list under the given parent and fills it before returning it, so the caller gets a list ready to
// show.
HistoryScreenSources historyScreenSources(AppState& state)
{
    return HistoryScreenSources{.lookups = historyLookups(state),
                                .history = state.history(),
                                .packs = state.packs(),
                                .find = historyFindOf(state),
                                .openers = StateOpeners::of(state),
                                .userStoreOpen = [&state] { return state.userStoreOpen(); },
                                .bookmarks = [&state](QWidget* parent) -> QWidget* {
                                    auto* list = new BookmarksList(bookmarksListSources(state), false, parent);
                                    list->rebuild();
                                    return list;
                                }};
}

HistoryJumpSources historyJumpSources(AppState& state)
{
    return HistoryJumpSources{.lookups = historyLookups(state),
                              .history = state.history(),
                              .packs = state.packs(),
                              .labels = state.labels(),
                              .openers = StateOpeners::of(state)};
}

// The attachments own the object; callers get a reference and must not delete it.
HistoryGlosses& historyGlossesOf(AppState& state)
{
    return state.attachments().get<HistoryGlosses>([] { return std::make_unique<HistoryGlosses>(); });
}

HistoryWords& historyWordsOf(AppState& state)
{
    return state.attachments().get<HistoryWords>([&state] { return HistoryWords::over(state.databases()); });
}

// The factory asks the attachments for the glosses and the first words while this request is still
// running, so get has to allow nested requests for other types. Those two must never ask for the
// finder in turn, or the creation would go round in a circle.
HistoryFind& historyFindOf(AppState& state)
{
    return state.attachments().get<HistoryFind>([&state] { return HistoryFind::over(historyLookups(state)); });
}

} // namespace qf
