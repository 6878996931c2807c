#pragma once
// A temporary folder for one test: nothing is written outside it, nothing is left behind.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qf::test {

class TempDir
{
public:
    TempDir();

    QString path() const { return m_dir.path(); }
    // Full path of a file or folder inside the temporary folder.
    QString path(const QString& name) const;
    // Writes bytes to a file inside, creating folders on the way; returns its full path.
    QString write(const QString& name, const QByteArray& bytes) const;
    // Whole content of a file inside (empty when missing).
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace qf::test
