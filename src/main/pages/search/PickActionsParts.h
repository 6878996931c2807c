#pragma once
// The picked-verse actions' parts taken out of the application state, for the page builders.

#include "ui/search/PickActions.h"

namespace qf {

class AppState;

// The program's tags, editions, settings and texts, with its openers.
PickSources pickSourcesOf(AppState& state);

} // namespace qf
