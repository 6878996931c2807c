/*
 * Wraps event delivery in a try block and sends what escapes to one replaceable handler, or to the
 * console while none is set. notify() passes through guarded(), which turns an exception into a
 * plain false.
 */
#include "engine/GuardedApplication.h"

#include <exception>
#include <typeinfo>

#include <QDebug>

namespace qf::engine {

namespace {

ZoneHandler& zoneHandler()
{
    // Built on first use, so a handler can be set before the application object exists.
    static ZoneHandler handler;
    return handler;
}

void toZone(const QString& error, const QString& stack)
{
    if (zoneHandler())
        zoneHandler()(error, stack);
    else
        qWarning().noquote() << "Uncaught error:" << error << '\n' << stack;
}

} // namespace

void setZoneHandler(ZoneHandler handler)
{
    zoneHandler() = std::move(handler);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return guarded(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::guarded(QObject* receiver, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        // typeid on the reference names the type actually thrown, not std::exception, spelled as
        // the implementation gives it.
        toZone(QString::fromUtf8(error.what()),
               QString::fromUtf8(typeid(error).name()) + QStringLiteral(" in an event for ") +
                   QString::fromUtf8(receiver ? receiver->metaObject()->className() : "nothing"));
    } catch (...) {
        toZone(QStringLiteral("unknown error"), {});
    }
    return false;
}

} // namespace qf::engine
