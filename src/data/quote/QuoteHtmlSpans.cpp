/*
 * Walks the HTML from one "<" to the next, turning known tags into style flags and the text
 * between them into spans that carry the flags in force at that moment. Line breaks and later
 * paragraph starts become spans of their own. The flags are plain switches, not a stack, so with
 * nested italics the first closing tag already ends the style.
 */
#include "data/quote/QuoteHtmlSpans.h"

namespace qf {

namespace {

QString unescaped(QString text)
{
    // "&amp;" last, so that an escaped "&lt;" stays "&lt;".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

QList<QuoteHtmlSpan> quoteHtmlSpans(const QString& html)
{
    QList<QuoteHtmlSpan> spans;
    bool italic = false;
    bool red = false;
    bool muted = false;
    int paragraphs = 0;
    const auto add = [&](const QString& text, bool raw) {
        if (text.isEmpty())
            return;
        spans.append({raw ? text : unescaped(text), italic, red, muted});
    };
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        if (open < 0) {
            add(html.mid(at), false);
            break;
        }
        add(html.mid(at, open - at), false);
        const qsizetype close = html.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            add(html.mid(open), false);
            break;
        }
        const QString tag = html.mid(open + 1, close - open - 1);
        if (tag == QLatin1String("i")) {
            italic = true;
        } else if (tag == QLatin1String("/i")) {
            italic = false;
        } else if (tag.startsWith(QLatin1String("span"))) {
            red = true;
        } else if (tag == QLatin1String("/span")) {
            red = false;
        } else if (tag == QLatin1String("br")) {
            add(QStringLiteral("\n"), true);
        } else if (tag.startsWith(QLatin1Char('p'))) {
            // The line feed is added before muted is set, so a coloured reference paragraph after
            // a closed one starts with an unmuted "\n" span followed by its muted text. Two
            // paragraphs "a" and "b" give "a", "\n", "b".
            if (paragraphs > 0)
                add(QStringLiteral("\n"), true);
            if (tag.contains(QLatin1String("color")))
                muted = true;
            ++paragraphs;
        } else if (tag == QLatin1String("/p")) {
            muted = false;
        } else {
            add(html.mid(open, close - open + 1), false);
        }
        at = close + 1;
    }
    return spans;
}

} // namespace qf
