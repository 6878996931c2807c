/*
 * Assembles what the verse list works on from AppState; the state itself serves as `texts`, and
 * StateOpeners supplies the openers.
 */
#include "main/pages/verse/VerseListSourcesOf.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"

namespace qf {

VerseListSources verseListSourcesOf(AppState& state)
{
    return VerseListSources{.texts = state,
                            .databases = state.databases(),
                            .reading = state.reading(),
                            .packs = state.packs(),
                            .openers = StateOpeners::of(state)};
}

} // namespace qf
