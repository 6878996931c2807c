/*
 * Tests the scanner that turns community page HTML into pools, comments and text parts.
 * Hand-written cases come first and fix the expected results for entries, entities, links and
 * pools, followed by random input that must not break the parser. The second half holds a version
 * built on regular expressions, in namespace reference, and requires both to return equal comments
 * for listed, exhaustive and random input. That version shares unescapeHtml and wellFormed with
 * the tested code, so it can't check those two; the entity table does that for unescapeHtml.
 */
#include "community/PageParser.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "community/SignedStrings.h"

using namespace qf;

namespace qf {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// CommentPart. A link prints as "text" -> book chapter:verse; -1 would show a number missing
// beside a book.
void PrintTo(const CommentPart& part, std::ostream* out)
{
    *out << '"' << part.text.toStdString() << '"';
    if (part.book)
        *out << " -> " << part.book->toStdString() << ' ' << part.chapter.value_or(-1) << ':'
             << part.verse.value_or(-1);
}
} // namespace qf

namespace {

// A part without book, chapter and verse is plain text; linkPart sets all three.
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
    // The first entry mixes escaped values, a repeated data-at, markup inside the text and a tab
    // before data-en. The second has no attributes at all, and the third has no ci-text span, so
    // only two comments come back.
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
    // Tags inside the text are dropped and leave no gap or extra part.
    EXPECT_EQ(first.parts, QList<CommentPart>{plainPart(QStringLiteral("Hi there"))});

    const Comment& bare = comments.at(1);
    // Missing attributes give empty strings; the nine empty fields are followed by the one text
    // part.
    EXPECT_EQ(bare, (Comment{{}, {}, {}, {}, {}, {}, {}, {}, {}, {plainPart(QStringLiteral("bare"))}}));
    EXPECT_FALSE(bare.translated());
}

TEST(PageParser, RecognisesOnlyEntriesWhoseClassComesFirstAndAlone)
{
    // Matching is literal: the tag must start exactly with <li class="ci-entry", in lower case and
    // with double quotes, and the same goes for the text span. An entry without its closing tag is
    // left out, while line breaks inside one do no harm.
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
    // Still three characters: the surrogate may be replaced but must not be dropped.
    EXPECT_EQ(parseBody(lone).front().parts.front().text.size(), 3);
    EXPECT_EQ(parseBody(QStringLiteral("<li class=\"ci-entry\">\n<span class=\"ci-text\">a\nb</span>\n</li>"))
                  .front()
                  .parts.front()
                  .text,
              QStringLiteral("a\nb"));
}

TEST(PageParser, UnescapesInOnePass)
{
    // Five names are known, in lower case only, and numeric references need a lower-case x and a
    // semicolon. Whatever doesn't qualify stays in the text unchanged. "&amp;lt;" shows the single
    // pass: it becomes "&lt;", and a second pass would wrongly make it "<". 1114112 is 0x110000,
    // one above the last code point, so it is left as written.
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
    // A code point above U+FFFF becomes a surrogate pair, two QChars.
    EXPECT_EQ(unescapeHtml(QStringLiteral("&#x1F600;")).size(), 2);
}

