/*
 * Checks the text and HTML built from quoted Bible units. Small builders make units and editions,
 * and tests then set word limits, depth or direction on an edition before passing it, with
 * options, to quote or quoteHtml. Expected strings cover the whole result, verse numbers and
 * reference line included, so a change in spacing or punctuation shows up here.
 */
#include "data/quote/Quote.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// An empty sup leaves the field unset, so a unit without a superscription differs from one holding
// an empty text.
Unit unit(int chapter, int verse, qint64 seq, const QString& text, const QString& sup = {},
          const std::optional<QString>& red = std::nullopt, int book = 43)
{
    Unit u;
    u.ref = {book, chapter, verse};
    u.seq = seq;
    u.text = text;
    if (!sup.isEmpty())
        u.sup = sup;
    u.red = red;
    return u;
}

QuoteLang edition(QList<Unit> units, const QString& lang = QStringLiteral("en"),
                  const QString& version = QStringLiteral("KJV"))
{
    QuoteLang q;
    q.lang = lang;
    q.version = version;
    q.bookName = [](int book) {
        return book == 43 ? QStringLiteral("John") : book == 19 ? QStringLiteral("Psalms") : QStringLiteral("?");
    };
    q.units = std::move(units);
    return q;
}

QuoteOptions with(std::function<void(QuoteOptions&)> change)
{
    QuoteOptions options;
    change(options);
    return options;
}

} // namespace

