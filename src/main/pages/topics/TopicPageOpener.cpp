/*
 * Takes the topic page's parts out of the application state and pushes the page onto a page stack,
 * either directly or behind a gate that waits for the core data. Both ways rebuild the page once
 * here, as making it is a separate step from filling it.
 */
#include "main/pages/topics/TopicPageOpener.h"

#include "main/pages/StateOpeners.h"
#include "main/pages/shell/CoreWaitingOpener.h"
#include "state/AppState.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/start/CoreGate.h"

namespace qf {

TopicPageSources topicPageSources(AppState& state)
{
    return TopicPageSources{.texts = state,
                            .fields = state.fields(),
                            .databases = state.databases(),
                            .reading = state.reading(),
                            .packs = state.packs(),
                            .tags = state.tags(),
                            .notes = state.notes(),
                            .settings = state.settings(),
                            .openers = StateOpeners::of(state)};
}

void pushTopicPage(AppState& state, QWidget* context, const QString& name, const QString& lang, bool gated)
{
    PageStack* stack = PageStack::of(context);
    // The lookup may find nothing when `context` is itself the stack, so the cast tries that
    // before giving up.
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    if (!stack)
        return;
    // Without the gate the page is on the stack before it is filled; behind the gate it is filled
    // before it is handed over.
    if (!gated) {
        auto* page = new TopicPageScreen(topicPageSources(state), name, lang);
        stack->push(page);
        page->rebuild();
        return;
    }
    // Name and language are copied, as the gate may call the builder after this function has
    // returned; the state is held by reference and must still be there.
    auto* gate = new CoreGate(coreWaitingSourcesOf(state), true, [&state, name, lang](QWidget* parent) -> QWidget* {
        auto* page = new TopicPageScreen(topicPageSources(state), name, lang, parent);
        page->rebuild();
        return page;
    });
    stack->push(gate);
}

} // namespace qf
