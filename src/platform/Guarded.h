#pragma once
// Calls at a component boundary whose failures are reported rather than passed on.

#include <exception>

#include <QString>

#include "platform/ErrorReport.h"

namespace qf {

// Runs `call`: an exception it throws is reported under `where` as "data", never passed on into
// the event loop.
template <typename Call> void guarded(const QString& where, Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        reportException(error, where);
    }
}

} // namespace qf
