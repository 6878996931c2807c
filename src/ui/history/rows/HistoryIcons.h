#pragma once
// The icon of each kind of history line: an open book for reading, the translate sign for word
// studies, a folder with lines for topics, a captioned frame for original-language chapters, a book
// with turning pages for trail spans, the magnifier for searches; and the icons of the tab's tools.

#include <QColor>
#include <QIcon>

#include "data/user/UserRecords.h"

namespace qf {

QIcon historyKindIcon(HistoryKind kind, const QColor& color, int size = 24);

// The history tab's tools: a calendar (day range), a checked list (select), a sweeping brush (clear
// all), turning arrows (start counts fresh) and a frame with caption lines (first words).
enum class HistoryTool
{
    Calendar,
    Select,
    Sweep,
    Restart,
    Words,
};
QIcon historyToolIcon(HistoryTool tool, const QColor& color, int size = 24);

} // namespace qf
