#pragma once
// The icons the place pickers need beyond the frame's own, drawn as line figures in a colour so
// that they follow the theme.

#include <QColor>
#include <QIcon>

namespace qf {

enum class PickerIcon
{
    Back,
    Tiles,
    List,
    Download,
};

// The icon at `size` logical pixels.
QIcon pickerIcon(PickerIcon icon, const QColor& color, int size = 24);

} // namespace qf
