#pragma once
// Calls at a component boundary whose failures are reported rather than passed on: whatever they
// throw is reported under `where` (as ReportKind::Data) and never reaches the event loop.

#include <exception>
#include <type_traits>
#include <utility>

#include <QString>

#include "platform/ErrorReport.h"

namespace qf {

// Runs `call`; true when it ran through, false once what it threw was reported.
template <typename Call> bool guarded(const QString& where, Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& error) {
        reportException(error, where);
    } catch (...) {
        reportUnknownException(where);
    }
    return false;
}

// The value form: what `call` gives, or `fallback` once what it threw was reported.
template <typename Call, typename Value = std::invoke_result_t<Call>>
Value guardedOr(const QString& where, Call&& call, Value fallback = Value())
{
    try {
        return std::forward<Call>(call)();
    } catch (const std::exception& error) {
        reportException(error, where);
    } catch (...) {
        reportUnknownException(where);
    }
    return fallback;
}

} // namespace qf
