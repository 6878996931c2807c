/*
 * Builds the verse page over AppState and pushes it on the page stack found from the calling
 * widget. versePageSources collects the page's parts, including a factory for its notes tab, and
 * openVersePage joins them with the state's openers.
 */
#include "main/pages/verse/VersePageOpener.h"

#include "main/pages/StateOpeners.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/AppState.h"
#include "ui/notes/NotesTab.h"
#include "ui/shell/PageStack.h"

namespace qf {

VersePageSources versePageSources(AppState& state)
{
    return VersePageSources{
        .texts = state,
        .fields = state.fields(),
        .databases = state.databases(),
        .labels = state.labels(),
        .fonts = state.fonts(),
        .reading = state.reading(),
        .history = state.history(),
        .tags = state.tags(),
        .settings = state.settings(),
        .packs = state.packs(),
        .bookmarks = state.bookmarks(),
        .start = &state.start(),
        .readingAudio = state.readingAudioStore(),
        .notesTab =
            [notes = noteSourcesOf(state)](const QString& shownLang, const Unit& shownUnit) {
                // The note sources were taken once, when the page's sources were built; each call
                // makes a new tab over them, without a parent.
                return new NotesTab(notes, shownLang, shownUnit, nullptr);
            },
    };
}

void openVersePage(QWidget* context, AppState& state, const QString& lang, const Unit& unit)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        return;
    auto* page = new VersePageScreen(versePageSources(state), StateOpeners::of(state), lang, unit);
    stack->push(page);
    page->rebuild();
}

} // namespace qf
