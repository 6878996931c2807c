#pragma once
// The pages the frame mounts: each screen's builder is set here, in one place.

#include "ui/shell/ShellPages.h"

namespace qf {

ShellPages appPages();

} // namespace qf
