#pragma once
// The frame's icons, drawn as simple line figures in a given colour so that they follow the theme
// and stay sharp at any device pixel ratio.

#include <QColor>
#include <QIcon>

namespace qf {

enum class ShellIcon
{
    Book,
    BookFilled,
    Search,
    Topics,
    History,
    Label,
    LabelFilled,
    Dots,
    Translate,
    Comments,
    CommentsFilled,
    Gear,
    GearFilled,
    Link,
    Close,
    Undo,
    Filter,
    Back,
};

// The icon at `size` logical pixels.
QIcon shellIcon(ShellIcon icon, const QColor& color, int size = 24);

} // namespace qf
