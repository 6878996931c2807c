#pragma once
// The topics tab's parts taken out of the program's state, for the page builders.

#include "ui/topics/TopicsScreen.h"

namespace qf {

class AppState;

TopicsScreenSources topicsScreenSources(AppState& state);

} // namespace qf
