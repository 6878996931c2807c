/*
 * Gathers licence entries by running the registered collectors afresh at each request, in the
 * order they were registered.
 */
#include "platform/LicenceRegistry.h"

namespace qf {

bool LicenceRegistry::addCollector(const QString& name, Collector collector)
{
    for (const auto& entry : m_collectors)
        if (entry.first == name)
            return false;
    m_collectors.emplace_back(name, std::move(collector));
    return true;
}

std::vector<LicenceEntry> LicenceRegistry::entries() const
{
    std::vector<LicenceEntry> out;
    for (const auto& [name, collector] : m_collectors) {
        // Calling an empty std::function throws, so it is skipped here; its name stays taken all
        // the same.
        if (!collector)
            continue;
        try {
            // Entries are appended only once the collector has returned, so one that throws leaves
            // nothing partial.
            std::vector<LicenceEntry> some = collector();
            out.insert(out.end(), some.begin(), some.end());
        } catch (...) {
        }
    }
    return out;
}

} // namespace qf