TEST(PageParser, SplitsTextIntoPlainAndLinkParts)
{
    // A link part needs an href ending in book, chapter and verse and a range that starts with
    // number:number and a hyphen. The numbers come from the range, not from the href: the first
    // link points to 9/9 but must give 3:16. When either condition fails, or a number is too big
    // for an int, the link's text is kept as plain text.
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
    // Text from a failed link stays a part of its own and is not merged with its neighbours. The
    // second empty link, the one without a range, leaves nothing behind, as empty plain text is
    // not added.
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
    // Only a div whose class is exactly community-layer and whose page starts with "Bible/"
    // counts. The first and last blocks name the same pool.
    const QString page = QStringLiteral(
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Notes_and_References\"><ul>\n<li>a &amp; "
        "b</li></ul></div>"
        "<div class=\"community-layer\" data-page=\"Other/x#y\">skip</div>"
        "<div class=\"community-layer other\" data-page=\"Bible/John/3/16#X\">not a block</div>"
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Discussion_&#x2F;_Insights\">two</div>"
        "<div class=\"community-layer\" data-page=\"Bible/John/3/16#Notes_and_References\">later</div>");
    const auto pools = poolsOfPage(page);
    ASSERT_EQ(pools.size(), 2);
    // The repeated pool keeps its first position but takes the later content. The other key shows
    // that entities in data-page are decoded.
    EXPECT_EQ(pools.at(0), std::pair(QStringLiteral("Bible/John/3/16#Notes_and_References"), QStringLiteral("later")));
    EXPECT_EQ(pools.at(1), std::pair(QStringLiteral("Bible/John/3/16#Discussion_/_Insights"), QStringLiteral("two")));
    EXPECT_TRUE(poolsOfPage(QStringLiteral("<html><body>nothing</body></html>")).isEmpty());
    const auto inner = poolsOfPage(
        QStringLiteral("<div class=\"community-layer\" data-page=\"Bible/A#b\"><ul>\n<li>a &amp; b</li></ul></div>"));
    // The content itself stays raw HTML, entities included, because parseBody decodes it later.
    EXPECT_EQ(inner.front().second, QStringLiteral("<ul>\n<li>a &amp; b</li></ul>"));
}

// Feeds broken markup to the three entry points. Apart from the check on parts, passing means that
// nothing crashes or hangs.
TEST(PageParser, SurvivesAnyInput)
{
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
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
            // About one piece in four is a random UTF-16 unit, which can be a lone surrogate or a
            // null character.
            if (random.bounded(4) == 0)
                html += QChar(char16_t(random.bounded(0x10000)));
            else
                html += pieces.at(int(random.bounded(int(pieces.size()))));
        }
        for (const Comment& comment : parseBody(html)) {
            // Book and chapter are set together or not at all, however damaged the input is.
            for (const CommentPart& part : comment.parts)
                EXPECT_EQ(part.book.has_value(), part.chapter.has_value());
        }
        (void)poolsOfPage(html);
        (void)unescapeHtml(html);
    }
}

namespace qf {
// Shows a Comment when a comparison fails. Language, fingerprint, mark, note ID and original text
// are not printed, so two comments that differ only there look alike in the output.
void PrintTo(const Comment& c, std::ostream* out)
{
    *out << '{' << c.hash.toStdString() << '|' << c.author.toStdString() << '|' << c.at.toStdString() << '|'
         << c.chip.toStdString() << '|';
    for (const CommentPart& part : c.parts)
        PrintTo(part, out);
    *out << '}';
}
} // namespace qf

