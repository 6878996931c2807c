#pragma once
// Finds the application library beside the program, resolves its entry point and calls it once.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "engine/EngineExport.h"

namespace qf::engine {

class Engine;

class QF_ENGINE_EXPORT AppLibraryLoader
{
public:
    // Folders searched in order: the program's own folder, then "../lib" beside it.
    static QStringList candidates();

    // Loads the library and calls its entry point with the engine. Returns an empty text on success,
    // else why it failed (not found, not loadable, no entry point, entry point refused). The library
    // stays loaded for the life of the process.
    QString start(Engine& engine, const QString& libraryPath = {});

private:
    QLibrary m_library;
    bool m_started = false;
};

} // namespace qf::engine
