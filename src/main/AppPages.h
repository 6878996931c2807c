#pragma once
// The pages the frame mounts: each screen's builder is set here, in one place, and hands the
// screen what it shows.

#include "ui/shell/ShellPages.h"

namespace qf {

class AppState;

// `state` must outlive the pages.
ShellPages appPages(AppState& state);

} // namespace qf