namespace {

// The regular expressions the hand-written scanner replaced, kept as the reference it must agree
// with on every input.
namespace reference {

using Re = QRegularExpression;

// Reads name="value" pairs anywhere in the text. A name is a run of ASCII letters and hyphens
// directly before the equals sign, so 4data-hash="b" yields data-hash, and data-h4sh="a" yields
// sh. insert() replaces an earlier value, which makes the last attribute win. Values are decoded
// here, so callers compare real characters.
QHash<QString, QString> attrs(const QString& text)
{
    static const Re re(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    QHash<QString, QString> map;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        map.insert(m.captured(1), unescapeHtml(m.captured(2)));
    }
    return map;
}

// Tags go first and entities are decoded after that. In the other order the text "&lt;b&gt;" would
// turn into a tag and vanish. A "<" with no ">" after it stays as text.
QString plain(const QString& html)
{
    static const Re tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tag);
    return unescapeHtml(text);
}

// Returns the third piece from the end when the last two are numbers. Empty pieces are skipped, so
// "//J//3//16//" gives J, while "/3/16" has just two pieces and gives nothing.
std::optional<QString> slugOfHref(const QString& href)
{
    const QStringList pieces = href.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    // Written as [0-9] and anchored, so that digits of other scripts and a piece such as "16x"
    // don't count as numbers.
    static const Re number(Re::anchoredPattern(QStringLiteral("[0-9]+")));
    if (!number.match(pieces.at(pieces.size() - 1)).hasMatch() ||
        !number.match(pieces.at(pieces.size() - 2)).hasMatch())
        return std::nullopt;
    return pieces.at(pieces.size() - 3);
}

// Walks the links from left to right and adds the plain text before each one, then the link, and
// finally the text after the last link.
QList<CommentPart> parts(const QString& html)
{
    // The lazy group ends a link at the first closing tag. Exactly one space must follow the "a",
    // or the tag is treated as ordinary markup and stripped.
    static const Re link(QStringLiteral("<a ([^>]*)>(.*?)</a>"), Re::DotMatchesEverythingOption);
    static const Re rangeRe(QStringLiteral("^([0-9]+):([0-9]+)-"));
    QList<CommentPart> out;
    // Empty plain text is dropped here, whereas a valid link is appended below even when its text
    // is empty.
    const auto addPlain = [&out](const QString& text) {
        if (!text.isEmpty())
            out.append(CommentPart{text, std::nullopt, std::nullopt, std::nullopt});
    };
    // Position just after the last link handled; the text from here to the next link is still to
    // be added.
    qsizetype p = 0;
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        addPlain(plain(html.mid(p, m.capturedStart(0) - p)));
        const QHash<QString, QString> a = attrs(m.captured(1));
        const QString text = plain(m.captured(2));
        // The value is already decoded, so a range written as "3&#58;16-" matches like "3:16-".
        const auto range = rangeRe.match(a.value(QStringLiteral("data-kjv-range")));
        const std::optional<QString> slug = slugOfHref(a.value(QStringLiteral("href")));
        // Both flags start as false, so a missing range is rejected in the same way as one whose
        // numbers don't fit. 2147483648 is one more than an int holds: toInt clears the flag and
        // the link turns into plain text.
        bool chapterOk = false;
        bool verseOk = false;
        const int chapter = range.hasMatch() ? range.captured(1).toInt(&chapterOk) : 0;
        const int verse = range.hasMatch() ? range.captured(2).toInt(&verseOk) : 0;
        if (slug && chapterOk && verseOk)
            out.append(CommentPart{text, slug, chapter, verse});
        else
            addPlain(text);
        p = m.capturedEnd(0);
    }
    addPlain(plain(html.mid(p)));
    return out;
}

// Finds the entries first, then looks inside each one for its text span and its translation
// button. The result has the same type as that of the tested parser, so whole lists can be
// compared.
QList<Comment> parseBody(const QString& raw)
{
    // The attribute part stops at the first ">", and the lazy body at the first closing li, so a
    // nested li cuts its outer entry short.
    static const Re entry(QStringLiteral("<li class=\"ci-entry\"([^>]*)>(.*?)</li>"), Re::DotMatchesEverythingOption);
    static const Re textRe(QStringLiteral("<span class=\"ci-text\">(.*?)</span>"), Re::DotMatchesEverythingOption);
    // The greedy run makes the last complete data-en in the button tag win: with data-en="one" and
    // data-en="two" the result is "two". The value itself may contain ">". The Unicode option
    // widens \s to characters such as the no-break space.
    static const Re chipRe(QStringLiteral("<button class=\"glosa-en[^>]*\\sdata-en=\"([^\"]*)\""),
                           Re::UseUnicodePropertiesOption);
    // Must come before matching, because QRegularExpression does not match a subject that holds
    // invalid UTF-16 such as a lone surrogate.
    const QString html = wellFormed(raw);
    QList<Comment> out;
    auto it = entry.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString inner = m.captured(2);
        const auto text = textRe.match(inner);
        // An entry without a complete text span is left out, whatever its attributes say.
        if (!text.hasMatch())
            continue;
        const QHash<QString, QString> a = attrs(m.captured(1));
        // Searched in the whole entry, so a button before the text counts too.
        const auto chip = chipRe.match(inner);
        Comment comment;
        comment.hash = a.value(QStringLiteral("data-hash"));
        comment.author = a.value(QStringLiteral("data-author"));
        comment.lang = a.value(QStringLiteral("data-lang"));
        comment.keyFp = a.value(QStringLiteral("data-kfp"));
        comment.who = a.value(QStringLiteral("data-who"));
        comment.nid = a.value(QStringLiteral("data-nid"));
        comment.orig = a.value(QStringLiteral("data-orig"));
        comment.at = a.value(QStringLiteral("data-at"));
        comment.chip = chip.hasMatch() ? unescapeHtml(chip.captured(1)) : QString();
        comment.parts = parts(text.captured(1));
        out.append(comment);
    }
    return out;
}

} // namespace reference

