#include "ui/reader/bookmarks/BookmarksSheet.h"

#include <QPointer>
#include <QWidget>

#include "ui/reader/bookmarks/BookmarksList.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

void showBookmarksSheet(QWidget* context)
{
    AppState* state = AppScope::maybeRead(context);
    if (!state)
        return;
    showLowerSheet(
        context, *state,
        [state, window = QPointer<QWidget>(context->window())](QWidget* parent, std::function<void()> close) {
            auto* list = new BookmarksList(*state, true, parent);
            list->setCloseSheet(std::move(close));
            list->setSizeReference(window);
            list->rebuild();
            return list;
        },
        false);
}

} // namespace qf
