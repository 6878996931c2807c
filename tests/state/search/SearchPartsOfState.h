#pragma once
// The search helpers' parts taken out of a started program state, as the page builders take them,
// for the tests that drive the helpers over a whole program.

#include "state/AppState.h"
#include "state/search/SearchScreenData.h"
#include "state/search/SearchScreenState.h"

namespace qf::test {

inline SearchStateParts searchStatePartsOf(AppState& state)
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

inline SearchDataParts searchDataPartsOf(AppState& state)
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

} // namespace qf::test
