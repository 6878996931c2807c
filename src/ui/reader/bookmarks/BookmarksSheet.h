#pragma once
// The lower sheet that holds the bookmarks list, opened from the bookmark bar.

class QWidget;

namespace qf {

class AppState;

// Opens the sheet with the whole list, at most 70 % of the window high.
void showBookmarksSheet(QWidget* context, AppState& state);

} // namespace qf
