/*
 * Bundles the parts of the state a problem report draws on. The clock and the store check are
 * functions, asked at the time of the call, so the state must outlive the bundle.
 */
#include "main/pages/diagnostics/ProblemReportSources.h"

#include "state/AppState.h"

namespace qf {

ReportSources reportSources(AppState& state)
{
    return ReportSources{.settings = state.settings(),
                         .packs = state.packs(),
                         .databases = state.databases(),
                         .history = state.history(),
                         .fields = state.fields(),
                         .now = [&state] { return state.now(); },
                         .storeOpen = [&state] { return state.userStoreOpen(); }};
}

} // namespace qf
