#pragma once
// The listening controls' own icons (play, pause, stop, the loading ring, notes, follow, the
// download states), drawn as line figures in a given colour like the frame's icons.

#include <QColor>
#include <QIcon>

namespace qf {

enum class AudioIcon
{
    Play,
    PlayCircle,
    Pause,
    Stop,
    Ring, // something loads
    Info,
    InfoFilled,
    MyLocation,
    Headphones,
    CheckCircle,
    CloudDownload,
    Bin,
};

// The icon at `size` logical pixels.
QIcon audioIcon(AudioIcon icon, const QColor& color, int size = 22);

} // namespace qf
