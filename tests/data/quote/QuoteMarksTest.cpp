/*
 * Checks how quotation marks are counted and rewritten according to the language and the depth
 * already open. relevel returns the joined text with the new depth, and depthAfter must reach the
 * same depth from the same words.
 */
#include "data/quote/QuoteMarks.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(QuoteMarks, DepthAndRelevelFollowEachLanguage)
{
    struct Case
    {
        const char* name;
        QString lang;
        QStringList words;
        int depth;
        // Moves the written marks one level deeper without changing the count. In the three-level
        // case the levels 2, 3 and 4 are wanted, but English has two pairs, so the single mark is
        // repeated while the depth still ends at 3.
        bool shifted;
        QString text;
        int after;
    } cases[] = {
        {"apostrophe does not close the first level",
         "en",
         {"\u201cit\u2019s", "here"},
         0,
         false,
         "\u201cit\u2019s here",
         1},
        {"right single closes the second level", "en", {"go.\u2019"}, 2, false, "go.\u2019", 1},
        {"shifted writes one level deeper", "en", {"\u201chi\u201d"}, 0, true, "\u2018hi\u2019", 0},
        {"deeper than the list repeats the last level",
         "en",
         {"\u201ca", "\u2018b", "\u201cc"},
         0,
         true,
         "\u2018a \u2018b \u2018c",
         3},
        {"french straight quotes open and close", "fr", {"\"oui\""}, 0, false, "\u00aboui\u00bb", 0},
        {"german low mark opens, high closes", "de", {"\u201eja\u201c"}, 0, false, "\u201eja\u201c", 0},
        {"german apostrophe never closes", "de", {"geht\u2019s"}, 1, false, "geht\u2019s", 1},
        {"polish has one level", "pl", {"\u201ea", "\u201eb"}, 0, false, "\u201ea \u201eb", 2},
        {"stray closer at depth 0 stays at 0", "en", {"x\u201d\u201d"}, 0, false, "x\u201d\u201d", 0},
        {"region code gets the default marks", "fr-CA", {"\"a\""}, 0, false, "\u201ca\u201d", 0},
        {"marks of other languages pass", "en", {"\u00abx\u00bb"}, 0, false, "\u00abx\u00bb", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Relevelled result = relevel(c.words, c.lang, c.depth, QStringLiteral(" "), c.shifted);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.depth, c.after);
        // depthAfter takes no shift argument, so it is compared on the unshifted cases.
        if (!c.shifted) {
            EXPECT_EQ(depthAfter(c.words, c.lang, c.depth), c.after);
        }
    }
    // The first closer takes the depth from 1 to 0 and the other two leave it there.
    EXPECT_EQ(depthAfter({QStringLiteral("\u201d\u201d\u201d")}, QStringLiteral("en"), 1), 0);
    EXPECT_EQ(markAt(QStringLiteral("pl"), 3).open, QChar(0x201E));
}
