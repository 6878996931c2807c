#pragma once
// The problem reports page, its parts taken out of the application state, for the page builders.

class QWidget;

namespace qf {

class AppState;

// The problem reports page over the state, pushed on the page stack of `context`.
void openProblemReports(QWidget* context, AppState& state);

} // namespace qf
