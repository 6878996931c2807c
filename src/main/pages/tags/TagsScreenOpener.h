#pragma once
// The tags tab's parts taken out of the application state, for the page builders.

#include "ui/tags/TagsScreen.h"

namespace qf {

class AppState;

TagsScreenSources tagsScreenSources(AppState& state);

} // namespace qf
