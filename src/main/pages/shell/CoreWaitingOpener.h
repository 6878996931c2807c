#pragma once
// The core waiting line's parts taken out of the application state, for the page builders and
// the gates they put before a page that needs the shared core data.

#include "ui/shell/start/CoreWaiting.h"

namespace qf {

class AppState;

// The texts, the open packs, the reading and the start of the program.
CoreWaitingSources coreWaitingSourcesOf(const AppState& state);

} // namespace qf
