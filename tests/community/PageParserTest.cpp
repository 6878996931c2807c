#include "community/PageParser.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qf;

namespace qf {
void PrintTo(const CommentPart& part, std::ostream* out)
{
    *out << '"' << part.text.toStdString() << '"';
    if (part.book)
        *out << " -> " << part.book->toStdString() << ' ' << part.chapter.value_or(-1) << ':'
             << part.verse.value_or(-1);
}
} // namespace qf

namespace {

CommentPart plainPart(const QString& text)
{
    return CommentPart{text, std::nullopt, std::nullopt, std::nullopt};
}

CommentPart linkPart(const QString& text, const QString& book, int chapter, int verse)
{
    return CommentPart{text, book, chapter, verse};
}

} // namespace

TEST(PageParser, ReadsEntryAttributesTextAndChip)
{
    const QString html = QStringLiteral(
        "<ul><li class=\"ci-entry\" data-hash=\"0123456789abcdef\" data-author=\"Ann &amp; Bo\" data-lang=\"en\" "
        "data-kfp=\"aaaaaaaaaaaaaaaa\" data-who=\"w1\" data-nid=\"n1\" data-orig=\"Hi &lt;b&gt;\" "
        "data-at=\"2026-03-05T07:08:09Z\" data-at=\"2026-03-06T00:00:00Z\">"
        "<span class=\"ci-text\">Hi <b>there</b></span>"
        "<button class=\"glosa-en small\"\tdata-en=\"Hallo &quot;du&quot;\">EN</button></li>\n"
        "<li class=\"ci-entry\"><span class=\"ci-text\">bare</span></li>"
        "<li class=\"ci-entry\" data-hash=\"1111111111111111\"><span>no text span</span></li></ul>");
    const QList<Comment> comments = parseBody(html);
    ASSERT_EQ(comments.size(), 2);
    const Comment& first = comments.at(0);
    EXPECT_EQ(first.hash, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(first.author, QStringLiteral("Ann & Bo"));
    EXPECT_EQ(first.lang, QStringLiteral("en"));
    EXPECT_EQ(first.keyFp, QStringLiteral("aaaaaaaaaaaaaaaa"));
    EXPECT_EQ(first.who, QStringLiteral("w1"));
    EXPECT_EQ(first.nid, QStringLiteral("n1"));
    EXPECT_EQ(first.orig, QStringLiteral("Hi <b>"));
    EXPECT_EQ(first.at, QStringLiteral("2026-03-06T00:00:00Z")); // a later attribute wins
    EXPECT_EQ(first.chip, QStringLiteral("Hallo \"du\""));
    EXPECT_TRUE(first.translated());
    EXPECT_EQ(first.parts, QList<CommentPart>{plainPart(QStringLiteral("Hi there"))});

    const Comment& bare = comments.at(1);
    EXPECT_EQ(bare, (Comment{{}, {}, {}, {}, {}, {}, {}, {}, {}, {plainPart(QStringLiteral("bare"))}}));
    EXPECT_FALSE(bare.translated());
}

TEST(PageParser, RecognisesOnlyEntriesWhoseClassComesFirstAndAlone)
{
    const struct
    {
        const char* name;
        const char* html;
        int count;
    } cases[] = {
        {"class first", R"(<li class="ci-entry" data-hash="a"><span class="ci-text">t</span></li>)", 1},
        {"class not first", R"(<li data-hash="a" class="ci-entry"><span class="ci-text">t</span></li>)", 0},
        {"second class name", R"(<li class="ci-entry other"><span class="ci-text">t</span></li>)", 0},
        {"upper-case tag", R"(<LI class="ci-entry"><span class="ci-text">t</span></LI>)", 0},
        {"single-quoted class", R"(<li class='ci-entry'><span class="ci-text">t</span></li>)", 0},
        {"span with more classes", R"(<li class="ci-entry"><span class="ci-text x">t</span></li>)", 0},
        {"no closing li", R"(<li class="ci-entry"><span class="ci-text">t</span>)", 0},
        {"entries across lines",
         "<li class=\"ci-entry\">\n<span class=\"ci-text\">a\nb</span>\n</li>"
         "<li class=\"ci-entry\"><span class=\"ci-text\">c</span></li>",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseBody(QString::fromUtf8(c.html)).size(), c.count);
    }
    // A lone surrogate from a reference elsewhere in the text must not stop the matching.
    const QString lone = QStringLiteral("<li class=\"ci-entry\"><span class=\"ci-text\">x") + QChar(char16_t(0xD800)) +
                         QStringLiteral("y</span></li>");
    ASSERT_EQ(parseBody(lone).size(), 1);
    EXPECT_EQ(parseBody(lone).front().parts.front().text.size(), 3);
    EXPECT_EQ(parseBody(QStringLiteral("<li class=\"ci-entry\">\n<span class=\"ci-text\">a\nb</span>\n</li>"))
                  .front()
                  .parts.front()
                  .text,
              QStringLiteral("a\nb"));
}

TEST(PageParser, UnescapesInOnePass)
{
    const struct
    {
        const char* name;
        QString input;
        QString output;
    } cases[] = {
        {"named", QStringLiteral("&amp;&lt;&gt;&quot;&apos;"), QStringLiteral("&<>\"'")},
        {"one pass", QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
        {"hex emoji", QStringLiteral("&#x1F600;"), QStringLiteral("😀")},
        {"upper-case hex digits", QStringLiteral("&#x1f600;&#xE9;"), QStringLiteral("😀é")},
        {"decimal", QStringLiteral("&#233;&#0065;"), QStringLiteral("éA")},
        {"upper-case X left", QStringLiteral("&#X41;"), QStringLiteral("&#X41;")},
        {"upper-case name left", QStringLiteral("&AMP;&Lt;"), QStringLiteral("&AMP;&Lt;")},
        {"nbsp left", QStringLiteral("a&nbsp;b"), QStringLiteral("a&nbsp;b")},
        {"above U+10FFFF", QStringLiteral("&#1114112;&#x110000;"), QStringLiteral("&#1114112;&#x110000;")},
        {"U+10FFFF", QStringLiteral("&#x10FFFF;"), QString::fromUcs4(U"\U0010FFFF", 1)},
        {"too long", QStringLiteral("&#999999999999999999999999;"), QStringLiteral("&#999999999999999999999999;")},
        {"no semicolon", QStringLiteral("&amp x &#65"), QStringLiteral("&amp x &#65")},
        {"plain", QStringLiteral("no entities"), QStringLiteral("no entities")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unescapeHtml(c.input), c.output);
    }
    EXPECT_EQ(unescapeHtml(QStringLiteral("&#x1F600;")).size(), 2);
}

TEST(PageParser, SplitsTextIntoPlainAndLinkParts)
{
    const QString text = QStringLiteral(
        "See <b>this</b>  and <a href=\"https://site/John/9/9/\" data-kjv-range=\"3:16-3:17\">John <i>3:16</i></a>"
        "<a href=\"/John/3/16\">no range</a>"
        "<a href=\"/John\" data-kjv-range=\"3:16-\">no numbers</a>"
        "<a href=\"/John/3/16\" data-kjv-range=\"3:16-\"></a><a href=\"/John/3\"><b></b></a>"
        "<a href=\"/John/3/x\" data-kjv-range=\"3:16-\">bad verse</a>"
        "<a href=\"/Gen/1/1\" data-kjv-range=\"99999999999999999999:1-\">huge</a>"
        " &amp; end\n");
    const QString html =
        QStringLiteral("<li class=\"ci-entry\"><span class=\"ci-text\">") + text + QStringLiteral("</span></li>");
    const QList<Comment> comments = parseBody(html);
    ASSERT_EQ(comments.size(), 1);
    const QList<CommentPart> expected{
        plainPart(QStringLiteral("See this  and ")),
        linkPart(QStringLiteral("John 3:16"), QStringLiteral("John"), 3, 16),
        plainPart(QStringLiteral("no range")),
        plainPart(QStringLiteral("no numbers")),
        linkPart(QString(), QStringLiteral("John"), 3, 16), // a link keeps its place even without text
        plainPart(QStringLiteral("bad verse")),
        plainPart(QStringLiteral("huge")),
        plainPart(QStringLiteral(" & end\n")),
    };
    EXPECT_EQ(comments.front().parts, expected);
}

TEST(PageParser, CutsPoolsOutOfAPage)
{
    const QString page = QStringLiteral(
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Notes_and_References\"><ul>\n<li>a &amp; "
        "b</li></ul></div>"
        "<div class=\"community-layer\" data-page=\"Other/x#y\">skip</div>"
        "<div class=\"community-layer other\" data-page=\"Bible/John/3/16#X\">not a block</div>"
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Discussion_&#x2F;_Insights\">two</div>"
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Notes_and_References\">later</div>");
    const auto pools = poolsOfPage(page);
    ASSERT_EQ(pools.size(), 2);
    EXPECT_EQ(pools.at(0), std::pair(QStringLiteral("Bible/John/3/16#Notes_and_References"), QStringLiteral("later")));
    EXPECT_EQ(pools.at(1), std::pair(QStringLiteral("Bible/John/3/16#Discussion_/_Insights"), QStringLiteral("two")));
    EXPECT_TRUE(poolsOfPage(QStringLiteral("<html><body>nothing</body></html>")).isEmpty());
    const auto inner = poolsOfPage(
        QStringLiteral("<div class=\"community-layer\" data-page=\"Bible/A#b\"><ul>\n<li>a &amp; b</li></ul></div>"));
    EXPECT_EQ(inner.front().second, QStringLiteral("<ul>\n<li>a &amp; b</li></ul>"));
}

TEST(PageParser, SurvivesAnyInput)
{
    QRandomGenerator random(99);
    const QStringList pieces{QStringLiteral("<li class=\"ci-entry\""),
                             QStringLiteral(" data-hash=\""),
                             QStringLiteral("\">"),
                             QStringLiteral("<span class=\"ci-text\">"),
                             QStringLiteral("</span>"),
                             QStringLiteral("</li>"),
                             QStringLiteral("<a href=\"/J/1/2\" data-kjv-range=\"1:2-\">"),
                             QStringLiteral("</a>"),
                             QStringLiteral("&#x"),
                             QStringLiteral("&#"),
                             QStringLiteral(";"),
                             QStringLiteral("&amp;"),
                             QStringLiteral("<button class=\"glosa-en data-en=\""),
                             QStringLiteral("<div class=\"community-layer\" data-page=\"Bible/"),
                             QStringLiteral("</div>"),
                             QStringLiteral("😀"),
                             QStringLiteral("\n"),
                             QStringLiteral("9999999999")};
    for (int i = 0; i < 1500; ++i) {
        QString html;
        const int count = int(random.bounded(40));
        for (int k = 0; k < count; ++k) {
            if (random.bounded(4) == 0)
                html += QChar(char16_t(random.bounded(0x10000)));
            else
                html += pieces.at(int(random.bounded(int(pieces.size()))));
        }
        for (const Comment& comment : parseBody(html)) {
            for (const CommentPart& part : comment.parts)
                EXPECT_EQ(part.book.has_value(), part.chapter.has_value());
        }
        (void)poolsOfPage(html);
        (void)unescapeHtml(html);
    }
}
