#pragma once
// The resume point of the reading screen. This desktop keeps none: every call does nothing.
// Process-wide: ResumeStore::instance().

#include <optional>

#include <QString>

namespace qf {

class ResumeStore
{
public:
    static ResumeStore& instance();

    // Does nothing here.
    void remember(const QString& place);
    // Does nothing here.
    void remove();
    // Always nothing here.
    std::optional<QString> point() const;
};

} // namespace qf
