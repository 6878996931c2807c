#pragma once
// The notes screens' parts taken out of the application state, for the page builders.

#include "ui/notes/NoteSources.h"

namespace qf {

class AppState;

// The facets, texts, fields, editions, clock and openers of the program's state.
NoteSources noteSourcesOf(AppState& state);

} // namespace qf
