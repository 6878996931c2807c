#pragma once
// The search helpers' parts taken out of the program's state, for the page builders and for the
// tests that drive the helpers over a whole program.

#include "state/search/SearchCopyText.h"
#include "state/search/SearchScreenData.h"
#include "state/search/SearchScreenState.h"

namespace qf {

class AppState;

SearchStateParts searchStatePartsOf(AppState& state);
SearchDataParts searchDataPartsOf(AppState& state);
SearchCopyParts searchCopyPartsOf(const AppState& state);

} // namespace qf
