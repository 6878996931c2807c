/*
 * Checks the search by regular expression: which patterns are refused before they run, how hits
 * and counts follow the scope, which words a hit marks and what happens when time runs out.
 * patternMayRunAway is tested alone on pattern texts, the rest through searchPattern on the
 * English edition. A refused pattern and a search that overran its budget give the same answer,
 * empty with timedOut set, whereas an invalid pattern gives an error text instead.
 */
#include "data/search/PatternSearch.h"

#include "data/search/LangSearch.h"
#include "data/search/SearchFixture.h"

using namespace qf;
using qf::test::SearchTest;

namespace {

// Keeps the order of the answer, so comparisons with a list also check that hits come in unit
// order.
QList<qint64> hitSeqs(const PatternSearch& answer)
{
    QList<qint64> result;
    for (const PatternHit& hit : answer.hits)
        result << hit.unit.seq;
    return result;
}

} // namespace

TEST(PatternGuard, RefusesShapesThatMayRunAway)
{
    // Two shapes are refused: a repeated group whose content itself repeats, and two open-ended
    // wildcards with nothing certain between them. So ".*a.*" passes because the a must match,
    // while ".+x?.*" does not, since x? may match nothing; \b takes no characters and does not
    // separate either. "(x{2})+" counts as a nested repeat, "(x{1})+" does not. Signs in a
    // character class or after a backslash are literal, and the branches of an alternation are
    // judged apart.
    const std::pair<const char*, bool> cases[] = {
        {"(a+)+", true},    {R"((\w+\s?)*)", true}, {"((ab)*c)+", true}, {"(x{2})+", true},   {".*.*", true},
        {".+x?.*", true},   {".*(.*)", true},       {"(?:a*)*", true},   {"(?<n>a+)+", true}, {"(a{1,3})+", true},
        {"(ab)+", false},   {"(a|b)*c", false},     {".*a.*", false},    {".*|.*", false},    {"(x{1})+", false},
        {"[.*]+.*", false}, {R"(\.*.*)", false},    {"(?<=a+)b", false}, {R"(.*\b.*)", true}, {"a{2,}b{0,1}", false},
    };
    for (const auto& [pattern, refused] : cases)
        EXPECT_EQ(patternMayRunAway(QString::fromUtf8(pattern)), refused) << pattern;
}

TEST_F(SearchTest, PatternSearchRefusesRunawaysAndInvalidPatterns)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    for (const char* pattern : {"(a+)+", "(x{2})+", ".*.*", ".+x?.*"}) {
        SCOPED_TRACE(pattern);
        const PatternSearch answer = search.searchPattern(QString::fromUtf8(pattern), false, 50);
        EXPECT_EQ(answer, (PatternSearch{{}, {}, std::nullopt, true}));
    }
    const PatternSearch groups = search.searchPattern(QStringLiteral("(ab)+"), false, 50);
    EXPECT_FALSE(groups.timedOut);
    EXPECT_FALSE(groups.error);
    // A repeated group without an inner repeat really runs and finds text; it is not merely let
    // past the guard.
    EXPECT_FALSE(search.searchPattern(QStringLiteral("(ea)+"), false, 50).hits.isEmpty());

    for (const char* pattern : {"(unclosed", "[abc"}) {
        SCOPED_TRACE(pattern);
        const PatternSearch answer = search.searchPattern(QString::fromUtf8(pattern), false, 50);
        // Stops the test here, because the next line reads the error's value.
        ASSERT_TRUE(answer.error);
        EXPECT_FALSE(answer.error->isEmpty());
        EXPECT_TRUE(answer.hits.isEmpty());
        EXPECT_FALSE(answer.timedOut);
    }
}

