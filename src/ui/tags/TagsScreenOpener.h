#pragma once
// The tags tab's parts, taken out of the program's state.

#include "ui/tags/TagsScreen.h"

namespace qf {

class AppState;

TagsScreenSources tagsScreenSources(AppState& state);

} // namespace qf
