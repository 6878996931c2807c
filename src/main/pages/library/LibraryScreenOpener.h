#pragma once
// The Library's parts and its Bible info dialog taken out of the application state, for the page
// builders.

#include "ui/library/LibraryScreen.h"

namespace qf {

class AppState;

// The packs, downloads, stores, texts and openers of the program, and its start to follow.
LibraryScreenSources libraryScreenSources(AppState& state);
// The "About this Bible" dialog over the program's editions and texts.
void showBibleInfo(QWidget* context, AppState& state, const QString& lang, const QString& title);

} // namespace qf
