/*
 * Ties the services to one content widget and hands out registrars that refer back to the engine,
 * so the engine must outlive them.
 */
#include "engine/Engine.h"

namespace qf::engine {

Channels& PluginRegistrar::channels() const
{
    return m_engine.channels();
}

QWidget* PluginRegistrar::window() const
{
    // The slot is held by a QPointer, so this turns null once the widget is destroyed.
    return m_engine.contentSlot() ? m_engine.contentSlot()->window() : nullptr;
}

Engine::Engine(QWidget* contentSlot, QString assetsRoot) : m_contentSlot(contentSlot), m_assets(std::move(assetsRoot))
{
}

PluginRegistrar Engine::registrarFor(const QString& key)
{
    m_plugins.append(key);
    return PluginRegistrar(*this, key);
}

} // namespace qf::engine
