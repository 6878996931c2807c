#pragma once
// Where the pickers put their dialog and sheet: under the application scope that holds the
// caller, so that they find the state, the theme and the text scale as every screen does.

class QWidget;

namespace qf {

// The nearest application scope above `context` (or `context` itself), else its window.
QWidget* pickerHost(QWidget* context);

} // namespace qf
