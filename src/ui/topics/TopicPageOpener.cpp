/*
 * Finds the page stack around the context, or takes the context itself when it is the stack, and
 * pushes the topic page directly or inside a gate.
 */
#include "ui/topics/TopicPageOpener.h"

#include "ui/shell/PageStack.h"
#include "ui/shell/start/CoreGate.h"
#include "ui/topics/TopicPageScreen.h"

namespace qf {

void pushTopicPage(AppState& state, QWidget* context, const QString& name, const QString& lang, bool gated)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    if (!stack)
        return;
    if (!gated) {
        auto* page = new TopicPageScreen(state, name, lang);
        stack->push(page);
        // After the push, because the bar looks for the stack to decide on its Back button.
        page->rebuild();
        return;
    }
    auto* gate = new CoreGate(state, true, [&state, name, lang](QWidget* parent) -> QWidget* {
        auto* page = new TopicPageScreen(state, name, lang, parent);
        page->rebuild();
        return page;
    });
    stack->push(gate);
}

} // namespace qf
