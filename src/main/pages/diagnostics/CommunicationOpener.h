#pragma once
// The page of what the program sends and receives, its parts taken out of the application state,
// for the page builders.

class QWidget;

namespace qf {

class AppState;

// The page over the state, pushed on the page stack of `context`.
void openCommunication(QWidget* context, AppState& state);

} // namespace qf
