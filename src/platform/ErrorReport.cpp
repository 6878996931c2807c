#include "platform/ErrorReport.h"

#include "platform/CaughtError.h"

namespace qf {

namespace {

ErrorSink& sink()
{
    // Never destroyed: errors may still be reported while statics are torn down at exit.
    static auto* installed = new ErrorSink();
    return *installed;
}

} // namespace

void reportError(const QString& kind, const QString& error, const QString& where, const QString& stack)
{
    if (sink())
        sink()(kind, error, where, stack);
}

void reportException(const std::exception& error, const QString& place, const QString& kind)
{
    reportError(kind, caughtText(error), place, caughtType(error));
}

void reportUnknownException(const QString& place, const QString& kind)
{
    reportError(kind, QStringLiteral("unknown error"), place);
}

void setErrorSink(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

} // namespace qf
