/*
 * Appends each licence as its own entry, in call order, without merging duplicates.
 */
#include "engine/LicenceRegistry.h"

namespace qf::engine {

void LicenceRegistry::add(const QStringList& packages, const QString& text)
{
    m_entries.append(LicenceEntry{packages, text});
}

} // namespace qf::engine
