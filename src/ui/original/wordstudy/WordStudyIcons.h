#pragma once
// The word study's own icons (clip buttons, the verse list, the credits and feedback buttons, the
// opening chevrons), drawn as line figures in a given colour like the frame's icons.

#include <QColor>
#include <QIcon>

namespace qf {

enum class WordStudyIcon
{
    Speaker,
    SpeakerOff,
    Stop,
    List,
    Info,
    InfoFilled,
    Feedback,
    Help,
    Plus,
    ChevronDown,
    ChevronUp,
    ChevronEnd,
};

// The icon at `size` logical pixels.
QIcon wordStudyIcon(WordStudyIcon icon, const QColor& color, int size = 20);

} // namespace qf
