/*
 * Gathers what each search helper needs from one AppState into a bundle; the state has to outlive
 * the bundles.
 */
#include "state/search/SearchPartsOfState.h"

#include "state/AppState.h"

namespace qf {

SearchStateParts searchStatePartsOf(AppState& state)
{
    // The user data is fetched at each call of the function, not once here, and the captured
    // pointer is valid only as long as the state.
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
    // The members are references, and the state itself serves as the texts.
    return {
        .settings = state.settings(),
        .fields = state.fields(),
        .texts = state,
        .labels = state.labels(),
        .databases = state.databases(),
    };
}

} // namespace qf
