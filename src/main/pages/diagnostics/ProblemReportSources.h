#pragma once
// What the program's problem report is gathered from, taken out of the application state, for the
// page builders.

#include "ui/diagnostics/ProblemReport.h"

namespace qf {

class AppState;

// The sources of the state's report.
ReportSources reportSources(AppState& state);

} // namespace qf
