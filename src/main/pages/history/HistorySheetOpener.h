#pragma once
// The jump list's sheet opened over the application state, for the page builders.

class QWidget;

namespace qf {

class AppState;

// Opens the jump list over the window of `context` (closing one open before); cuts the history
// by the keeping choice first.
void showHistorySheet(QWidget* context, AppState& state);

} // namespace qf
