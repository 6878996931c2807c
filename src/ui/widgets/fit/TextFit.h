#pragma once
// Measuring labels for the segmented choices: whether a text's unbreakable pieces fit a width, and
// whether a set of labels fits side by side as segments.

#include <cmath>
#include <limits>

#include <QFont>
#include <QString>
#include <QStringList>

namespace qf::fit {

// Font scaled by a text scale factor (1 leaves it as it is).
QFont scaledFont(const QFont& font, double textScale);

// True when no unbreakable piece of `text` is wider than `maxWidth` in the font.
bool piecesFit(const QString& text, const QFont& font, double textScale, Qt::LayoutDirection direction,
               double maxWidth);

// Lines the text takes when wrapped at word boundaries to `maxWidth`.
int wrappedLines(const QString& text, const QFont& font, double textScale, Qt::LayoutDirection direction,
                 double maxWidth);

// True when every label fits its segment: no piece wider than the room, at most 2 lines. No labels
// or an unbounded width (infinite or not a number) always fit.
bool segmentsFitBeside(const QStringList& labels, const QFont& font, double textScale, Qt::LayoutDirection direction,
                       double maxWidth);

// Lines of `text` wrapped to `width` (inside words only when a word is wider), at most `maxLines`,
// the last cut with an ellipsis when text is left over.
QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace qf::fit
