#pragma once
// The one entry for every caught error. Components call reportError; the problem record installs
// itself as the process-wide sink at start. Before a sink is installed, reports are dropped.

#include <functional>

#include <QString>

namespace qf {

// kind: "data", "net", "zone", ...; error: the error's text form; where: what the reporter was doing.
using ErrorSink =
    std::function<void(const QString& kind, const QString& error, const QString& where, const QString& stack)>;

void reportError(const QString& kind, const QString& error, const QString& where = {}, const QString& stack = {});

// Process-wide; installProblemRecord sets it, tests reset it with an empty function.
void setErrorSink(ErrorSink sink);

} // namespace qf
