#pragma once
// The icons of the bookmark bar and the bookmarks list that the reader's set lacks.

#include <QColor>
#include <QIcon>

namespace qf {

enum class BookmarkIcon
{
    Add,
    List,
    Rename,
    Delete,
};

// The icon at `size` logical pixels.
QIcon bookmarkIcon(BookmarkIcon icon, const QColor& color, int size = 24);

} // namespace qf
