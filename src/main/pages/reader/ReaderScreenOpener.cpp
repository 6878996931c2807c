/*
 * Assembles what the reader needs from the application state: its parts directly, and callbacks
 * for what has to be asked or built later. The callbacks reach the state through a pointer, so the
 * state must outlive the reader that holds them.
 */
#include "main/pages/reader/ReaderScreenOpener.h"

#include "main/pages/audio/ReaderListenSourcesOf.h"
#include "main/pages/history/HistoryNavOpeners.h"
#include "state/AppState.h"
#include "ui/audio/listen/ReaderListen.h"

namespace qf {

ReaderSources readerSourcesOf(AppState& state)
{
    // The callbacks copy this pointer, as they run after this function has returned.
    AppState* app = &state;
    return {
        .reading = state.reading(),
        .history = state.history(),
        .bookmarks = state.bookmarks(),
        .tags = state.tags(),
        .notes = state.notes(),
        .view = state.view(),
        .settings = state.settings(),
        .packs = state.packs(),
        .start = state.start(),
        .databases = state.databases(),
        .fonts = state.fonts(),
        .fields = state.fields(),
        .texts = state,
        .ready = [app] { return app->ready(); },
        .storeOpen = [app] { return app->userStoreOpen(); },
        .historyArrows = [app](QWidget* parent, const ArrowOptions& options) -> QWidget* {
            // Inside the lambda this names the free function, not the field being filled.
            return historyArrows(parent, *app, options);
        },
        .listen =
            [app](VerseAudio& audio, PositionedList* list, ReaderListen::Hooks hooks, QObject* parent) {
                // The listening parts are taken from the state at each call, and the new object is
                // handed `parent`.
                return new ReaderListen(readerListenSourcesOf(*app), audio, list, std::move(hooks), parent);
            },
    };
}

} // namespace qf
