/*
 * Checks which printed words a search highlights. marksFor() fills in search results by hand, with
 * the lower-case words and their stems, and HitMarks::of() turns them into marks that the first
 * test asks about single words. The second test sets a Strong's number or word positions instead
 * of query words, then carries marks into verseSpans(), where they combine with the red letters.
 * No edition is opened for any of this.
 */
#include "ui/search/HitMarks.h"

#include <gtest/gtest.h>

#include "state/search/SearchRun.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The marks a search for `query` gives, as the run folds the query words.
HitMarks marksFor(const QString& query)
{
    SearchResults results;
    results.text = query;
    results.mode = MatchMode::All;
    // Only a query with something between its quotes becomes a phrase: "faith" in quotes has 7
    // characters and gives the 5 inside, while a bare pair of quotes has 2 and stays an ordinary
    // search.
    if (query.startsWith(u'"') && query.endsWith(u'"') && query.size() > 2) {
        results.text = query.mid(1, query.size() - 2);
        results.mode = MatchMode::Phrase;
    }
    for (const QString& word : results.text.toLower().split(u' ', Qt::SkipEmptyParts)) {
        // An excluded word is left out of both lists, so a query of nothing but "-light" yields no
        // marks.
        if (word.startsWith(u'-'))
            continue;
        results.markWords.append(word);
        results.markStems.append(searchStem(word));
    }
    return HitMarks::of(results);
}

TEST(HitMarks, MarksWordsOfRealVersesByStemAndExactly)
{
    // Word length decides how freely a query word matches. "faith" also marks "faithfulness",
    // "god" marks "gods" and "God's" but "the" does not mark "They", and "go" marks only itself,
    // whatever the capitals or punctuation.
    struct Case
    {
        const char* name;
        QString query;
        QString word; // as printed in the King James text
        bool hit;
    } cases[] = {
        {"stem begins a longer word", u"faith"_s, u"faithfulness"_s, true}, // Lam 3:23
        {"capital letter", u"faith"_s, u"Faith"_s, true},                   // Heb 11:1 "Now faith"
        {"comma after it", u"faith"_s, u"faith,"_s, true},                  // Eph 2:8 "through faith;"
        {"believeth marks believe", u"believeth"_s, u"believe"_s, true},    // John 3:12
        {"believeth marks believed", u"believeth"_s, u"believed"_s, true},  // John 3:18
        {"quoted only exactly", u"\"faith\""_s, u"faithful"_s, false},      // 1 Cor 1:9
        {"quoted exact word", u"\"faith\""_s, u"faith."_s, true},
        {"three letters not in longer words", u"the"_s, u"They"_s, false}, // Gen 1:9 "and the"
        {"three letters not in them", u"the"_s, u"them"_s, false},
        {"three letters exact", u"the"_s, u"The"_s, true},
        {"three letters possessive", u"god"_s, u"God's"_s, true},
        {"three letters plural", u"god"_s, u"gods"_s, true},
        {"two letters only exactly", u"go"_s, u"good"_s, false}, // Gen 1:4
        {"two letters exact", u"go"_s, u"Go,"_s, true},
        {"one letter only exactly", u"a"_s, u"and"_s, false},
        {"minus word marks nothing", u"-light"_s, u"light"_s, false}, // Gen 1:3
        {"punctuation only", u"faith"_s, u";"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marksFor(c.query).isHit(c.word), c.hit);
    }
}

TEST(HitMarks, StrongsQueriesMarkByTagAndPatternsByPosition)
{
    SearchResults strongs;
    strongs.strongsId = u"H430"_s;
    const HitMarks byTag = HitMarks::of(strongs);
    Word god;
    god.text = u"God"_s;
    god.tags = {u"H430"_s};
    // The same number among the parenthesised tags does not count as a hit.
    Word only;
    only.text = u"God"_s;
    only.parenTags = {u"H430"_s};
    EXPECT_TRUE(byTag.marks(god, 1, 0));
    EXPECT_FALSE(byTag.marks(only, 1, 0));

    SearchResults pattern;
    pattern.patternMode = true;
    // Marks the word at index 2 of the unit with seq 7, so even an empty Word is a hit there and
    // its neighbour at index 1 is not.
    pattern.patternWords.insert(7, {2});
    const HitMarks byPosition = HitMarks::of(pattern);
    EXPECT_TRUE(byPosition.marks(Word{}, 7, 2));
    EXPECT_FALSE(byPosition.marks(Word{}, 7, 1));

    Unit unit;
    unit.seq = 3;
    unit.text = u"And God said, Let there be light"_s;
    // Words 0 to 1 are red, "And" and "God". The spans alternate words and joiners, so spans[2] is
    // "God", both red and marked; with red letters switched off below, only the mark is left.
    unit.red = u"0-1"_s;
    const QList<VerseSpan> spans = verseSpans(unit, {}, true, marksFor(u"god"_s));
    ASSERT_GE(spans.size(), 3);
    EXPECT_EQ(spans[0].style, VerseSpan::Style::Red);
    EXPECT_EQ(spans[1].text, u" "_s); // an empty joiner is a space
    EXPECT_EQ(spans[2].style, VerseSpan::Style::MarkedRed);
    EXPECT_EQ(verseSpans(unit, {}, false, marksFor(u"god"_s))[2].style, VerseSpan::Style::Marked);
}

} // namespace
} // namespace qf
