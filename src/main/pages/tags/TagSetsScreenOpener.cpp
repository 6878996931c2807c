/*
 * Takes the tag sets page's parts out of the application state and pushes the page onto the stack
 * around a widget.
 */
#include "main/pages/tags/TagSetsScreenOpener.h"

#include "state/AppState.h"
#include "ui/shell/PageStack.h"

namespace qf {

TagSetsSources tagSetsSources(AppState& state)
{
    return TagSetsSources{
        .tags = state.tags(),
        .reading = state.reading(),
        .texts = state,
        .lifecycle = state.lifecycle(),
        .now = [&state] { return state.now(); },
    };
}

void pushTagSetsPage(QWidget* context, AppState& state, TagSetFiles files)
{
    PageStack* stack = PageStack::of(context);
    // Leaves before the page is made, so no page is left without an owner; `files` is then dropped
    // unused.
    if (!stack)
        return;
    stack->push(new TagSetsScreen(tagSetsSources(state), std::move(files)));
}

} // namespace qf
