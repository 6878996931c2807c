/*
 * Passes reports of errors to one process-wide function. The two exception forms reduce what was
 * caught to strings and go through reportError, which turns the kind into its text and calls the
 * sink if there is one.
 */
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

QString reportKindText(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Data:
        return QStringLiteral("data");
    case ReportKind::Net:
        return QStringLiteral("net");
    case ReportKind::Zone:
        return QStringLiteral("zone");
    case ReportKind::Toolkit:
        return QStringLiteral("toolkit");
    case ReportKind::Uncaught:
        // Shares the return below the switch, so a value outside the enum also reads as
        // "uncaught".
        break;
    }
    return QStringLiteral("uncaught");
}

void reportError(ReportKind kind, const QString& error, const QString& where, const QString& stack)
{
    // Calling an empty std::function would throw, so a report without a sink ends here.
    if (sink())
        sink()(reportKindText(kind), error, where, stack);
}

void reportException(const std::exception& error, const QString& place, ReportKind kind)
{
    reportError(kind, caughtText(error), place, caughtType(error));
}

void reportUnknownException(const QString& place, ReportKind kind)
{
    reportError(kind, QStringLiteral("unknown error"), place);
}

void setErrorSink(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

} // namespace qf