TEST_F(SearchTest, PatternSearchCountsEveryBookAndHitsTheScope)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    QSet<int> newTestament;
    for (int book = 40; book <= 66; ++book)
        newTestament.insert(book);

    const PatternSearch god =
        search.searchPattern(QStringLiteral("\\bGod\\b"), true, 50, {newTestament, false, {}, {}, {}});
    // Counts cover all books, so Genesis keeps its two although the scope holds books 40 to 66;
    // the hits keep to the scope.
    EXPECT_EQ(god.counts, (BookCounts{{1, 2}, {43, 2}, {45, 1}, {62, 2}}));
    EXPECT_EQ(hitSeqs(god), (QList<qint64>{8, 9, 12, 13, 14}));

    const PatternSearch red = search.searchPattern(QStringLiteral("world"), false, 50, {{}, true, {}, {}, {}});
    EXPECT_EQ(red.counts, (BookCounts{{43, 2}}));
    EXPECT_EQ(hitSeqs(red), (QList<qint64>{8, 9}));

    EXPECT_EQ(hitSeqs(search.searchPattern(QStringLiteral("LORD"), true, 50)), (QList<qint64>{4, 6}));
    // The second argument asks for matching case: without it unit 11 is found as well.
    EXPECT_EQ(hitSeqs(search.searchPattern(QStringLiteral("LORD"), false, 50)), (QList<qint64>{4, 6, 11}));
    // Required substrings take no part; a chapter limit holds its book only.
    EXPECT_EQ(
        hitSeqs(search.searchPattern(QStringLiteral("LORD"), false, 50, {{}, false, {QStringLiteral("zzz")}, 43, 3})),
        (QList<qint64>{4, 6}));
    // The limit cuts the hits but not the counts, so the search has to go on to the last book
    // after the second hit.
    const PatternSearch limited = search.searchPattern(QStringLiteral("the"), false, 2);
    EXPECT_EQ(limited.hits.size(), 2);
    EXPECT_GT(limited.counts.value(1), 0);
    EXPECT_GT(limited.counts.value(62), 0);
}

TEST_F(SearchTest, PatternHitsMarkTheWordsTheyTouch)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    // Psalm 23:1 has "shepherd" in its superscription too: only the body's word is marked.
    const PatternSearch shepherd = search.searchPattern(QStringLiteral("phe"), false, 50);
    ASSERT_EQ(hitSeqs(shepherd), QList<qint64>{4});
    EXPECT_EQ(shepherd.hits.first().words, QSet<int>{4});
    // The list counts from 0, so index 3 is unit 4. Its body starts at offset 31, behind the
    // superscription, and word numbers count from the body.
    EXPECT_EQ(search.patterns().plainVerses()[3].bodyStart, 31);

    const PatternSearch empty = search.searchPattern(QStringLiteral("(?=earth)"), false, 50);
    ASSERT_FALSE(empty.hits.isEmpty());
    EXPECT_EQ(empty.hits.first().unit.seq, 1);
    // A lookahead matches no characters, yet the word at its position is still marked.
    EXPECT_EQ(empty.hits.first().words, QSet<int>{9});

    const PatternSearch across = search.searchPattern(QStringLiteral("so lov"), false, 50);
    ASSERT_FALSE(across.hits.isEmpty());
    // The match crosses a space and covers the second word just in part; both words are marked.
    EXPECT_EQ(across.hits.first().words, (QSet<int>{2, 3}));
}

TEST_F(SearchTest, PatternSearchStopsAtItsBudget)
{
    auto db = english();
    PatternSearcher& patterns = LangSearch::of(*db).patterns();
    qint64 now = 0;
    // Each reading moves the clock on by 1000, so the budget is soon used up, and no partial hits
    // or counts may remain in the answer.
    patterns.setClock([&now] { return now += 1000; });
    EXPECT_EQ(patterns.searchPattern(QStringLiteral("the"), false, 50), (PatternSearch{{}, {}, std::nullopt, true}));

    now = 0;
    // With a clock that stands still the same pattern must finish, which shows that the clock
    // alone caused the stop above.
    patterns.setClock([&now] { return now; });
    const PatternSearch still = patterns.searchPattern(QStringLiteral("the"), false, 50);
    EXPECT_FALSE(still.timedOut);
    EXPECT_FALSE(still.hits.isEmpty());
}
