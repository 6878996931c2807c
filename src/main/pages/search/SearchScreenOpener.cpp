#include "main/pages/search/SearchScreenOpener.h"

#include "state/AppState.h"
#include "state/search/SearchCopyText.h"
#include "state/search/SearchScreenData.h"
#include "ui/history/jump/HistoryNav.h"

namespace qf {

SearchPageSources searchSourcesOf(AppState& state)
{
    AppState* app = &state;
    return {
        .reading = state.reading(),
        .history = state.history(),
        .view = state.view(),
        .tags = state.tags(),
        .notes = state.notes(),
        .settings = state.settings(),
        .packs = state.packs(),
        .start = state.start(),
        .databases = state.databases(),
        .labels = state.labels(),
        .fields = state.fields(),
        .texts = state,
        .handOver = state.search(),
        .screenState = [app] { return std::make_unique<SearchScreenState>(*app); },
        .data = [app] { return std::make_unique<SearchScreenData>(*app); },
        .request = [app](const SearchFields& fields,
                         const SearchPlace& place) { return SearchRunner::requestFor(*app, fields, place); },
        .copyText = [app](const SearchResults& results,
                          const SearchFields& fields) { return searchCopyTextOf(*app, results, fields); },
        .historyArrows = [app](QWidget* parent) { return historyArrows(parent, *app); },
    };
}

} // namespace qf
