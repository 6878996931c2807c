/*
 * Turns a library file into one call of its entry point, reporting each failure as text and
 * success as an empty string. A given path is used as it is; without one, the first candidate that
 * exists is taken.
 */
#include "engine/AppLibraryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "engine/Engine.h"

namespace qf::engine {

QStringList AppLibraryLoader::candidates()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(QStringLiteral("libquillfold-app.so")),
            programDir.filePath(QStringLiteral("../lib/libquillfold-app.so"))};
}

QString AppLibraryLoader::start(Engine& engine, const QString& libraryPath)
{
    if (m_started)
        return QStringLiteral("the application library is already started");
    QString path = libraryPath;
    if (path.isEmpty()) {
        for (const QString& candidate : candidates()) {
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    if (path.isEmpty())
        return QStringLiteral("the application library was not found beside the program");
    m_library.setFileName(path);
    if (!m_library.load())
        return QStringLiteral("the application library could not be loaded: ") + m_library.errorString();
    auto entry = reinterpret_cast<QuillfoldAppStart>(m_library.resolve(QF_APP_ENTRY_NAME));
    if (!entry)
        return QStringLiteral("the application library has no entry point");
    // Set before the call, so a start that the library refused also bars a second one, while a
    // failure to find, load or resolve leaves start() free to be tried again.
    m_started = true;
    const int code = entry(&engine);
    if (code != 0)
        return QStringLiteral("the application library refused to start (%1)").arg(code);
    return {};
}

} // namespace qf::engine
