#pragma once
// The one entry for every caught error. Components call reportError; the problem record installs
// itself as the process-wide sink at start. Before a sink is installed, reports are dropped.

#include <exception>
#include <functional>

#include <QString>

namespace qf {

// kind: "data", "net", "zone", ...; error: the error's text form; where: what the reporter was doing.
using ErrorSink =
    std::function<void(const QString& kind, const QString& error, const QString& where, const QString& stack)>;

void reportError(const QString& kind, const QString& error, const QString& where = {}, const QString& stack = {});

// Reports an exception caught at a component boundary: its message, what was being done (place)
// and, standing in for the stack C++ errors lack, its type.
void reportException(const std::exception& error, const QString& place, const QString& kind = QStringLiteral("data"));
// The same for a catch (...) that has no exception object to describe.
void reportUnknownException(const QString& place, const QString& kind = QStringLiteral("data"));

// Process-wide; installProblemRecord sets it, tests reset it with an empty function.
void setErrorSink(ErrorSink sink);

} // namespace qf
