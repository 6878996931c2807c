/*
 * Gives each plug-in a registrar made for its own key and lets it register itself. The engine
 * appends every key asked for, so the call order is what registeredPlugins() reports, and a second
 * run would list the keys twice.
 */
#include "GeneratedPlugins.h"

#include "engine/Engine.h"
#include "plugins/AudioPlayerPlugin.h"
#include "plugins/FilePickerPlugin.h"
#include "plugins/LinkOpenerPlugin.h"
#include "plugins/SharePlugin.h"

namespace qf::host {

void registerGeneratedPlugins(engine::Engine& registry)
{
    AudioPlayerPlugin::registerWith(registry.registrarFor(QStringLiteral("AudioPlayerPlugin")));
    FilePickerPlugin::registerWith(registry.registrarFor(QStringLiteral("FilePickerPlugin")));
    SharePlugin::registerWith(registry.registrarFor(QStringLiteral("SharePlugin")));
    LinkOpenerPlugin::registerWith(registry.registrarFor(QStringLiteral("LinkOpenerPlugin")));
}

} // namespace qf::host
