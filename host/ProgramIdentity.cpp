/*
 * Derives the program's id, icon and data folder from a build-time macro, the icon theme, the
 * environment and Qt's standard paths.
 */
#include "ProgramIdentity.h"

#include <QDir>
#include <QStandardPaths>

namespace qf::host {

QString appId()
{
    return QStringLiteral(QF_APP_ID);
}

QIcon programIcon()
{
    return QIcon::fromTheme(appId(), QIcon(QStringLiteral(":/quillfold/icon.svg")));
}

QString dataRoot()
{
    // The same folder the library's storage platform opens.
    QString base = qEnvironmentVariable("QF_HOME");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A relative QF_HOME is resolved against the current folder: "data" seen from /tmp gives
    // /tmp/data/quillfold.
    return QDir(QDir(base).absolutePath()).filePath(QStringLiteral("quillfold"));
}

} // namespace qf::host
