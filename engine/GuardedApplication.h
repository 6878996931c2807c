#pragma once
// The application object of the host with the guarded zone's last net: an error thrown out of an
// event handler is caught in notify() and handed to the zone handler the application library sets,
// instead of ending the process.

#include <functional>

#include <QApplication>
#include <QString>

#include "engine/EngineExport.h"

namespace qf::engine {

// Receives the error's text and what is known of where it came from.
using ZoneHandler = std::function<void(const QString& error, const QString& stack)>;

// Process-wide; the application library sets it at its entry point. Without one, errors are
// printed to the console.
QF_ENGINE_EXPORT void setZoneHandler(ZoneHandler handler);

class QF_ENGINE_EXPORT GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    // Delivers the event; a thrown error goes to the zone handler and the event counts as unhandled.
    bool notify(QObject* receiver, QEvent* event) override;

    // The guard notify() puts around a delivery: its answer, or false after handing what it threw
    // to the zone handler.
    static bool guarded(QObject* receiver, const std::function<bool()>& deliver);
};

} // namespace qf::engine
