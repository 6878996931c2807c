/*
 * Bundles the parts of the state that the reader's listener works with. The reader's place goes in
 * as a function, so each call asks for the place at that time; the state must outlive that
 * function.
 */
#include "main/pages/audio/ReaderListenSourcesOf.h"

#include "data/audio/reading/IoReadingAudioStore.h"
#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "state/history/OriginalPlaces.h"

namespace qf {

ReaderListenSources readerListenSourcesOf(AppState& state)
{
    return ReaderListenSources{.texts = state,
                               .fields = state.fields(),
                               .databases = state.databases(),
                               .store = state.readingAudioStore(),
                               .openers = StateOpeners::of(state),
                               .spot = [&state] { return readerSpotOf(state); }};
}

} // namespace qf
