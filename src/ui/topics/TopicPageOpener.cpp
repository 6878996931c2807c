#include "ui/topics/TopicPageOpener.h"

#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/start/CoreGate.h"
#include "ui/topics/TopicPageScreen.h"

namespace qf {

void pushTopicPage(QWidget* context, const QString& name, const QString& lang, bool gated)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    AppState* state = AppScope::maybeRead(context);
    if (!stack || !state)
        return;
    auto make = [state, name, lang](QWidget* parent) -> QWidget* {
        return new TopicPageScreen(*state, name, lang, parent);
    };
    QWidget* page = gated ? new CoreGate(true, make) : make(nullptr);
    stack->push(page);
    if (auto* screen = dynamic_cast<Rebuildable*>(page))
        screen->rebuild();
}

} // namespace qf
