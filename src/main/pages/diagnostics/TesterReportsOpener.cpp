/*
 * Builds the reports page over the gathered report sources and pushes it on the context's stack.
 * Without a stack nothing is gathered or built.
 */
#include "main/pages/diagnostics/TesterReportsOpener.h"

#include "main/pages/diagnostics/ProblemReportSources.h"
#include "state/AppState.h"
#include "ui/diagnostics/TesterReportsScreen.h"
#include "ui/shell/PageStack.h"

namespace qf {

void openProblemReports(QWidget* context, AppState& state)
{
    if (PageStack* stack = PageStack::of(context))
        stack->push(new TesterReportsScreen(reportSources(state), state.settings(), state));
}

} // namespace qf
