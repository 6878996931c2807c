#pragma once
// Sliders and drop-downs take the mouse wheel as a change of their value. On a long page that the
// reader scrolls with the wheel, a control that passes under the pointer would take the wheel and
// change its value (the text size, the reading language) instead of the page moving on.

class QWidget;

namespace qf {

// From now on `control` takes the wheel only while it has the focus (a click or Tab gives it);
// otherwise the wheel goes on to the page around it.
void wheelOnlyWhenFocused(QWidget* control);

} // namespace qf
