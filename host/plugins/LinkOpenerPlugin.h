#pragma once
// Opening addresses outside the program, on "quillfold/link". Method: open {url} -> true when the
// system took it. Only http, https and mailto addresses are opened.

namespace qf::engine {
class PluginRegistrar;
}

namespace qf::host {

class LinkOpenerPlugin
{
public:
    static void registerWith(const engine::PluginRegistrar& registrar);
};

} // namespace qf::host
