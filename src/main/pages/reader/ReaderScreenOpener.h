#pragma once
// The reader's parts taken out of the application state, for the page builders.

#include "ui/reader/ReaderScreen.h"

namespace qf {

class AppState;

// The facets, services and builders of the program's reader.
ReaderSources readerSourcesOf(AppState& state);

} // namespace qf
