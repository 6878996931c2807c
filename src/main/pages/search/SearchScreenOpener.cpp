/*
 * Assembles the search page's sources from the application state. Beside the plain parts it
 * supplies factories for the screen's state and data and callbacks for the request, the copied
 * text and the history arrows, all working on the state as it is when they are called.
 */
#include "main/pages/search/SearchScreenOpener.h"

#include "main/pages/history/HistoryNavOpeners.h"
#include "state/AppState.h"
#include "state/search/SearchPartsOfState.h"

namespace qf {

SearchPageSources searchSourcesOf(AppState& state)
{
    // The lambdas below copy this pointer, so the state must outlive the page that keeps them.
    AppState* app = &state;
    // Each call of `screenState` or `data` makes a new object that the caller owns through its
    // unique_ptr.
    return {
        .reading = state.reading(),
        .history = state.history(),
        .view = state.view(),
        .tags = state.tags(),
        .notes = state.notes(),
        .settings = state.settings(),
        .packs = state.packs(),
        .databases = state.databases(),
        .labels = state.labels(),
        .fields = state.fields(),
        .texts = state,
        .handOver = state.search(),
        .screenState = [app] { return std::make_unique<SearchScreenState>(searchStatePartsOf(*app)); },
        .data = [app] { return std::make_unique<SearchScreenData>(searchDataPartsOf(*app)); },
        .request =
            [app](const SearchFields& fields, const SearchPlace& place) {
                // The databases and the user store are looked up at the call, so a request follows
                // what the state holds then.
                return SearchRunner::requestFor(app->databases(), *app, app->user(), fields, place);
            },
        .copyText =
            [app](const SearchResults& results, const SearchFields& fields) {
                return searchCopyTextOf(searchCopyPartsOf(*app), results, fields);
            },
        .historyArrows = [app](QWidget* parent) { return historyArrows(parent, *app); },
        .start = &state.start(),
    };
}

} // namespace qf
