#include "ui/shell/start/CoreGate.h"

#include <QStackedLayout>

#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/shell/start/CoreWaiting.h"

using namespace Qt::StringLiterals;

namespace qf {

CoreGate::CoreGate(bool withBar, PageBuilder builder, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_waiting(new CoreWaiting(withBar, this)),
      m_builder(std::move(builder))
{
    setObjectName(u"core-gate"_s);
    m_stack->addWidget(m_waiting);
}

void CoreGate::rebuild()
{
    const AppState& state = AppScope::of(this);
    if (!state.databases().core()) {
        m_waiting->rebuild();
        m_stack->setCurrentWidget(m_waiting);
        return;
    }
    if (!m_page) {
        m_page = m_builder ? m_builder(this) : nullptr;
        if (!m_page)
            m_page = new QWidget(this);
        m_stack->addWidget(m_page);
        if (auto* screen = dynamic_cast<Rebuildable*>(m_page))
            screen->rebuild();
    }
    m_stack->setCurrentWidget(m_page);
}

} // namespace qf
