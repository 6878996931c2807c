#pragma once
// The icons of the selection bar and the copy-format sheet that the frame and the reader do not
// have: copy, share, run on (unfold) and the format switches (tune).

#include <QColor>
#include <QIcon>

namespace qf {

enum class SelectIcon
{
    Copy,
    Share,
    Unfold,
    Tune,
};

// The icon at `size` logical pixels.
QIcon selectIcon(SelectIcon icon, const QColor& color, int size = 24);

} // namespace qf
