/*
 * Takes the parts of the core waiting line out of the application state, which it only reads.
 */
#include "main/pages/shell/CoreWaitingOpener.h"

#include "state/AppState.h"

namespace qf {

CoreWaitingSources coreWaitingSourcesOf(const AppState& state)
{
    // The start is handed over as a pointer, unlike the other fields, so it must stay alive as
    // long as the line uses it.
    return CoreWaitingSources{.texts = state,
                              .databases = state.databases(),
                              .packs = state.packs(),
                              .reading = state.reading(),
                              .start = &state.start()};
}

} // namespace qf