// The attributes are inserted as given, so they have to bring their own leading space; {} makes an
// entry without any.
QString entryWith(const QString& attributes, const QString& inner)
{
    return QStringLiteral("<li class=\"ci-entry\"") + attributes + QStringLiteral(">") + inner +
           QStringLiteral("</li>");
}

} // namespace

TEST(PageParser, ReadsEntriesAsTheRegularExpressionsDid)
{
    const QString text = QStringLiteral("<span class=\"ci-text\">t</span>");
    // Cases at the edges of the expressions. The table holds no expected values: both parsers have
    // to agree, whatever the result is. An unclosed quote, for instance, makes data-hash="ab
    // data-lang="en" read as a hash of "ab data-lang=" and no language at all. Likewise, with
    // data-en="one data-en="two> the later value has no closing quote, so the match falls back to
    // "one data-en=".
    const struct
    {
        const char* name;
        QString html;
    } cases[] = {
        {"empty", QString()},
        {"only the opening", QStringLiteral("<li class=\"ci-entry\"")},
        {"no closing li", QStringLiteral("<li class=\"ci-entry\" data-hash=\"a\"><span class=\"ci-text\">t</span>")},
        {"no text close", entryWith({}, QStringLiteral("<span class=\"ci-text\">t"))},
        {"second text span ignored", entryWith({}, text + QStringLiteral("<span class=\"ci-text\">u</span>"))},
        {"nested li ends early", entryWith({}, QStringLiteral("<span class=\"ci-text\">a<li>b</li>c</span>"))},
        {"opening inside attributes", QStringLiteral("<li class=\"ci-entry\"<li class=\"ci-entry\" data-hash=\"x\">") +
                                          text + QStringLiteral("</li>")},
        {"attribute without closing quote", entryWith(QStringLiteral(" data-hash=\"ab data-lang=\"en\""), text)},
        {"unclosed last attribute", entryWith(QStringLiteral(" data-lang=\"en\" data-hash=\"ab"), text)},
        {"name glued to another", entryWith(QStringLiteral(" xdata-hash=\"a\" data-hash2=\"b\""), text)},
        {"name with digits", entryWith(QStringLiteral(" data-h4sh=\"a\" 4data-hash=\"b\""), text)},
        {"space before equals", entryWith(QStringLiteral(" data-hash =\"a\" data-lang= \"b\""), text)},
        {"single quotes", entryWith(QStringLiteral(" data-hash='a' data-lang=\"en\""), text)},
        {"upper-case name", entryWith(QStringLiteral(" DATA-HASH=\"a\" data-Lang=\"en\""), text)},
        {"repeated attribute", entryWith(QStringLiteral(" data-at=\"1\" data-at=\"2\" data-at=\"&amp;\""), text)},
        {"empty values", entryWith(QStringLiteral(" data-hash=\"\" data-author=\"\""), text)},
        {"equals run", entryWith(QStringLiteral(" data-hash==\"a\" -=\"dash\" data-who=\"=\""), text)},
        {"unicode in values", entryWith(QStringLiteral(" data-author=\"Zoë 😀 &#x1F600;\" data-lang=\"el\""),
                                        QStringLiteral("<span class=\"ci-text\">Ἐν ἀρχῇ ἦν ὁ λόγος 😀</span>"))},
        {"unicode name letters", entryWith(QStringLiteral(" dätä-hash=\"a\" data-hash=\"b\""), text)},
        {"lone surrogate",
         entryWith(QStringLiteral(" data-author=\"a") + QChar(char16_t(0xDC00)) + QStringLiteral("b\""), text)},
        {"chip", entryWith({}, text + QStringLiteral("<button class=\"glosa-en\" data-en=\"hi\">"))},
        {"chip without space", entryWith({}, text + QStringLiteral("<button class=\"glosa-endata-en=\"hi\">"))},
        {"chip with tab and more classes",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en small x\"\tdata-en=\"a &lt;b&gt;\">"))},
        {"chip after the tag's end",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en\"> data-en=\"no\"</button>"))},
        {"chip value across the tag's end",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en\" data-en=\"a>b\">"))},
        {"chip twice in one tag",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en\" data-en=\"one\" data-en=\"two\">"))},
        {"chip last unclosed",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en\" data-en=\"one data-en=\"two>"))},
        {"chip unclosed", entryWith({}, text + QStringLiteral("<button class=\"glosa-en\" data-en=\"one>"))},
        {"chip in a later button",
         entryWith({}, text + QStringLiteral("<button class=\"glosa-en\">x</button><button class=\"glosa-en\" "
                                             "data-en=\"later\">"))},
        {"chip before the text", entryWith({}, QStringLiteral("<button class=\"glosa-en\" data-en=\"b\">") + text)},
        {"chip with no-break space", entryWith({}, text + QStringLiteral("<button class=\"glosa-en\"") + QChar(0xA0) +
                                                       QStringLiteral("data-en=\"n\">"))},
        {"chip with ideographic space", entryWith({}, text + QStringLiteral("<button class=\"glosa-en\"") +
                                                          QChar(0x3000) + QStringLiteral("data-en=\"n\">"))},
        {"chip with zero-width space", entryWith({}, text + QStringLiteral("<button class=\"glosa-en\"") +
                                                         QChar(0x200B) + QStringLiteral("data-en=\"n\">"))},
        {"links", entryWith({}, QStringLiteral("<span class=\"ci-text\">a <a href=\"/J/3/16\" data-kjv-range=\"3:16-\">"
                                               "J</a> b <a href=\"x\">y</a><a  href=\"/J/1/1\">z</a></span>"))},
        {"link without closing",
         entryWith({}, QStringLiteral("<span class=\"ci-text\">a <a href=\"/J/3/16\">b</span>"))},
        {"link tag never ends", entryWith({}, QStringLiteral("<span class=\"ci-text\">a <a href=\"/J/3/16</span>"))},
        {"link range forms",
         entryWith({}, QStringLiteral("<span class=\"ci-text\"><a href=\"/J/3/16\" data-kjv-range=\"3:16\">a</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\":16-\">b</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\" 3:16-\">c</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\"3:-\">d</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\"٣:١٦-\">e</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\"0003:0016-x\">f</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\"2147483648:1-\">g</a>"
                                      "<a href=\"/J/3/16\" data-kjv-range=\"3&#58;16-\">h</a></span>"))},
        {"link hrefs",
         entryWith({}, QStringLiteral("<span class=\"ci-text\"><a href=\"//J//3//16//\" data-kjv-range=\"1:1-\">a</a>"
                                      "<a href=\"J/3/١٦\" data-kjv-range=\"1:1-\">b</a>"
                                      "<a href=\"/3/16\" data-kjv-range=\"1:1-\">c</a>"
                                      "<a href=\"a/b/J&#47;x/3/16\" data-kjv-range=\"1:1-\">d</a></span>"))},
        {"tags and entities in text",
         entryWith({}, QStringLiteral("<span class=\"ci-text\">a <b>b</b> < c > d <e &lt;f&gt; &amp;amp;</span>"))},
        {"stray angle bracket", entryWith({}, QStringLiteral("<span class=\"ci-text\">a < b</span>"))},
        {"entries back to back", entryWith(QStringLiteral(" data-hash=\"1\""), text) + QStringLiteral("\n ") +
                                     entryWith(QStringLiteral(" data-hash=\"2\""), text)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unqualified name is the tested function from qf; the one in the nested namespace has
        // to be named in full.
        EXPECT_EQ(parseBody(c.html), reference::parseBody(c.html));
    }
}

