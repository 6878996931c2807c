/*
 * Bundles what the Library screen works with and opens the Bible info dialog. The library and the
 * audio store are functions, so they are fetched from the state when asked for, not while the
 * bundle is built. All the functions capture the state by reference, so it must outlive them.
 */
#include "main/pages/library/LibraryScreenOpener.h"

#include "data/audio/reading/IoReadingAudioStore.h"
#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "ui/audio/ReadingAudioSection.h"

namespace qf {

LibraryScreenSources libraryScreenSources(AppState& state)
{
    return LibraryScreenSources{
        .packs = state.packs(),
        .reading = state.reading(),
        .settings = state.settings(),
        .chores = state.chores(),
        .databases = state.databases(),
        .labels = state.labels(),
        .platform = state.platform(),
        .userData = state.userData(),
        .readingDownloads = state.readingDownloads(),
        .texts = state,
        .fields = state.fields(),
        .openers = StateOpeners::of(state),
        .library = [&state] { return state.library(); },
        .audioStore = [&state]() -> IoAudioStore& { return state.audioStore(); },
        .downloadBooks =
            [&state](Messenger* messenger, const QStringList& items) {
                return downloadReadingBooks(state, state.fields(), state.readingDownloads(), state.readingAudioStore(),
                                            messenger, items);
            },
        .followStart =
            [&state](QObject* receiver, std::function<void()> changed) {
                // The receiver is the context of the connection, so the callback stops when the
                // receiver is destroyed and can't reach a dead widget.
                QObject::connect(&state.start(), &StartSequence::startChanged, receiver, std::move(changed));
            },
    };
}

void showBibleInfo(QWidget* context, AppState& state, const QString& lang, const QString& title)
{
    // Five arguments pick the overload that takes the databases and the texts; this is no call to
    // itself.
    showBibleInfo(context, state.databases(), state, lang, title);
}

} // namespace qf
