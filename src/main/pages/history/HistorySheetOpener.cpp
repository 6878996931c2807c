/*
 * Opens the jump list in a sheet over the overlay host found from the context.
 */
#include "main/pages/history/HistorySheetOpener.h"

#include "main/pages/history/HistoryStateParts.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "ui/history/jump/HistoryJumpList.h"
#include "ui/history/jump/HistorySheet.h"
#include "ui/shell/OverlayHost.h"

namespace qf {

void showHistorySheet(QWidget* context, AppState& state)
{
    QWidget* host = overlayHost(context);
    if (!host)
        return;
    // Comes after the host check, so a call that can't open leaves the history uncut, and before
    // the list is built, so the list reads the shortened history.
    state.history().cutHistoryOnce();
    new HistorySheet(host, [&state](QWidget* panel, std::function<void()> close) {
        return new HistoryJumpList(historyJumpSources(state), std::move(close), panel);
    });
}

} // namespace qf
