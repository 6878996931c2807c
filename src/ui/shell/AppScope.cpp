#include "ui/shell/AppScope.h"

#include <stdexcept>

#include <QVBoxLayout>

#include "state/AppState.h"

namespace qf {

namespace {

const char* const kConnectedProperty = "qf_scope_connected";

} // namespace

AppScope::AppScope(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AppScope::setChild(QWidget* child)
{
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

AppScope* AppScope::scopeOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<AppScope*>(w))
            return scope;
    }
    throw std::logic_error("no application scope above this widget");
}

AppState& AppScope::of(QWidget* widget)
{
    AppScope* scope = scopeOf(widget);
    if (auto* screen = dynamic_cast<Rebuildable*>(widget); screen && !widget->property(kConnectedProperty).toBool()) {
        widget->setProperty(kConnectedProperty, true);
        connect(&scope->m_state, &AppState::changed, widget, [screen] { screen->rebuild(); });
    }
    return scope->m_state;
}

AppState& AppScope::read(QWidget* widget)
{
    return scopeOf(widget)->m_state;
}

} // namespace qf
