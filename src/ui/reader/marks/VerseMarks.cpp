/*
 * Turns verse marks into text spans, tag symbols first in their stored order and the comment count
 * last.
 */
#include "ui/reader/marks/VerseMarks.h"

using namespace Qt::StringLiterals;

namespace qf {

QList<VerseTextSpan> verseMarkSpans(const VerseMarks& marks, const QColor& commentColor)
{
    constexpr double dot = 0.6;
    QList<VerseTextSpan> spans;
    for (qsizetype i = 0; i < marks.colors.size(); ++i) {
        VerseTextSpan span;
        span.role = SpanRole::Mark;
        // An index past the end of `stars` counts as a plain dot: two colours with stars {true}
        // give a star of size 1.02 (1.7 × 0.6), then a dot of 0.6.
        const bool star = i < marks.stars.size() && marks.stars.at(i);
        span.text = star ? u"\u2605 "_s : u"\u25CF "_s;
        span.size = star ? 1.7 * dot : dot;
        span.color = marks.colors.at(i);
        spans.append(span);
    }
    if (marks.comments > 0) {
        VerseTextSpan span;
        span.role = SpanRole::Comments;
        span.text = u"\U0001F4AC"_s + QString::number(marks.comments) + u' ';
        span.size = dot;
        span.color = commentColor;
        spans.append(span);
    }
    return spans;
}

} // namespace qf
