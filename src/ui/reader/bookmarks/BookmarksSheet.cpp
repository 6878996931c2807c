/*
 * Fills a lower sheet with a bookmarks list, giving it the sheet's close function and the window
 * it was opened from.
 */
#include "ui/reader/bookmarks/BookmarksSheet.h"

#include <QPointer>
#include <QWidget>

#include "state/AppState.h"
#include "ui/reader/bookmarks/BookmarksList.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

void showBookmarksSheet(QWidget* context, AppState& state)
{
    AppState* shown = &state;
    showLowerSheet(
        context, state.view(), state.reading(),
        [shown, window = QPointer<QWidget>(context->window())](QWidget* parent, std::function<void()> close) {
            auto* list = new BookmarksList(*shown, true, parent);
            list->setCloseSheet(std::move(close));
            list->setSizeReference(window);
            // The first build comes last, once the list has its close function and size reference.
            list->rebuild();
            return list;
        },
        false);
}

} // namespace qf
