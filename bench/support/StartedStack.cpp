/*
 * Puts a page stack into a shown scope on a started state, and lets a benchmark bring it back to
 * its first page and paint it into an image.
 */
#include "support/StartedStack.h"

#include <QCoreApplication>

#include "state/packs/DatabaseKeeper.h"

using namespace Qt::StringLiterals;

namespace qf::bench {

bool StartedStack::start(const QString& packs, QSize size)
{
    if (!copyPacks(packs, {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s}))
        return false;
    if (!startState() || !state->databases().core())
        return false;
    scope = std::make_unique<AppScope>();
    first = new QWidget;
    stack = new PageStack(first);
    scope->setChild(stack);
    scope->resize(size);
    scope->show();
    frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return true;
}

void StartedStack::settle()
{
    while (stack->canPop())
        stack->pop();
    // processEvents() leaves deferred deletes alone, so objects waiting on deleteLater() are
    // destroyed by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void StartedStack::paint()
{
    // The image keeps the last paint, which would show through wherever the scope paints nothing.
    frame.fill(Qt::white);
    scope->render(&frame);
}

} // namespace qf::bench
