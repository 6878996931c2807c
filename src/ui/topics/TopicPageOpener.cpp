#include "ui/topics/TopicPageOpener.h"

#include "ui/shell/NotBuiltPage.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/start/CoreGate.h"

using namespace Qt::StringLiterals;

namespace qf {

void pushTopicPage(QWidget* context, const QString& name, const QString& lang, bool gated)
{
    Q_UNUSED(name)
    Q_UNUSED(lang)
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    if (!stack)
        return;
    // The topic page is built next; until then it says so.
    auto make = [](QWidget* parent) -> QWidget* { return new NotBuiltPage(u"app.topics"_s, parent); };
    QWidget* page = gated ? new CoreGate(true, make) : make(nullptr);
    stack->push(page);
    if (auto* screen = dynamic_cast<Rebuildable*>(page))
        screen->rebuild();
}

} // namespace qf
