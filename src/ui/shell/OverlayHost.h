#pragma once
// Where sheets, pickers and windows of their own are put: under the application scope that holds
// the caller, so that they take the theme and the text scale as every screen does. The program's
// window around the scope has neither.

class QWidget;

namespace qf {

// The nearest application scope above `context` (or `context` itself), else its window.
QWidget* overlayHost(QWidget* context);

} // namespace qf
