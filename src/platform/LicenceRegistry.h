#pragma once
// The licence registry that the credits page reads: collectors added by name once at start, each
// yielding licence entries (a package name and its licence text) when the page asks.

#include <functional>
#include <vector>

#include <QString>

namespace qf {

struct LicenceEntry
{
    QString package;
    QString text;

    bool operator==(const LicenceEntry&) const = default;
};

class LicenceRegistry
{
public:
    using Collector = std::function<std::vector<LicenceEntry>()>;

    // Adds a collector under a name; false (and nothing added) when the name is already there.
    bool addCollector(const QString& name, Collector collector);
    // The entries of every collector in the order they were added; a collector that throws adds none.
    std::vector<LicenceEntry> entries() const;

private:
    std::vector<std::pair<QString, Collector>> m_collectors;
};

} // namespace qf
