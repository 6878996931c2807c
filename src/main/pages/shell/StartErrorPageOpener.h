#pragma once
// The start error page's parts taken out of the application state, for the page builders.

#include "ui/shell/start/StartErrorPage.h"

namespace qf {

class AppState;
class FilePicker;

// The start, the first run, the failure and the texts of the program; a backup is asked for with
// `picker`.
StartErrorSources startErrorSourcesOf(AppState& state, FilePicker& picker);

} // namespace qf
