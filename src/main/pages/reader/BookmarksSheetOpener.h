#pragma once
// The bookmarks list's parts taken out of the application state, and the lower sheet that holds
// the list, for the page builders.

#include "ui/reader/bookmarks/BookmarksList.h"

class QWidget;

namespace qf {

class AppState;

// The bookmarks, the facets whose changes the list follows, the texts and the program's openers.
BookmarksListSources bookmarksListSources(AppState& state);

// Opens the sheet with the whole list, at most 70 % of the window high.
void showBookmarksSheet(QWidget* context, AppState& state);

} // namespace qf
