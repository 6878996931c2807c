/*
 * Swaps QF_HOME for the whole process, so nested roots must end in reverse order.
 */
#include "support/TempDataRoot.h"

#include <QDir>

namespace qf::test {

TempDataRoot::TempDataRoot()
{
    // Kept apart from the value, since qgetenv() also gives an empty array for an unset variable.
    m_hadOld = qEnvironmentVariableIsSet("QF_HOME");
    m_old = qgetenv("QF_HOME");
    qputenv("QF_HOME", m_dir.path().toUtf8());
}

TempDataRoot::~TempDataRoot()
{
    if (m_hadOld)
        qputenv("QF_HOME", m_old);
    else
        qunsetenv("QF_HOME");
}

QString TempDataRoot::root() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("quillfold"));
}

} // namespace qf::test