TEST(Quote, PlainTextCases)
{
    const Unit v16 = unit(3, 16, 16, QStringLiteral("a b c d e"));
    const Unit v17 = unit(3, 17, 17, QStringLiteral("f g"));
    const Unit v18 = unit(3, 18, 18, QStringLiteral("h i j k l m"));
    QuoteLang partial = edition({v16, v17, v18});
    // Word limits count from 0 and include both ends; the first applies to the first unit and the
    // last to the last unit. Here verse 16 starts at c and verse 18 stops after l, which gives
    // 16b-18a.
    partial.firstWord = 2;
    partial.lastWord = 4;
    QuoteLang inside = edition({v16});
    inside.firstWord = 1;
    inside.lastWord = 2;
    QuoteLang speech = edition({unit(3, 20, 20, QStringLiteral("he said, go.\u2019 And"))});
    // Two levels are open before this verse, so both opening marks are added in front. The text
    // closes the inner one itself, and the formatter adds the outer closer at the end.
    speech.depthBefore = [](const Unit&) { return 2; };
    // The {H4210} tag inside the superscription must not reach the copied text.
    const Unit psalm1 =
        unit(3, 1, 1, QStringLiteral("LORD, how"), QStringLiteral("A Psalm{H4210} of David"), std::nullopt, 19);
    const Unit psalm2 = unit(3, 2, 2, QStringLiteral("Many"), {}, std::nullopt, 19);
    QuoteLang psalmInside = edition({psalm1, psalm2});
    psalmInside.firstWord = 1;
    QuoteLang printed = edition({unit(3, 16, 16, QStringLiteral("[and] he"))});
    printed.printedBrackets = true;

    struct Case
    {
        // Whether verses form a run depends on seq, not on verse numbers. Seq 100 to 102 cross a
        // chapter and give 3:36-4:2, with 4:1 written at the change, while 16 and 18 leave a gap
        // and give 3:16, 18. After a gap, numbers appear even when switched off, as the reader
        // could not otherwise see the break.
        const char* name;
        QuoteLang lang;
        QuoteOptions options;
        QString expected;
    } cases[] = {
        {"one unit, defaults", edition({v16}), {}, "a b c d e\nJohn 3:16 (KJV)"},
        {"two verses numbered", edition({v16, v17}), {}, "16 a b c d e 17 f g\nJohn 3:16-17 (KJV)"},
        {"skip first number", edition({v16, v17}), with([](QuoteOptions& o) { o.skipFirst = true; }),
         "a b c d e 17 f g\nJohn 3:16-17 (KJV)"},
        {"gap numbered even with numbers off", edition({v16, v18}), with([](QuoteOptions& o) { o.numbers = false; }),
         "16 a b c d e 18 h i j k l m\nJohn 3:16, 18 (KJV)"},
        {"chapter change inside a run",
         edition({unit(3, 36, 100, QStringLiteral("x")), unit(4, 1, 101, QStringLiteral("y")),
                  unit(4, 2, 102, QStringLiteral("z"))}),
         {},
         "36 x 4:1 y 2 z\nJohn 3:36-4:2 (KJV)"},
        {"another book after a gap",
         edition({v16, unit(3, 1, 500, QStringLiteral("p"), {}, std::nullopt, 19)}),
         {},
         "16 a b c d e 1 p\nJohn 3:16; Psalms 3:1 (KJV)"},
        {"partial first and last verse", partial, {}, "16 \u2026c d e 17 f g 18 h i j k l\u2026\nJohn 3:16b-18a (KJV)"},
        {"inside one verse has no b or a", inside, {}, "\u2026b c\u2026\nJohn 3:16 (KJV)"},
        {"speech opened earlier is balanced", speech, {}, "\u201c\u2018he said, go.\u2019 And\u201d\nJohn 3:20 (KJV)"},
        {"quoted moves inner marks deeper", edition({unit(3, 16, 16, QStringLiteral("\u201cHi\u201d he said"))}),
         with([](QuoteOptions& o) { o.quoted = true; }), "\u201c\u2018Hi\u2019 he said\u201d\nJohn 3:16 (KJV)"},
        {"reference first", edition({v17}), with([](QuoteOptions& o) { o.refFirst = true; }), "John 3:17 (KJV)\nf g"},
        {"brackets around a supplied run", edition({unit(3, 16, 16, QStringLiteral("[in the] land [of]"))}),
         with([](QuoteOptions& o) { o.brackets = true; }), "[in the] land [of]\nJohn 3:16 (KJV)"},
        {"no extra brackets when printed", printed, with([](QuoteOptions& o) { o.brackets = true; }),
         "[and] he\nJohn 3:16 (KJV)"},
        {"superscription first on its own line",
         edition({psalm1, psalm2}),
         {},
         "A Psalm of David\n1 LORD, how 2 Many\nPsalms 3:1-2 (KJV)"},
        {"superscription left out when starting inside", psalmInside, {}, "1 \u2026how 2 Many\nPsalms 3:1b-2 (KJV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quote({c.lang}, c.options), c.expected);
    }
}

TEST(Quote, MixedDirectionsWrapEveryLine)
{
    QuoteLang hebrew =
        edition({unit(3, 16, 16, QStringLiteral("\u05d0 \u05d1"))}, QStringLiteral("he"), QStringLiteral("WLC"));
    hebrew.rtl = true;
    hebrew.bookName = [](int) { return QStringLiteral("\u05d9\u05d5\u05d7\u05e0\u05df"); };
    const QuoteLang english = edition({unit(3, 16, 16, QStringLiteral("For God"))});
    // U+2068 and U+2069 open and close a directional isolate. An isolate does not reach past a
    // paragraph break, so every line needs its own pair.
    const QString o = QStringLiteral("\u2068");
    const QString c = QStringLiteral("\u2069");
    EXPECT_EQ(quote({hebrew, english}, {}), o + "\u05d0 \u05d1" + c + "\n" + o +
                                                "\u05d9\u05d5\u05d7\u05e0\u05df 3:16 (WLC)" + c + "\n\n" + o +
                                                "For God" + c + "\n" + o + "John 3:16 (KJV)" + c);
    // With together set, the texts share one reference line, which uses the first edition's book
    // name and lists both versions.
    EXPECT_EQ(quote({hebrew, english}, with([](QuoteOptions& opt) { opt.together = true; })),
              o + "\u05d0 \u05d1" + c + "\n" + o + "For God" + c + "\n" + o +
                  "\u05d9\u05d5\u05d7\u05e0\u05df 3:16 (WLC, KJV)" + c);
    const QuoteLang french =
        edition({unit(3, 16, 16, QStringLiteral("Car Dieu"))}, QStringLiteral("fr"), QStringLiteral("LSG"));
    // Both editions run left to right, so no isolates are added.
    EXPECT_EQ(quote({english, french}, {}), QStringLiteral("For God\nJohn 3:16 (KJV)\n\nCar Dieu\nJohn 3:16 (LSG)"));
}

TEST(Quote, HtmlEscapesPackTextAndMergesRuns)
{
    // Words count from 0, so the list names Jesus, said and him but not the supplied word unto. It
    // still falls inside the one red span, because red words stand on both sides.
    QuoteLang red = edition({unit(3, 16, 16, QStringLiteral("Jesus said [unto] him"), {}, QStringLiteral("0-1,3"))});
    red.redLetters = true;
    EXPECT_EQ(quoteHtml({red}, {}),
              QStringLiteral("<p dir='ltr'><span style='color:#b71c1c'>Jesus said <i>unto</i> him</span></p>"
                             "<p style='color:#555'>John 3:16 (KJV)</p>"));

    // Markup sits in the verse, the superscription and the book name, since each of the three is
    // written into the HTML and must be escaped.
    QuoteLang hostile = edition({unit(3, 1, 1, QStringLiteral("a<b>&c"), QStringLiteral("<script>x</script>")),
                                 unit(3, 2, 2, QStringLiteral("d"))});
    hostile.bookName = [](int) { return QStringLiteral("<img>"); };
    const QString html = quoteHtml({hostile}, {});
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<img>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;<br>1 a&lt;b&gt;&amp;c 2 d")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img&gt; 3:1-2 (KJV)")));

    // The expected value works out to <i>a b  </i><b>: neighbouring italic runs merge across the
    // space between them, and the trailing spaces stay inside the run before them.
    EXPECT_EQ(htmlRuns(QStringLiteral("<i>a</i> <i>b</i>  <b>")),
              QStringLiteral("<i>a b</i>  <b>").replace(QStringLiteral("</i>  <b>"), QStringLiteral("  </i><b>")));
}
