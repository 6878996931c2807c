/*
 * Binds the history's code to the application state. One function gathers the state's facets,
 * clock and caches into a set of lookups; the tab's and jump list's sources are built on that set,
 * and the remaining functions are thin overloads that make the lookups and pass the call on. The
 * glosses, first words and find live in the state's attachments, so everything made from one state
 * shares them. The lambdas hold the state by reference, so it has to outlive whatever is built
 * here.
 */
#include "ui/history/HistoryStateParts.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "state/StateAttachments.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/rows/BookmarkLine.h"
#include "ui/history/rows/HistoryRow.h"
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
                          .glosses = HistoryGlosses::of(state),
                          .words = HistoryWords::of(state),
                          .now = [&state] { return state.now(); }};
}

HistoryScreenSources historyScreenSources(AppState& state)
{
    // The lookups go in by value with their own clock, while the bookmarks page is made only when
    // the function is called.
    return HistoryScreenSources{.lookups = historyLookups(state),
                                .history = state.history(),
                                .packs = state.packs(),
                                .find = HistoryFind::of(state),
                                .openers = StateOpeners::of(state),
                                .userStoreOpen = [&state] { return state.userStoreOpen(); },
                                .bookmarks = [&state](QWidget* parent) -> QWidget* {
                                    auto* list = new BookmarksList(state, false, parent);
                                    // Filled before it is handed over, so the caller gets a page
                                    // with its rows already built.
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

HistoryGlosses& HistoryGlosses::of(AppState& state)
{
    return state.attachments().get<HistoryGlosses>([] { return std::make_unique<HistoryGlosses>(); });
}

HistoryWords& HistoryWords::of(AppState& state)
{
    return state.attachments().get<HistoryWords>([&state] { return HistoryWords::over(state.databases()); });
}

HistoryFind& HistoryFind::of(AppState& state)
{
    // The factory asks historyLookups, which goes back to the same attachments for the glosses and
    // first words; those two must therefore not depend on the find, or the making would circle.
    return state.attachments().get<HistoryFind>([&state] { return HistoryFind::over(historyLookups(state)); });
}

HistoryRowContent HistoryRow::content(AppState& state, const QDateTime& now) const
{
    return content(historyLookups(state), now);
}

QString historyVerseLine(AppState& state, const HistoryEntry& entry)
{
    return historyVerseLine(historyLookups(state), entry);
}

QString historyLink(AppState& state, const HistoryEntry& entry)
{
    return historyLink(historyLookups(state), entry);
}

QString fullBookName(AppState& state, int book)
{
    // Builds a whole set of lookups for one name; a loop over many books is better off making the
    // lookups once and calling the other overload.
    return fullBookName(historyLookups(state), book);
}

QString bookmarkLine(AppState& state, qint64 usedMs, const QString& code,
                     const std::function<QString(const QDateTime&)>& clock, const QDateTime& now)
{
    return bookmarkLine(state, state.timesInUtc(), state.databases(), usedMs, code, clock, now);
}

} // namespace qf
