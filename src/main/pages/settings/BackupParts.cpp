/*
 * Takes the backup actions' parts out of the state, with a clock read at each call.
 */
#include "main/pages/settings/BackupParts.h"

#include "state/AppState.h"

namespace qf {

BackupSources backupSources(AppState& state)
{
    return BackupSources{.userData = state.userData(), .texts = state, .now = [&state] { return state.now(); }};
}

} // namespace qf
