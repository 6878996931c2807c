#pragma once
// The home shell's parts taken out of the application state, for the program's window.

#include "ui/shell/HomeShell.h"

namespace qf {

class AppState;

// The start, the facets, the texts, the labels and the fields of the program.
HomeShellSources homeShellSourcesOf(AppState& state);

} // namespace qf