// Every white-space character the old expression took before "data-en", and nothing else.
TEST(PageParser, TakesTheSameWhiteSpaceBeforeATranslation)
{
    // The counter is wider than 16 bits, since a char16_t would wrap to 0 before reaching the
    // limit and the loop would not end. Surrogates are skipped because alone they are not
    // characters.
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString html =
            entryWith({}, QStringLiteral("<span class=\"ci-text\">t</span><button class=\"glosa-en\"") +
                              QChar(char16_t(u)) + QStringLiteral("data-en=\"n\">"));
        // Stops at the first difference and names the character, rather than going on through tens
        // of thousands of them.
        ASSERT_EQ(parseBody(html), reference::parseBody(html)) << "U+" << std::hex << unsigned(u);
    }
}

TEST(PageParser, AgreesWithTheRegularExpressionsOnRandomInput)
{
    QRandomGenerator random(57);
    // Smaller pieces than in the earlier random test: quotes, equals signs, angle brackets and
    // names come separately. That way attributes and tags are often cut off or joined in odd ways,
    // which is where a scanner and an expression are most likely to part.
    const QStringList pieces{QStringLiteral("<li class=\"ci-entry\""),
                             QStringLiteral(" data-hash=\""),
                             QStringLiteral(" data-at=\""),
                             QStringLiteral("data-lang"),
                             QStringLiteral("=\""),
                             QStringLiteral("\""),
                             QStringLiteral(">"),
                             QStringLiteral("<"),
                             QStringLiteral(" "),
                             QStringLiteral("<span class=\"ci-text\">"),
                             QStringLiteral("</span>"),
                             QStringLiteral("</li>"),
                             QStringLiteral("<a "),
                             QStringLiteral("href=\"/J/1/2\""),
                             QStringLiteral("data-kjv-range=\"1:2-\""),
                             QStringLiteral("</a>"),
                             QStringLiteral("<b>"),
                             QStringLiteral("&amp;"),
                             QStringLiteral("&#x41;"),
                             QStringLiteral("<button class=\"glosa-en"),
                             QStringLiteral("data-en=\""),
                             QStringLiteral("\t"),
                             QStringLiteral("😀"),
                             QStringLiteral("x"),
                             QStringLiteral("9")};
    for (int i = 0; i < 4000; ++i) {
        QString html;
        // Between 0 and 49 pieces, so the empty string comes up too.
        const int count = int(random.bounded(50));
        for (int k = 0; k < count; ++k) {
            // Random characters are rarer here, one in eight, so that more of the markup holds
            // together and gets past the entry match.
            if (random.bounded(8) == 0)
                html += QChar(char16_t(random.bounded(0x10000)));
            else
                html += pieces.at(int(random.bounded(int(pieces.size()))));
        }
        // Prints the input that caused the first difference, ready to be copied into the table of
        // named cases.
        ASSERT_EQ(parseBody(html), reference::parseBody(html)) << html.toStdString();
    }
}
