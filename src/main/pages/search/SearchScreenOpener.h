#pragma once
// The search page's parts taken out of the program's state, for the page builders.

#include "ui/search/SearchScreen.h"

namespace qf {

class AppState;

// The facets, services and builders of the program's search page.
SearchPageSources searchSourcesOf(AppState& state);

} // namespace qf
