#pragma once
// A fixed font for the widget tests, so measured widths do not depend on the machine's defaults.

#include <QFont>

namespace qf::test {

// Loads Roboto from the font files the build carries and makes it the application font at 14 px
// (10.5 pt at 96 dpi). Returns the font.
QFont useReaderFont();

} // namespace qf::test
