#pragma once
// The reader's parts taken out of the application state, for the composition root and for
// callers that still hold the whole state.

#include "ui/reader/ReaderScreen.h"

namespace qf {

class AppState;

// The facets, services and builders of the program's reader.
ReaderSources readerSourcesOf(AppState& state);

} // namespace qf
