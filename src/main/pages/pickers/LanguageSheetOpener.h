#pragma once
// The reading-language sheet's parts taken out of the application state, and the sheet opened over
// them, for the page builders.

#include <functional>

#include "ui/pickers/LanguageSheet.h"

class QWidget;

namespace qf {

class AppState;

// The reading, the editions and their labels, the settings, the view and the texts of the state.
LanguageSheetSources languageSheetSources(AppState& state);

// Opens the sheet over the window of `context` and returns at once; the state counts it as open
// until it closes, then `closed` runs. A sheet that fails to build is counted closed again and
// the error goes on to the caller.
void showLanguageSheet(QWidget* context, AppState& state, std::function<void()> closed = {});

} // namespace qf
