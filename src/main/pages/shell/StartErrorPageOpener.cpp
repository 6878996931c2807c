/*
 * Assembles the start error page's sources from the application state, including the action that
 * brings in a backup file.
 */
#include "main/pages/shell/StartErrorPageOpener.h"

#include "main/pages/settings/BackupParts.h"
#include "state/AppState.h"

namespace qf {

StartErrorSources startErrorSourcesOf(AppState& state, FilePicker& picker)
{
    // The callbacks copy these two pointers, so the state and the picker must outlive the page;
    // the backup parts are made anew at each use.
    AppState* app = &state;
    FilePicker* files = &picker;
    return {
        .start = state.start(),
        .packs = state.packs(),
        .reading = state.reading(),
        .texts = state,
        .failure = [app] { return app->startFailure(); },
        .ready = [app] { return app->ready(); },
        .storeOpen = [app] { return app->userStoreOpen(); },
        .bringInFile = [app, files](QWidget* context) { bringInFile(context, backupSources(*app), *files); },
    };
}

} // namespace qf
