/*
 * Takes the parts that the picked-verse actions work with out of the application state.
 */
#include "main/pages/search/PickActionsParts.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"

namespace qf {

PickSources pickSourcesOf(AppState& state)
{
    // Filled by position, so the order must match the members of PickSources.
    return {state.tags(), state.databases(), state.settings(), state.fields(), state, StateOpeners::of(state)};
}

} // namespace qf
