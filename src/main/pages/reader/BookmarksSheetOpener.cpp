/*
 * Takes the bookmarks list's parts out of the application state and shows the list in a lower
 * sheet, which gets a builder to make its content.
 */
#include "main/pages/reader/BookmarksSheetOpener.h"

#include <QPointer>
#include <QWidget>

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

BookmarksListSources bookmarksListSources(AppState& state)
{
    return {
        .bookmarks = state.bookmarks(),
        .reading = state.reading(),
        .packs = state.packs(),
        .settings = state.settings(),
        .databases = state.databases(),
        .fields = state.fields(),
        .texts = state,
        .openers = StateOpeners::of(state),
    };
}

void showBookmarksSheet(QWidget* context, AppState& state)
{
    // The builder keeps a plain pointer to the state, which has to outlive it; the window is held
    // by a QPointer, which turns null if the window goes first.
    AppState* shown = &state;
    showLowerSheet(
        context, state.view(), state.reading(),
        [shown, window = QPointer<QWidget>(context->window())](QWidget* parent, std::function<void()> close) {
            auto* list = new BookmarksList(bookmarksListSources(*shown), true, parent);
            // The close callback and the size reference are set before the first rebuild, so that
            // it already has both.
            list->setCloseSheet(std::move(close));
            list->setSizeReference(window);
            list->rebuild();
            return list;
        },
        false);
}

} // namespace qf
