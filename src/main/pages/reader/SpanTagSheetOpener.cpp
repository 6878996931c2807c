/*
 * Shows the span tag sheet as the content of a lower sheet, over the tags and texts of the
 * application state.
 */
#include "main/pages/reader/SpanTagSheetOpener.h"

#include "state/AppState.h"
#include "ui/reader/selection/SpanTagSheet.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

void showSpanTagSheet(QWidget* context, AppState& state, const QList<Span>& spans, const QString& label)
{
    showLowerSheet(
        context, state.view(), state.reading(),
        [&state, spans, label](QWidget* parent, std::function<void()>) -> QWidget* {
            // The spans and the label are the builder's own copies, so the caller's may be gone by
            // now.
            return new SpanTagSheet(state.tags(), state, spans, label, parent);
        },
        false, true);
}

} // namespace qf
