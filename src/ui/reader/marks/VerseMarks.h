#pragma once
// The marks after a verse number as data: one dot per tag entry covering the verses (a gold star
// for the star tag), and the count of community comments; and the spans that draw them in lines
// of verses outside the reader.

#include <QColor>
#include <QList>

#include "ui/reader/text/VerseSpans.h"

namespace qf {

struct VerseMarks
{
    QList<QColor> colors; // one per distinct tag entry, in the order found
    QList<bool> stars;    // entry i belongs to the star tag
    int comments = 0;

    friend bool operator==(const VerseMarks&, const VerseMarks&) = default;
};

// "★ " (1.7 times a dot's size) or "● " per entry, then the comment bubble and count when there
// are comments; nothing at all for no marks. Sizes are relative to `fontSize`'s text.
QList<VerseTextSpan> verseMarkSpans(const VerseMarks& marks, const QColor& commentColor);

} // namespace qf
