#pragma once
// Registers the host's plug-ins with the engine, in the fixed order: audio player, file picker,
// share, link opener; each exactly once.

namespace qf::engine {
class Engine;
}

namespace qf::host {

void registerGeneratedPlugins(engine::Engine& registry);

} // namespace qf::host
