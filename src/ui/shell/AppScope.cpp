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

AppScope* AppScope::findScope(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<AppScope*>(w))
            return scope;
    }
    return nullptr;
}

AppScope* AppScope::scopeOf(QWidget* widget)
{
    if (AppScope* scope = findScope(widget))
        return scope;
    throw std::logic_error("no application scope above this widget");
}

void AppScope::follow(AppScope& scope, QWidget* widget)
{
    if (auto* screen = dynamic_cast<Rebuildable*>(widget); screen && !widget->property(kConnectedProperty).toBool()) {
        widget->setProperty(kConnectedProperty, true);
        connect(&scope.m_state, &AppState::changed, widget, [screen] { screen->rebuild(); });
    }
}

AppState& AppScope::of(QWidget* widget)
{
    AppScope* scope = scopeOf(widget);
    follow(*scope, widget);
    return scope->m_state;
}

AppState& AppScope::read(QWidget* widget)
{
    return scopeOf(widget)->m_state;
}

AppState* AppScope::maybeOf(QWidget* widget)
{
    AppScope* scope = findScope(widget);
    if (!scope)
        return nullptr;
    follow(*scope, widget);
    return &scope->m_state;
}

AppState* AppScope::maybeRead(QWidget* widget)
{
    AppScope* scope = findScope(widget);
    return scope ? &scope->m_state : nullptr;
}

} // namespace qf
