#pragma once
// The quote formatter's small HTML read back into styled runs of plain text, so that a preview can
// draw it without a rich-text engine: every text comes out unescaped and is never markup.

#include <QList>
#include <QString>

namespace qf {

struct QuoteHtmlSpan
{
    QString text;
    bool italic = false; // a supplied word
    bool red = false;    // words of Jesus
    bool muted = false;  // the reference line

    friend bool operator==(const QuoteHtmlSpan&, const QuoteHtmlSpan&) = default;
};

// Knows the formatter's tags (p, br, i, span); any other tag, or a "<" without its ">", is kept as
// text. Paragraphs after the first begin with "\n". Empty texts are skipped.
QList<QuoteHtmlSpan> quoteHtmlSpans(const QString& html);

} // namespace qf
