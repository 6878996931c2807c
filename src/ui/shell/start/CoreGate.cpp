/*
 * Switches a stacked layout between a waiting widget and a page made by a callback, deciding again
 * on each packsChanged signal. The page stays in the stack once built, so if the core closes later
 * the waiting widget covers it and the same page comes back afterwards.
 */
#include "ui/shell/start/CoreGate.h"

#include <QStackedLayout>

#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "ui/shell/start/CoreWaiting.h"

using namespace Qt::StringLiterals;

namespace qf {

CoreGate::CoreGate(const CoreWaitingSources& sources, bool withBar, PageBuilder builder, QWidget* parent)
    : QWidget(parent), m_databases(sources.databases), m_stack(new QStackedLayout(this)),
      m_waiting(new CoreWaiting(sources, withBar, this)), m_builder(std::move(builder))
{
    setObjectName(u"core-gate"_s);
    m_stack->addWidget(m_waiting);
    connect(&sources.packs, &Packs::packsChanged, this, &CoreGate::follow);
    follow();
}

void CoreGate::follow()
{
    if (!m_databases.core()) {
        m_stack->setCurrentWidget(m_waiting);
        return;
    }
    if (!m_page) {
        m_page = m_builder ? m_builder(this) : nullptr;
        // An empty builder, or one that returns null, yields a blank widget, so m_page is set and
        // the builder is not asked again.
        if (!m_page)
            m_page = new QWidget(this);
        m_stack->addWidget(m_page);
    }
    m_stack->setCurrentWidget(m_page);
}

} // namespace qf
