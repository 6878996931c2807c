/*
 * Shows the copy-format sheet as the content of a lower sheet, over the settings and texts of the
 * application state.
 */
#include "main/pages/reader/QuoteFormatSheetOpener.h"

#include "state/AppState.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

void showQuoteFormatSheet(QWidget* context, AppState& state, QuoteInputs inputs)
{
    showLowerSheet(
        context, state.view(), state.reading(),
        [&state, inputs](QWidget* parent, std::function<void()> close) -> QWidget* {
            // `inputs` is copied from the builder, while `close` is moved on to its one user.
            return new QuoteFormatSheet(state.settings(), state, inputs, std::move(close), parent);
        },
        false, true);
}

} // namespace qf
