#pragma once
// The engine services the application library receives at its entry point: the window's content
// slot, the channel registry, the asset bundle and the licence registry. The host makes one per
// window, registers its plug-ins through registrarFor(), then starts the library.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/AssetBundle.h"
#include "engine/Channels.h"
#include "engine/EngineExport.h"
#include "engine/LicenceRegistry.h"

namespace qf::engine {

class Engine;

// What a plug-in gets at registration: the channels to register its handler on and the window.
class QF_ENGINE_EXPORT PluginRegistrar
{
public:
    PluginRegistrar(Engine& engine, QString key) : m_engine(engine), m_key(std::move(key)) {}

    const QString& key() const { return m_key; }
    Channels& channels() const;
    QWidget* window() const;

private:
    Engine& m_engine;
    QString m_key;
};

class QF_ENGINE_EXPORT Engine
{
public:
    Engine(QWidget* contentSlot, QString assetsRoot);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The widget the library fills with its root element (it sets a layout or child on it).
    QWidget* contentSlot() const { return m_contentSlot; }
    Channels& channels() { return m_channels; }
    const AssetBundle& assets() const { return m_assets; }
    LicenceRegistry& licences() { return m_licences; }

    // A registrar per plug-in key; the keys asked for are kept in order.
    PluginRegistrar registrarFor(const QString& key);
    const QStringList& registeredPlugins() const { return m_plugins; }

private:
    QPointer<QWidget> m_contentSlot;
    Channels m_channels;
    AssetBundle m_assets;
    LicenceRegistry m_licences;
    QStringList m_plugins;
};

} // namespace qf::engine

// The application library's one entry point, resolved by name.
extern "C" {
using QuillfoldAppStart = int (*)(qf::engine::Engine* engine);
}
#define QF_APP_ENTRY_NAME "quillfold_app_start"
