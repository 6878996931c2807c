/*
 * Checks the reader that turns the quote formatter's HTML back into a list of styled text spans.
 * The first test gives it hand-written markup, the second runs real output of quoteHtml through
 * it, so the two sides must agree on tags and escaping.
 */
#include "data/quote/QuoteHtmlSpans.h"

#include <gtest/gtest.h>

#include "data/quote/Quote.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

QString joined(const QList<QuoteHtmlSpan>& spans)
{
    QString text;
    for (const QuoteHtmlSpan& span : spans)
        text += span.text;
    return text;
}

} // namespace

TEST(QuoteHtmlSpans, ReadsTheFormattersTagsAndKeepsOthersAsText)
{
    struct Case
    {
        const char* name;
        QString html;
        // The flags after the text are italic, red and muted, in that order. A line break or a
        // second paragraph becomes a span of its own holding a newline, and entities are decoded
        // once, so &amp;lt; gives &lt; and not a bare bracket.
        QList<QuoteHtmlSpan> expected;
    };
    const QList<Case> cases = {
        {"plain", u"God so"_s, {{u"God so"_s}}},
        {"supplied word", u"<p dir='ltr'>his <i>only</i> Son</p>"_s, {{u"his "_s}, {u"only"_s, true}, {u" Son"_s}}},
        {"red letters", u"<span style='color:#b71c1c'>I am</span>."_s, {{u"I am"_s, false, true}, {u"."_s}}},
        {"reference muted, second paragraph on a new line",
         u"<p dir='ltr'>a<br>b</p><p style='color:#555'>John 3:16 (KJV)</p>"_s,
         {{u"a"_s}, {u"\n"_s}, {u"b"_s}, {u"\n"_s}, {u"John 3:16 (KJV)"_s, false, false, true}}},
        {"entities, an escaped &lt; stays escaped", u"a &lt;b&gt; &amp;lt; &amp;"_s, {{u"a <b> &lt; &"_s}}},
        {"unknown tag shown with its brackets", u"x<b>y"_s, {{u"x"_s}, {u"<b>"_s}, {u"y"_s}}},
        {"unclosed tag kept", u"x<i"_s, {{u"x"_s}, {u"<i"_s}}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoteHtmlSpans(c.html), c.expected);
    }
}

TEST(QuoteHtmlSpans, PackTextThatLooksLikeMarkupComesBackAsCharacters)
{
    Unit unit;
    unit.ref = {43, 3, 16};
    unit.seq = 1;
    unit.text = u"For <b>God</b> & so"_s;
    QuoteLang lang;
    lang.lang = u"en"_s;
    lang.version = u"KJV"_s;
    lang.bookName = [](int) { return u"John"_s; };
    lang.units = {unit};
    QuoteOptions options;
    options.rich = true;
    const QString html = quoteHtml({lang}, options);
    EXPECT_FALSE(html.contains(u"<b>"_s));
    const QList<QuoteHtmlSpan> spans = quoteHtmlSpans(html);
    // Compares just the start, since the reference follows the verse in the same HTML.
    EXPECT_TRUE(joined(spans).startsWith(u"For <b>God</b> & so"_s)) << joined(spans).toStdString();
    // Brackets that belong to the verse text must not switch any styling on.
    for (const QuoteHtmlSpan& span : spans)
        EXPECT_FALSE(span.italic || span.red);
}
