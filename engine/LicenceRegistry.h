#pragma once
// The licences of what the program carries (fonts, data), filled at start and read by the credits.

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/EngineExport.h"

namespace qf::engine {

struct QF_ENGINE_EXPORT LicenceEntry
{
    QStringList packages; // what the licence covers, e.g. "Noto Sans Hebrew"
    QString text;
};

class QF_ENGINE_EXPORT LicenceRegistry
{
public:
    void add(const QStringList& packages, const QString& text);
    const QList<LicenceEntry>& entries() const { return m_entries; }

private:
    QList<LicenceEntry> m_entries;
};

} // namespace qf::engine
