#pragma once
// A font sized against the parent's that stays so: a widget whose font size was set by hand no
// longer follows its parent's font, so a smaller hint or a larger heading would keep its size when
// the reader changes the text size, or when it was made before it joined the window.

class QWidget;

namespace qf {

// Gives `widget` its parent's font size times `scale` (the application font's while it has no
// parent) and keeps it so through every later change of the parent's font or of the parent itself.
// Weight and the other attributes of the widget's own font stay. A second call changes the scale.
void followParentFont(QWidget* widget, double scale);
// For a tree built from fonts sized by hand: every widget below `top` whose font was set keeps
// the share of its parent's size it has now.
void followParentFontsBelow(QWidget* top);

} // namespace qf
