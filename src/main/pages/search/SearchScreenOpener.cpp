#include "main/pages/search/SearchScreenOpener.h"

#include "main/pages/history/HistoryNavOpeners.h"
#include "state/AppState.h"
#include "state/search/SearchCopyText.h"
#include "state/search/SearchScreenData.h"

namespace qf {

namespace {

SearchStateParts searchStatePartsOf(AppState& state)
{
    AppState* app = &state;
    return {
        .settings = state.settings(),
        .handOver = state.search(),
        .databases = state.databases(),
        .reading = state.reading(),
        .fields = state.fields(),
        .user = [app] { return app->user(); },
    };
}

SearchDataParts searchDataPartsOf(AppState& state)
{
    AppState* app = &state;
    return {
        .databases = state.databases(),
        .settings = state.settings(),
        .history = state.history(),
        .view = state.view(),
        .reading = state.reading(),
        .fields = state.fields(),
        .user = [app] { return app->user(); },
    };
}

SearchCopyParts searchCopyPartsOf(const AppState& state)
{
    return {
        .settings = state.settings(),
        .fields = state.fields(),
        .texts = state,
        .labels = state.labels(),
        .databases = state.databases(),
    };
}

} // namespace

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
        .databases = state.databases(),
        .labels = state.labels(),
        .fields = state.fields(),
        .texts = state,
        .handOver = state.search(),
        .screenState = [app] { return std::make_unique<SearchScreenState>(searchStatePartsOf(*app)); },
        .data = [app] { return std::make_unique<SearchScreenData>(searchDataPartsOf(*app)); },
        .request =
            [app](const SearchFields& fields, const SearchPlace& place) {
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
