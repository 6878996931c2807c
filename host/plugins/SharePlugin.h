#pragma once
// Sharing text on "quillfold/share". This desktop has no system share sheet, so a small dialog
// shows the text with a button that copies it. Method: share {text, subject} -> "copied" or
// "dismissed".

namespace qf::engine {
class PluginRegistrar;
}

namespace qf::host {

class SharePlugin
{
public:
    static void registerWith(const engine::PluginRegistrar& registrar);
};

} // namespace qf::host
