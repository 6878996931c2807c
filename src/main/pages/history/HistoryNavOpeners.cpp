/*
 * Runs history steps over the application state. Each step function builds a fresh replay from the
 * state's parts, calls one method on it and drops it when the statement ends. Nothing held in the
 * replay object itself therefore carries over to the next call. The arrows are the exception: a
 * lasting widget with its own link to the history.
 */
#include "main/pages/history/HistoryNavOpeners.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"

namespace qf {

HistoryReplay historyReplayOf(AppState& state)
{
    return HistoryReplay(HistoryReplaySources{.history = state.history(),
                                              .view = state.view(),
                                              .reading = state.reading(),
                                              .packs = state.packs(),
                                              .databases = state.databases(),
                                              .fields = state.fields(),
                                              .openers = StateOpeners::of(state)});
}

QString historyEntryLang(AppState& state, const HistoryEntry& entry)
{
    return historyReplayOf(state).entryLang(entry);
}

bool historyStep(QWidget* context, AppState& state, int step)
{
    return historyReplayOf(state).step(context, step);
}

void openHistoryEntry(QWidget* context, AppState& state, const HistoryEntry& entry)
{
    historyReplayOf(state).open(context, entry);
}

void previewHistoryEntry(AppState& state, const HistoryEntry& entry)
{
    historyReplayOf(state).preview(entry);
}

void openTrailEntry(AppState& state, const HistoryEntry& entry)
{
    historyReplayOf(state).openTrail(entry);
}

// The row belongs to the parent, which deletes it; with a null parent the caller has to.
HistoryArrows* historyArrows(QWidget* parent, AppState& state, ArrowOptions options)
{
    return new HistoryArrows(state.history(), state, StateOpeners::of(state), options, parent);
}

} // namespace qf
