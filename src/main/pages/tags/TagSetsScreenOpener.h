#pragma once
// The tag sets page's parts taken out of the application state, and its opener, for the page
// builders.

#include "ui/tags/TagSetsScreen.h"

class QWidget;

namespace qf {

class AppState;

// Pushes the page onto the page stack above `context`; `files` empty where this copy has no file
// dialogs (the export then goes to the clipboard).
void pushTagSetsPage(QWidget* context, AppState& state, TagSetFiles files = {});
// The page's parts, taken out of the program's state.
TagSetsSources tagSetsSources(AppState& state);

} // namespace qf
