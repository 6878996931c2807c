#pragma once
// Typing on this desktop: whether a text box has the cursor, whether the room left for the page
// while typing is short, and giving up the cursor (the on-screen keyboard's "hide" on a device
// that has one; there is none here, so no strip is shown for it).

class QWidget;

namespace qf {

// True when the focused widget is an editable text field or lies inside one.
bool textBoxHasCursor();
// A text box has the cursor and the window leaves less than 260 pixels of height.
bool typingOnShortScreen(const QWidget* widget);
// Clears the focus of the focused widget, if any.
void hideKeyboard();

} // namespace qf
