/*
 * Resolves names against a QTemporaryDir and reads or writes whole files there; path() turns each
 * name into a full path.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qf::test {

TempDir::TempDir()
{
    m_dir.setAutoRemove(true);
}

QString TempDir::path(const QString& name) const
{
    // Names must be relative, as filePath() returns an absolute one unchanged.
    return QDir(m_dir.path()).filePath(name);
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString full = path(name);
    // Opening a file creates no folders, so parents come first.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return full;
}

QByteArray TempDir::read(const QString& name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempDir::exists(const QString& name) const
{
    return QFileInfo::exists(path(name));
}

} // namespace qf::test
