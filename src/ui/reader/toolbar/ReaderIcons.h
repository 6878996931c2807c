#pragma once
// The reader's own icons (toolbar tools, the bookmark button, the reading-mode toggle, the tip and
// the favourite star), drawn as line figures in a given colour like the frame's icons.

#include <QColor>
#include <QIcon>

namespace qf {

enum class ReaderIcon
{
    Back,
    Forward,
    Subtitles,
    Headphones,
    BookmarkAdd,
    Bookmark,
    BookmarkFilled,
    Review,
    Help,
    OpenBook,
    OpenInFull,
    CloseFullscreen,
    Touch,
    Star,
    StarFilled,
};

// The icon at `size` logical pixels.
QIcon readerIcon(ReaderIcon icon, const QColor& color, int size = 24);

} // namespace qf
