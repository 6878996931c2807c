#pragma once
// Help opened over the application state, for the page builders: the help pages read the texts
// and the reading place of the program.

#include <QString>

class QWidget;

namespace qf {

class AppState;

// Help on the topic where `context` stands: "search" opens the search help page; any other topic
// a new help page with that topic first. `state` must outlive the page.
void openHelp(QWidget* context, const AppState& state, const QString& topic);

} // namespace qf
