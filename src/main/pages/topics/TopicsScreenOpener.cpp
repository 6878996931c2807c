/*
 * Fills the topics screen's sources from AppState, field by field; `texts` is the state itself,
 * and the openers come from StateOpeners.
 */
#include "main/pages/topics/TopicsScreenOpener.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"

namespace qf {

TopicsScreenSources topicsScreenSources(AppState& state)
{
    return TopicsScreenSources{
        .reading = state.reading(),
        .packs = state.packs(),
        .history = state.history(),
        .databases = state.databases(),
        .texts = state,
        .fields = state.fields(),
        .openers = StateOpeners::of(state),
    };
}

} // namespace qf
