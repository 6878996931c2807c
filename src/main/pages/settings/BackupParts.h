#pragma once
// The backup actions' parts taken out of the application state, for the page builders.

#include "ui/settings/BackupActions.h"

namespace qf {

class AppState;

// The program's user data, texts and clock.
BackupSources backupSources(AppState& state);

} // namespace qf
