#pragma once
// The one entry for every caught error. Components report with a kind; the problem record installs
// itself as the process-wide sink at start. Before a sink is installed, reports are dropped.

#include <exception>
#include <functional>

#include <QString>

namespace qf {

// What a report is about. The record keeps it as its text (reportKindText).
enum class ReportKind
{
    Data,     // "data": stored data, files, databases and packs
    Net,      // "net": transfers and the sites
    Zone,     // "zone": the guarded zone's last resort
    Toolkit,  // "toolkit": a warning of the toolkit's message handler
    Uncaught, // "uncaught": an error that reached std::terminate
};

// "data", "net", "zone", "toolkit", "uncaught".
QString reportKindText(ReportKind kind);

// The sink gets the kind as its text; error: the error's text form; where: what the reporter was doing.
using ErrorSink =
    std::function<void(const QString& kind, const QString& error, const QString& where, const QString& stack)>;

void reportError(ReportKind kind, const QString& error, const QString& where = {}, const QString& stack = {});

// Reports an exception caught at a component boundary, of whatever type: its message, what was
// being done (place) and, standing in for the stack C++ errors lack, its type.
void reportException(const std::exception& error, const QString& place, ReportKind kind = ReportKind::Data);
// The same for a catch (...) that has no exception object to describe.
void reportUnknownException(const QString& place, ReportKind kind = ReportKind::Data);

// Process-wide; installProblemRecord sets it, tests reset it with an empty function.
void setErrorSink(ErrorSink sink);

} // namespace qf
