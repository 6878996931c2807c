/*
 * Bundles the parts of the state the notes' screens work with. The two functions copy a pointer to
 * the state, not a reference to the local variable, so they stay usable after the return while the
 * state lives.
 */
#include "main/pages/notes/NoteSourcesOpener.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "state/packs/PackFonts.h"

namespace qf {

NoteSources noteSourcesOf(AppState& state)
{
    AppState* s = &state;
    return NoteSources{
        .notes = state.notes(),
        .settings = state.settings(),
        .reading = state.reading(),
        .view = state.view(),
        .databases = state.databases(),
        .fonts = state.fonts(),
        .texts = state,
        .fields = state.fields(),
        .openers = StateOpeners::of(state),
        .now = [s] { return s->now(); },
        .userStoreOpen = [s] { return s->userStoreOpen(); },
    };
}

} // namespace qf
