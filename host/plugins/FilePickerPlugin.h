#pragma once
// Choosing a file to open and saving bytes under a suggested name, on "quillfold/file_picker".
// Methods: open {title, maxBytes} -> {name, size, bytes}, {name, size, tooLarge} past a cap above 0,
// or null when cancelled; save {name, bytes} -> path or null.

namespace qf::engine {
class PluginRegistrar;
}

namespace qf::host {

class FilePickerPlugin
{
public:
    static void registerWith(const engine::PluginRegistrar& registrar);
};

} // namespace qf::host
