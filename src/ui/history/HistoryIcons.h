#pragma once
// The icon of each kind of history line: an open book for reading, the translate sign for word
// studies, a folder with lines for topics, a captioned frame for original-language chapters, a book
// with turning pages for trail spans, the magnifier for searches.

#include <QColor>
#include <QIcon>

#include "data/user/UserRecords.h"

namespace qf {

QIcon historyKindIcon(HistoryKind kind, const QColor& color, int size = 24);

} // namespace qf
