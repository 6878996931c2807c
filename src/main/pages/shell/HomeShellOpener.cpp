/*
 * Assembles the home shell's sources from the application state, with callbacks for readiness and
 * the start error.
 */
#include "main/pages/shell/HomeShellOpener.h"

#include "state/AppState.h"

namespace qf {

HomeShellSources homeShellSourcesOf(AppState& state)
{
    // Both callbacks only read, hence the const pointer; they ask the state at each call, so the
    // shell sees the start move on.
    const AppState* app = &state;
    return HomeShellSources{
        .packs = state.packs(),
        .databases = state.databases(),
        .view = state.view(),
        .reading = state.reading(),
        .bookmarks = state.bookmarks(),
        .history = state.history(),
        .chores = state.chores(),
        .settings = state.settings(),
        .texts = state,
        .labels = state.labels(),
        .fields = state.fields(),
        .ready = [app] { return app->ready(); },
        .startError = [app] { return app->startError(); },
        .start = &state.start(),
    };
}

} // namespace qf
