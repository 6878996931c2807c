#pragma once
// The user store's records of installed packs, as the install flows use them: the build stamp of
// each installed pack and the mark of a pack the user removed. The user store implements it in the
// program; tests use a small in-memory one.

#include <QHash>
#include <QString>

namespace qf {

class PackRecords
{
public:
    virtual ~PackRecords() = default;

    // File name -> recorded build stamp ("" when none was known).
    virtual QHash<QString, QString> installedBuilds() = 0;
    // Records an install of name with its build stamp and size. May throw (a store fault).
    virtual void markInstalled(const QString& name, const QString& builtAt, qint64 bytes) = 0;
    // Forgets the install record of name. May throw.
    virtual void markRemoved(const QString& name) = 0;
};

} // namespace qf
