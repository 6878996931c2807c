#pragma once
// The reader's listener's parts taken out of the application state, for the page builders.

#include "ui/audio/listen/ReaderListen.h"

namespace qf {

class AppState;

// The texts, the mirrored settings, the open packs, the reading-audio store, the program's openers
// and where the reader is now.
ReaderListenSources readerListenSourcesOf(AppState& state);

} // namespace qf
