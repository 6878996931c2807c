#pragma once
// The verse list's parts taken out of the program's state, for the page builders.

#include "ui/verse/VerseListScreen.h"

namespace qf {

class AppState;

// The list's editions, texts and packs over the state; its rows preview through the state's openers.
VerseListSources verseListSourcesOf(AppState& state);

} // namespace qf
