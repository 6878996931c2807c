/*
 * One shared object without state answers the callers; a remembered place is dropped, so point()
 * stays empty.
 */
#include "platform/ResumeStore.h"

namespace qf {

ResumeStore& ResumeStore::instance()
{
    static ResumeStore store;
    return store;
}

void ResumeStore::remember(const QString& place)
{
    Q_UNUSED(place);
}

void ResumeStore::remove() {}

std::optional<QString> ResumeStore::point() const
{
    return std::nullopt;
}

} // namespace qf
