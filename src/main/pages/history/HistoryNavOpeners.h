#pragma once
// History navigation over the application state, for the page builders and the openers: the
// replay of history lines with the state's facets and openers, and the back, history and forward
// row.

#include <QString>

#include "ui/history/jump/HistoryNav.h"
#include "ui/history/jump/HistoryReplay.h"

class QWidget;

namespace qf {

class AppState;
struct HistoryEntry;

// The replay over the state's facets and openers.
HistoryReplay historyReplayOf(AppState& state);

// HistoryReplay's steps over the state (see there).
QString historyEntryLang(AppState& state, const HistoryEntry& entry);
bool historyStep(QWidget* context, AppState& state, int step);
void openHistoryEntry(QWidget* context, AppState& state, const HistoryEntry& entry);
void previewHistoryEntry(AppState& state, const HistoryEntry& entry);
void openTrailEntry(AppState& state, const HistoryEntry& entry);

// The arrows as one row widget under `parent`, stepping through the state's history.
HistoryArrows* historyArrows(QWidget* parent, AppState& state, ArrowOptions options = {});

} // namespace qf
