#pragma once
// The copy-format sheet opened over the application state, for the page builders.

#include "ui/reader/quote/QuoteFormatSheet.h"

class QWidget;

namespace qf {

class AppState;

// Opens the sheet; `inputs` is asked anew at every redraw.
void showQuoteFormatSheet(QWidget* context, AppState& state, QuoteInputs inputs);

} // namespace qf
